/*
 * Feeds a Stage with pointer, text and key events and checks which node reacts. A press goes to
 * the topmost node that the hit test finds, subject to modal layers, clipping and disabled nodes,
 * and what follows before the release makes it a tap, a long press or a drag. Time moves only
 * through advance(), so holds, glides and spring-back are stepped by hand, and the order of events
 * and frames in a test matters. Tappable squares report to the shared log_, which the tests
 * compare as a whole.
 */
#include "platform/scene/stage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/button.hpp"
#include "platform/scene/input_field.hpp"
#include "platform/scene/scroll_list.hpp"

namespace slots {
namespace {

// A stage with a scene of named tappable squares; every tap and long press is written to `log`.
class StageTest : public ::testing::Test {
  protected:
    // The position is the centre, so a side of 100 at (500, 500) covers 450 to 550. The name is
    // captured by copy because the callback outlives the argument.
    Node& square(Node& parent, const std::string& name, Vec2 at, float side = 100) {
        Node& n = parent.emplaceChild<Node>(name);
        n.setPosition(at);
        n.setSize({side, side});
        n.setInteractive(true);
        n.setOnTap([this, name] { log_.push_back("tap " + name); });
        return n;
    }
    // One frame passes between press and release, far less than a long press needs.
    void tap(Vec2 at) {
        stage_.pointerDown(at);
        stage_.advance(1.0f / 60);
        stage_.pointerUp(at);
    }

    // Must stay above scene_, whose initializer already calls into the stage.
    Stage stage_;
    Node& scene_ = stage_.setScene(std::make_unique<Node>("game"));
    std::vector<std::string> log_;
};

TEST_F(StageTest, TheTopmostInteractiveNodeTakesTheTap) {
    square(scene_, "under", {500, 500}, 200);
    Node& over = square(scene_, "over", {500, 500});
    Node& ghost = scene_.emplaceChild<Node>("ghost");  // drawn last but not interactive
    ghost.setPosition({500, 500});
    ghost.setSize({300, 300});

    tap({500, 500});
    tap({580, 500});  // outside "over", inside "under"
    // A lower z puts "over" behind "under" although it was added later, so the same point now hits
    // the other square.
    over.setZOrder(-1);
    tap({500, 500});
    EXPECT_EQ(log_, (std::vector<std::string>{"tap over", "tap under", "tap under"}));
}

TEST_F(StageTest, AModalLayerBlocksEverythingUnderIt) {
    square(scene_, "lobby_button", {200, 200});
    Node& popup = stage_.overlayLayer().emplaceChild<Node>("popup");
    popup.setModal(true);
    square(popup, "close", {960, 540});

    tap({200, 200});  // outside the popup's own rectangle, still blocked
    tap({960, 540});
    // The block shows as no hit at all, not as a hit on the popup.
    EXPECT_EQ(stage_.hitTest({200, 200}), nullptr);
    popup.setVisible(false);
    tap({200, 200});
    EXPECT_EQ(log_, (std::vector<std::string>{"tap close", "tap lobby_button"}));
}

TEST_F(StageTest, ClippedAndDisabledChildrenAreNotHit) {
    Node& window = scene_.emplaceChild<Node>("window");
    window.setPosition({500, 500});
    window.setSize({100, 100});
    window.setClipsChildren(true);
    // The row spans 510 to 610 and the window ends at 550, so x 530 lies in both while x 600 lies
    // only in the part that is cut off.
    square(window, "row", {60, 0});  // half of it sticks out of the window
    EXPECT_NE(stage_.hitTest({530, 500}), nullptr);
    EXPECT_EQ(stage_.hitTest({600, 500}), nullptr);
    // Turns off the children, and the window itself is not interactive, so nothing is left to hit.
    window.setChildrenInteractable(false);
    EXPECT_EQ(stage_.hitTest({530, 500}), nullptr);
}

TEST_F(StageTest, ReleasingOutsideOrDraggingIsNoTap) {
    square(scene_, "button", {500, 500});
    stage_.pointerDown({500, 500});
    // The release is far outside the square, so this press logs nothing; the one entry expected
    // below comes from the second press.
    stage_.pointerUp({900, 900});
    stage_.pointerDown({500, 500});
    stage_.pointerMove({530, 500});  // no drag taker: the press stays a press
    stage_.pointerUp({530, 500});
    EXPECT_EQ(log_, (std::vector<std::string>{"tap button"}));
}

TEST_F(StageTest, LongPressFiresOnTheClockAndSwallowsTheTap) {
    Node& held = square(scene_, "held", {500, 500});
    held.setOnLongPress([this] { log_.emplace_back("long held"); });
    square(scene_, "plain", {800, 500});

    stage_.pointerDown({500, 500});
    // 29 frames make about 0.483 s, and the 30th reaches half a second.
    for (int i = 0; i < 29; ++i) stage_.advance(1.0f / 60);  // just under half a second
    EXPECT_TRUE(log_.empty());
    stage_.advance(1.0f / 60);
    // A spare frame, since thirty rounded float steps may add up to slightly less than half a
    // second. It must not fire the long press again.
    stage_.advance(1.0f / 60);
    stage_.pointerUp({500, 500});

    // A slow tap on a node without a long press is still a tap.
    stage_.pointerDown({800, 500});
    stage_.advance(2.0f);
    stage_.pointerUp({800, 500});
    EXPECT_EQ(log_, (std::vector<std::string>{"long held", "tap plain"}));
}

TEST_F(StageTest, AButtonMayCloseItsOwnPopupWhenTapped) {
    Node& popup = stage_.overlayLayer().emplaceChild<Node>("popup");
    auto& close = popup.emplaceChild<Button>("close");
    close.setPosition({960, 540});
    close.setSize({100, 100});
    int clicks = 0;
    close.setOnClick([&] {
        ++clicks;
        // The callback destroys the parent of the button that is running it. This works because
        // destroy() defers the removal, so the button and its callback outlive the click.
        popup.destroy();
    });
    stage_.pointerDown({960, 540});
    EXPECT_TRUE(close.pressed());
    EXPECT_LT(close.scale().x, 1.0f);
    stage_.pointerUp({960, 540});
    stage_.advance(1.0f / 60);
    EXPECT_EQ(clicks, 1);
    // Looks the popup up by path, since the references to it and its button may no longer be valid
    // after the frame.
    EXPECT_EQ(stage_.findPath("popup"), nullptr);
}

TEST_F(StageTest, DisabledButtonIgnoresTapsButStillCovers) {
    square(scene_, "under", {500, 500});
    auto& button = scene_.emplaceChild<Button>("button");
    button.setPosition({500, 500});
    button.setSize({100, 100});
    int clicks = 0;
    button.setOnClick([&] { ++clicks; });
    button.setEnabled(false);
    // The disabled button takes the hit and drops it, so neither its own click nor the square
    // below reacts. Its scale stays at 1 because it never goes into the pressed state.
    tap({500, 500});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(button.scale(), (Vec2{1, 1}));
}

TEST_F(StageTest, DragGoesToTheScrollListAndCancelsTheRowPress) {
    auto& list = scene_.emplaceChild<ScrollList>("list");
    list.setPosition({500, 500});
    list.setSize({400, 400});
    list.setContentLength(2000);
    auto& row = list.content().emplaceChild<Button>("row");
    row.setAnchor({0, 0});
    row.setSize({400, 100});
    int clicks = 0;
    row.setOnClick([&] { ++clicks; });
    stage_.advance(1.0f / 60);

    // The list spans 300 to 700 down and the row its first 100, so y 350 lands on the row.
    stage_.pointerDown({500, 350});
    EXPECT_TRUE(row.pressed());
    // Ten moves of 20 add up to 200 upwards, which is the offset expected below. The frames in
    // between give the drag a speed to be thrown with.
    for (int i = 1; i <= 10; ++i) {
        stage_.advance(1.0f / 60);
        stage_.pointerMove({500, 350.0f - 20.0f * static_cast<float>(i)});
    }
    EXPECT_FALSE(row.pressed());
    // The pointer left the list at y 300, yet the drag stayed with it: the offset counts the full
    // 200.
    stage_.pointerUp({500, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(list.offset(), 200, 1);
    EXPECT_TRUE(list.moving());  // thrown, it keeps gliding
    // Ten seconds of frames give the glide time to die out.
    for (int i = 0; i < 600; ++i) stage_.advance(1.0f / 60);
    EXPECT_FALSE(list.moving());
    EXPECT_GT(list.offset(), 200);
    EXPECT_LE(list.offset(), list.maxOffset());
}

TEST_F(StageTest, ScrollListOverscrollSpringsBack) {
    auto& list = scene_.emplaceChild<ScrollList>("list");
    list.setPosition({500, 500});
    list.setSize({400, 400});
    list.setContentLength(1000);
    stage_.pointerDown({500, 500});
    stage_.pointerMove({500, 700});  // pull down past the top
    EXPECT_LT(list.offset(), 0);
    stage_.advance(0.5f);  // the finger rests before lifting: no throw
    stage_.pointerUp({500, 700});
    // Two seconds are enough for the spring to settle, and it must end at exactly 0, not merely
    // close to it.
    for (int i = 0; i < 120; ++i) stage_.advance(1.0f / 60);
    EXPECT_EQ(list.offset(), 0);
}

TEST_F(StageTest, KeysGoToTheFocusedFieldElseEscapeIsBack) {
    int backs = 0;
    stage_.setBackHandler([&] { ++backs; });
    auto& field = scene_.emplaceChild<InputField>("email");
    field.setPosition({960, 300});
    field.setSize({600, 80});

    // With no field focused, Escape reaches the back handler.
    stage_.keyDown(Key::Escape);
    EXPECT_EQ(backs, 1);
    stage_.textInput("ignored");  // nothing focused
    // The tap gives the field its focus; text sent before that is lost and must not turn up in the
    // final text.
    tap({960, 300});
    EXPECT_TRUE(field.focused());
    stage_.textInput("me@example.com");
    stage_.keyDown(Key::Backspace);
    stage_.keyDown(Key::Escape);  // leaves the field, is not a back press
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(field.focused());
    EXPECT_EQ(field.text(), "me@example.co");
}

}  // namespace
}  // namespace slots
