/*
 * Drives scene widgets directly and reads back what they hold: which look is visible, the edited
 * text, the slider's value, the popup's opacity. Layout is judged by the bounds of the calls that
 * a recording renderer keeps, so no picture is compared. Pointer events go in through a Stage,
 * which passes them to the slider. Clips move only when a test advances tweens(), which is shared
 * by the whole process and therefore emptied after each clip case.
 */
#include <gtest/gtest.h>

#include "platform/core/tweens.hpp"
#include "platform/scene/clip_player.hpp"
#include "platform/scene/input_field.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/item_node3.hpp"
#include "platform/scene/item_text.hpp"
#include "platform/scene/recording_renderer.hpp"
#include "platform/scene/slider.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"

namespace slots {
namespace {

TEST(ItemNodes, ShowOneLookOrNone) {
    ItemNode two("cash_or_coin");
    Node& yes = two.emplaceChild<Node>("positive");
    Node& no = two.emplaceChild<Node>("negative");
    two.show(true);
    EXPECT_TRUE(yes.visible());
    EXPECT_FALSE(no.visible());
    two.show(false);
    EXPECT_FALSE(yes.visible());
    EXPECT_TRUE(no.visible());
    two.hideBoth();
    EXPECT_FALSE(yes.visible() || no.visible());
    EXPECT_FALSE(two.state().has_value());

    ItemNode3 three;
    for (const char* n : {"state0", "state1", "state2"}) three.emplaceChild<Node>(n);
    // States 3 and -1 match no index from 0 to 2, so all three looks must be hidden for them. -1
    // comes last because the check after the loop reads it back.
    for (int state : {0, 1, 2, 3, -1}) {
        three.setState(state);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(three.stateNode(i)->visible(), i == state) << state << " " << i;
    }
    EXPECT_EQ(three.state(), -1);
}

TEST(ItemTextBadge, ShowsAPositiveCountAndHidesAtZero) {
    ItemText badge;
    EXPECT_FALSE(badge.visible());
    badge.setCount(3);
    EXPECT_TRUE(badge.visible());
    EXPECT_EQ(badge.text(), "3");
    badge.setCount(0);
    EXPECT_FALSE(badge.visible());
}

TEST(InputFieldEditing, BackspaceRemovesWholeCharactersAndLengthCountsCharacters) {
    InputField field;
    // The limit counts characters, not bytes: "né" is 2 characters but 3 bytes in UTF-8. Two
    // places are left, so "ümlaut" enters only as "üm".
    field.setMaxLength(4);
    field.onTextInput("né\x01");  // the control character never enters
    field.onTextInput("ümlaut");
    EXPECT_EQ(field.text(), "néüm");
    field.onKey(Key::Backspace);
    field.onKey(Key::Backspace);
    EXPECT_EQ(field.text(), "né");
    // Takes away both bytes of é at once; removing a single byte would leave "n" followed by a
    // broken sequence.
    field.onKey(Key::Backspace);
    EXPECT_EQ(field.text(), "n");
}

TEST(TextLayout, RunsSitSideBySideAndLinesStack) {
    // Makes three runs: "ab" at size 36, "cd" at 72, and "xyz" on the second line.
    Text text("t", "ab<size=72>cd</size>\nxyz", TextStyle{36});
    text.setSize({1000, 400});
    text.setAlign(TextAlign::Left);
    RecordingRenderer r;
    text.drawTree(r, DrawState{});
    const auto runs = r.callsOf(RecordingRenderer::Kind::Text);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].bounds.x, runs[0].bounds.x + runs[0].bounds.w);
    // Runs of one line share the bottom edge; the next line starts below the tallest run.
    EXPECT_FLOAT_EQ(runs[0].bounds.y + runs[0].bounds.h, runs[1].bounds.y + runs[1].bounds.h);
    // The size 72 run is the tallest of the first line, so its bottom edge is where the second
    // line begins.
    EXPECT_FLOAT_EQ(runs[2].bounds.y, runs[1].bounds.y + runs[1].bounds.h);
    // The box is centred on the node's position: 1000 wide at x 0, its left edge is at -500.
    EXPECT_FLOAT_EQ(runs[2].bounds.x, -500);
}

TEST(TextLayout, WrapBreaksBetweenWordsAndKeepsStyles) {
    // The recording renderer makes every character 10 units wide at size 20.
    Text text("t", "aaa <b>bbb</b> ccc dddddddddd", TextStyle{20});
    // Seven characters fit in 75 units. "aaa bbb" takes 70; adding " ccc" would make 110, so the
    // break comes before "ccc".
    text.setSize({75, 200});
    text.setAlign(TextAlign::Left);
    text.setWrap(true);
    RecordingRenderer r;
    text.drawTree(r, DrawState{});
    std::vector<std::pair<std::string, float>> drawn;  // text and top edge
    for (const auto& call : r.callsOf(RecordingRenderer::Kind::Text))
        drawn.emplace_back(call.text, call.bounds.y);
    ASSERT_EQ(drawn.size(), 4u);
    // The space between words on one line stays with the run before it, while the space at a break
    // is not drawn: the third run is "ccc" alone.
    EXPECT_EQ(drawn[0].first, "aaa ");
    EXPECT_EQ(drawn[1].first, "bbb");  // bold, still on the first line
    EXPECT_EQ(drawn[0].second, drawn[1].second);
    EXPECT_EQ(drawn[2].first, "ccc");
    EXPECT_EQ(drawn[3].first, "dddddddddd");  // longer than the line: alone on its own line
    EXPECT_GT(drawn[2].second, drawn[1].second);
    EXPECT_GT(drawn[3].second, drawn[2].second);
}

TEST(SliderInput, TapJumpsDragFollowsAndBothStopAtTheEnds) {
    Stage stage;
    Node& scene = stage.setScene(std::make_unique<Node>("s"));
    auto& slider = scene.emplaceChild<Slider>("volume");
    slider.setPosition({1000, 500});
    slider.setSize({400, 40});  // spans x 800..1200
    std::vector<float> heard;
    slider.setOnChanged([&](float v) { heard.push_back(v); });

    // The value is the share of the width left of the pointer: (900 - 800) / 400 = 0.25, and the
    // move to 1100 gives 300 / 400 = 0.75.
    stage.pointerDown({900, 500});
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    stage.pointerMove({1100, 510});
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    // 1500 would give 1.75 and is held at 1. Releasing at the same place adds no second 1.0 to the
    // values heard.
    stage.pointerMove({1500, 510});  // past the end
    stage.pointerUp({1500, 510});
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    slider.setValue(-3);  // from code: clamped, and the player's callback stays silent
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

class ClipPlayerTest : public ::testing::Test {
  protected:
    // Runs before the members are destroyed, so a clip left playing by a case cannot go on to move
    // a popup that is gone.
    void TearDown() override { tweens().killAll(); }
    Node popup_{"popup"};
    // The player is a child of the popup, and its clips change the parent: the cases read opacity
    // and scale from popup_, not from clips_.
    ClipPlayer& clips_ = popup_.emplaceChild<ClipPlayer>();
};

TEST_F(ClipPlayerTest, OpenAnimatesAndReturnsToRest) {
    for (auto& [name, clip] : ClipPlayer::popupClips()) clips_.addClip(name, clip);
    int done = 0;
    clips_.play("Open", [&] { ++done; });
    // The first look of the clip is applied inside play(), before any time passes, so the popup
    // does not flash at full opacity.
    EXPECT_LT(popup_.opacity(), 0.01f);
    tweens().advance(0.1);
    EXPECT_TRUE(clips_.playing());
    EXPECT_GT(popup_.opacity(), 0);
    tweens().advance(1.0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(clips_.playing());
    EXPECT_EQ(popup_.scale(), (Vec2{1, 1}));
    EXPECT_EQ(popup_.opacity(), 1);
}

TEST_F(ClipPlayerTest, AMissingClipOrAnInterruptedOneStillCompletes) {
    int done = 0;
    // No clip has been added yet. The callback runs inside play(), so code that waits for the end
    // of an animation still goes on.
    clips_.play("Open", [&] { ++done; });
    EXPECT_EQ(done, 1);
    clips_.addClip("Close", ClipPlayer::popupClips()["Close"]);
    clips_.play("Close", [&] { ++done; });
    tweens().advance(0.05);
    // Starting again finishes the first run: its callback fires inside this call and makes done 2.
    // The new callback adds its 10 only when the clip ends, giving 12.
    clips_.play("Close", [&] { done += 10; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(popup_.opacity(), 1);  // interrupted from rest, not from the half-faded look
    tweens().advance(1.0);
    EXPECT_EQ(done, 12);
}

}  // namespace
}  // namespace slots
