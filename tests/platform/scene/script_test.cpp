/*
 * Checks a line-based script language and the runner that plays it against a Stage. parseScript()
 * yields steps that carry their source line, or an error and no steps. ScriptRunner works through
 * the steps as update() is called, feeding input to the stage and passing screenshot names to a
 * callback. The fixture's run() joins the two and moves time in fixed frames, so no real clock is
 * involved. Stage, popup and recorded screenshots live on between run() calls within one test,
 * which is why looping tests reset them.
 */
#include "platform/scene/script.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/scene/button.hpp"
#include "platform/scene/input_field.hpp"
#include "platform/scene/script_runner.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "support/temp_dir.hpp"

namespace slots {
namespace {

using K = ScriptStep::Kind;

TEST(ScriptParse, ReadsEveryStep) {
    const auto parsed = parseScript(R"(# open the settings and look
tap lobby/settings
tap 100 200.5
longpress lobby/machine 2
drag 10 20 30 40
drag 10 20 30 40 1.5
drag 10 20 30 40 50 60 2

key escape
type  "me@example.com "
wait 0.5
waitfor settings/close
waitfor settings/close 3
expect lobby/title Slots <b>Deluxe</b>
screenshot out/lobby.png
quit
)");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& s = parsed.steps;
    ASSERT_EQ(s.size(), 14u);
    EXPECT_EQ(s[0].kind, K::TapPath);
    EXPECT_EQ(s[0].path, "lobby/settings");
    EXPECT_EQ(s[0].line, 2);
    EXPECT_EQ(s[1].kind, K::TapPoint);
    EXPECT_EQ(s[1].from, (Vec2{100, 200.5f}));
    EXPECT_EQ(s[2].seconds, 2);
    // A drag without a duration takes 0.3 s.
    EXPECT_EQ(s[3].seconds, 0.3);
    EXPECT_EQ(s[4].to, (Vec2{30, 40}));
    // An odd number of values means that the last one is the duration: five are two points and 1.5
    // s, seven are three points and 2 s.
    EXPECT_EQ(s[4].seconds, 1.5);
    EXPECT_EQ(s[5].points, (std::vector<Vec2>{{10, 20}, {30, 40}, {50, 60}}));
    EXPECT_EQ(s[5].seconds, 2);
    EXPECT_EQ(s[6].key, Key::Escape);
    EXPECT_EQ(s[6].line, 9);
    // The quotes are dropped, but they keep the trailing space that would otherwise be lost at the
    // end of the line.
    EXPECT_EQ(s[7].text, "me@example.com ");
    // A waitfor without a timeout gives up after 10 s.
    EXPECT_EQ(s[9].seconds, 10);
    EXPECT_EQ(s[10].seconds, 3);
    EXPECT_EQ(s[11].path, "lobby/title");
    // The text of expect is the rest of the line, with its inner spaces and markup kept and no
    // quotes needed.
    EXPECT_EQ(s[11].text, "Slots <b>Deluxe</b>");
    EXPECT_EQ(s[12].path, "out/lobby.png");
    EXPECT_EQ(s[13].kind, K::Quit);
}

// Carriage returns and other white space inside a line separate words as spaces do.
TEST(ScriptParse, EveryWhiteSpaceSeparatesWords) {
    struct Case {
        const char* line;
        const char* path;
        const char* text;
    };
    // A run of white space counts as one separator, the space inside "Hello there" belongs to the
    // text, and the carriage return after "A" is trimmed.
    for (const Case c : {Case{"expect \r\r\rX Y", "X", "Y"}, Case{"expect\rtitle\rHello there", "title", "Hello there"},
                         Case{"expect\ttitle\v\fA\r", "title", "A"}}) {
        SCOPED_TRACE(c.line);
        const auto parsed = parseScript(c.line);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        ASSERT_EQ(parsed.steps.size(), 1u);
        EXPECT_EQ(parsed.steps[0].path, c.path);
        EXPECT_EQ(parsed.steps[0].text, c.text);
    }
    // With a Windows line ending the carriage return must not stick to the last word, or "20"
    // would fail to parse as a number.
    const auto tap = parseScript("tap\r10\r20\r\n");
    ASSERT_TRUE(tap.ok()) << tap.error;
    EXPECT_EQ(tap.steps[0].from, (Vec2{10, 20}));
}

TEST(ScriptParse, ErrorsNameTheLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\nfly away", "line 2: unknown step \"fly\""},
        {"tap", "line 1: tap takes a node path or X Y"},
        {"drag 1 2 3", "line 1: drag takes X1 Y1 X2 Y2, further X Y points and optional seconds"},
        {"focus", "line 1: focus takes lost or gained"},
        {"focus away", "line 1: focus takes lost or gained"},
        {"drag 1 2 3 4 5 y", "line 1: drag: Y3 \"y\" is not a number"},
        {"tap 1 2 3", "line 1: tap takes a node path or X Y"},
        {"tap 1 y", "line 1: tap: Y \"y\" is not a number"},
        {"\n\nwait soon", "line 3: wait: seconds \"soon\" is not a number"},
        {"wait -1", "line 1: wait: seconds must not be negative"},
        {"key hyperspace", "line 1: key: unknown key \"hyperspace\""},
        {"expect title", "line 1: expect takes a node path and a text"},
        {"screenshot shot.jpg", "line 1: screenshot: the file name must end in .png"},
        {"quit now", "line 1: quit takes nothing"},
        {"tapif", "line 1: tapif takes a node path and optional timeout seconds"},
        {"tapif popup/ok soon", "line 1: tapif: seconds \"soon\" is not a number"},
        {"shotif popup/ok", "line 1: shotif takes a node path and a file name"},
        {"shotif popup/ok shot.bmp", "line 1: shotif: the file name must end in .png"},
        {"dump", "line 1: dump takes a file name"},
        {"repeat", "line 1: repeat takes a count"},
        {"repeat 0\nend", "line 1: repeat: the count must be a whole number from 1"},
        {"repeat 2.5\nend", "line 1: repeat: the count must be a whole number from 1"},
        {"wait 1\nend", "line 2: end without a repeat"},
        {"repeat 2\nwait 1\nrepeat 3\nend", "line 1: repeat without an end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto parsed = parseScript(c.script);
        EXPECT_EQ(parsed.error, c.error);
        // One bad line discards the good ones too: "wait 1" before "fly away" leaves no step
        // behind.
        EXPECT_TRUE(parsed.steps.empty());
    }
}

// The runner against a small screen: a button that opens a "popup" with a title after a delay.
class ScriptRunnerTest : public ::testing::Test {
  protected:
    // Builds the screen that the scripts refer to by path. The popup sits in the overlay layer and
    // starts hidden, so its title and email field cannot be reached until "lobby/open" has been
    // tapped and the delay has passed.
    ScriptRunnerTest() {
        Node& lobby = stage_.setScene(std::make_unique<Node>("lobby"));
        auto& open = lobby.emplaceChild<Button>("open");
        open.setPosition({300, 300});
        open.setSize({100, 100});
        popup_ = &stage_.overlayLayer().emplaceChild<Node>("popup");
        popup_->setVisible(false);
        popup_->emplaceChild<Text>("title", "<b>Hello</b>");
        auto& email = popup_->emplaceChild<InputField>("email");
        email.setPosition({960, 700});
        email.setSize({600, 80});
        // The click does not show the popup but starts a countdown of half a second, which run()
        // counts down, so scripts have to wait as a player would.
        open.setOnClick([this] { opening_ = 0.5; });
    }

    // Runs until the script ends, at most `frames` frames of 1/60 s, like the game loop does.
    void run(const std::string& script, int frames = 10000) {
        const auto parsed = parseScript(script);
        // A failed ASSERT leaves only this helper, and the calling test carries on with the runner
        // it had before.
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        // The callback reports success with an empty string and failure with a reason. The name
        // "fail.png" stands for a save that fails.
        runner_ = std::make_unique<ScriptRunner>(parsed.steps, stage_, [this](const std::string& file) {
            shots_.push_back(file);
            return file == "fail.png" ? std::string("disk full") : std::string();
        });
        // The runner acts first, then the stage advances, then the popup delay counts down. The
        // default limit of 10000 frames is about 166 s of game time and keeps a stuck script from
        // looping forever.
        for (int i = 0; i < frames && !runner_->finished(); ++i) {
            runner_->update(1.0 / 60);
            stage_.advance(1.0f / 60);
            // The first test keeps an idle countdown from running. Once it crosses zero the value
            // stays at or below zero, so the popup is shown once for each click.
            if (opening_ > 0 && (opening_ -= 1.0 / 60) <= 0) popup_->setVisible(true);
        }
    }

    // Declared before runner_, so it is destroyed after the runner that was built on it.
    Stage stage_;
    // Not owned here: the node belongs to the stage's overlay layer.
    Node* popup_ = nullptr;
    // Seconds until the popup shows; zero or less means that no countdown is running.
    double opening_ = 0;
    std::unique_ptr<ScriptRunner> runner_;
    std::vector<std::string> shots_;
};

TEST_F(ScriptRunnerTest, DrivesTheGameLikeAPlayer) {
    // expect accepts the title both without its markup and with it. Typing abc and pressing
    // backspace once leaves ab in the field that the tap focused.
    run("tap lobby/open\nwaitfor popup/title 2\nexpect popup/title Hello\nexpect popup/title <b>Hello</b>\n"
        "tap popup/email\ntype abc\nkey backspace\nexpect popup/email ab\nscreenshot a.png\nquit\nwait 100");
    EXPECT_TRUE(runner_->finished());
    EXPECT_FALSE(runner_->failed()) << runner_->failure();
    EXPECT_EQ(shots_, (std::vector<std::string>{"a.png"}));
}

// A block runs its count of times, a nested one that many times each time round, and the steps
// after it run once.
TEST_F(ScriptRunnerTest, RepeatBlocksRunTheirStepsThatManyTimes) {
    run("repeat 3\nscreenshot a.png\nrepeat 2\nscreenshot b.png\nend\nend\nrepeat 1\nscreenshot c.png\nend\n"
        "screenshot d.png");
    EXPECT_TRUE(runner_->finished());
    EXPECT_FALSE(runner_->failed()) << runner_->failure();
    // Each outer round saves a, b, b, so three rounds give nine files, followed by c and d.
    EXPECT_EQ(shots_, (std::vector<std::string>{"a.png", "b.png", "b.png", "a.png", "b.png", "b.png", "a.png",
                                                "b.png", "b.png", "c.png", "d.png"}));
}

TEST_F(ScriptRunnerTest, AFailedStepStopsWithItsLineAndReason) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // "tap popup/title" fails although the node exists, because it is hidden. The third script
    // waits 1 s, longer than the popup's delay of 0.5 s, so it fails on the text and not on
    // visibility.
    const Case cases[] = {
        {"waitfor popup/title 1", "line 1: waitfor popup/title: not visible after 1 s"},
        {"tap popup/title", "line 1: tap popup/title: no such visible node"},
        {"tap lobby/open\nwait 1\nexpect popup/title Bye",
         "line 3: expect popup/title: text is \"<b>Hello</b>\", not \"Bye\""},
        {"expect lobby/open x", "line 1: expect lobby/open: the node shows no text"},
        {"# comment\nscreenshot fail.png", "line 2: screenshot fail.png: disk full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The third script leaves the popup open, and the state would carry over to the next case.
        popup_->setVisible(false);
        run(c.script);
        EXPECT_TRUE(runner_->finished());
        EXPECT_EQ(runner_->failure(), c.failure);
    }
}

TEST_F(ScriptRunnerTest, ATapWaitsForACoverToGoAndFailsWhenItStays) {
    auto& cover = stage_.overlayLayer().emplaceChild<Node>("fade");
    // Modal alone is enough to block what lies below: the node has no size and is not interactive
    // yet.
    cover.setModal(true);
    int ticks = 0;
    // Counts taps that land on the cover. It must stay 0, since the runner holds a tap back while
    // its target is covered.
    cover.setOnTap([&] { ++ticks; });
    auto& lift = stage_.overlayLayer().emplaceChild<Node>("lift");
    // Lifts the cover after half a second, as a scene fade would.
    struct Lifter : Node {
        Node* target = nullptr;
        float left = 0.5f;
        void update(float dt) override {
            if ((left -= dt) <= 0) target->setVisible(false);
        }
    };
    auto& lifter = lift.emplaceChild<Lifter>();
    lifter.target = &cover;
    run("tap lobby/open\nwaitfor popup/title 2");
    EXPECT_FALSE(runner_->failed()) << runner_->failure();

    cover.setVisible(true);
    // The lifter hides its target on every update once its time has run out, so it needs a new,
    // very long time or the cover would vanish again. At 1e9 a float does not even change when a
    // frame's time is taken off.
    lifter.left = 1e9f;
    run("tap lobby/open");
    // The cover blocks the point without being hit itself, so the message has no node to name.
    EXPECT_EQ(runner_->failure(), "line 1: tap lobby/open: covered by a layer that takes no taps");
    // Now the cover is interactive and, centred on the origin, reaches over the button at (300,
    // 300). The hit test returns it, and the message can give its path.
    cover.setInteractive(true);
    cover.setSize({4000, 4000});
    run("tap lobby/open");
    EXPECT_EQ(runner_->failure(), "line 1: tap lobby/open: covered by root/overlay/fade");
    EXPECT_EQ(ticks, 0);
}

TEST_F(ScriptRunnerTest, TapIfTapsWhatShowsInTimeAndPassesByTheRest) {
    auto& ok = popup_->emplaceChild<Button>("ok");
    ok.setPosition({960, 500});
    ok.setSize({200, 80});
    int taps = 0;
    ok.setOnClick([&] { ++taps; });
    struct Case {
        const char* script;
        int taps;
    };
    // In the second case the popup stays open after the first tapif, so the next one taps again
    // and makes 2. In the third, the last step taps the lobby button, which does not count here.
    const Case cases[] = {
        {"tapif popup/ok\ntapif popup/ok 0.3", 0},               // never shows in time
        {"tap lobby/open\ntapif popup/ok 1\ntapif popup/ok", 2},  // shows after 0.5 s, then stays
        {"tapif nowhere/at/all 0.1\ntapif lobby/open", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The popup may still be open from the case before, which would let the first tapif
        // succeed too early.
        popup_->setVisible(false);
        taps = 0;
        run(c.script);
        EXPECT_TRUE(runner_->finished());
        EXPECT_FALSE(runner_->failed()) << runner_->failure();
        EXPECT_EQ(taps, c.taps);
    }

    // Covered by a layer that stays: passed by, not tapped through.
    popup_->setVisible(true);
    auto& cover = stage_.overlayLayer().emplaceChild<Node>("fade");
    cover.setModal(true);
    taps = 0;
    run("tapif popup/ok 0.5");
    // A cover that stays is a failure for tap, but tapif moves on without one.
    EXPECT_FALSE(runner_->failed()) << runner_->failure();
    EXPECT_EQ(taps, 0);
}

TEST_F(ScriptRunnerTest, ShotIfSavesOnlyWhileItsNodeShows) {
    // The first shotif runs while the popup is hidden, so it is skipped without an error and
    // "before.png" is not recorded.
    run("shotif popup/title before.png\ntap lobby/open\nwaitfor popup/title 2\nshotif popup/title after.png");
    EXPECT_FALSE(runner_->failed()) << runner_->failure();
    EXPECT_EQ(shots_, std::vector<std::string>{"after.png"});
    // The popup is still open from the run above, so the save is tried, and its error stops the
    // script as it would for screenshot.
    run("shotif popup/title fail.png");
    EXPECT_EQ(runner_->failure(), "line 1: shotif fail.png: disk full");
}

// A node that shows something no text says, as a reel shows its symbols.
class Dial : public Node {
  public:
    using Node::Node;
    // The line break is deliberate input for the dump, which has to write it as a backslash and an
    // n to keep one line per node.
    [[nodiscard]] std::string shownState() const override { return "at 3\nof 5"; }
};

TEST_F(ScriptRunnerTest, DumpWritesWhatTheScreenShows) {
    const testing::TempDir dir;
    stage_.sceneLayer().findPath("lobby")->emplaceChild<Dial>("dial");
    // A file that cannot be opened reads as an empty string, so a missing dump shows up as a
    // mismatch below.
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string closed = (dir / "closed.txt").string();
    const std::string open = (dir / "open.txt").string();
    run("dump " + closed + "\ntap lobby/open\nwaitfor popup/title 2\ndump " + open);
    EXPECT_FALSE(runner_->failed()) << runner_->failure();
    EXPECT_EQ(read(closed), "lobby/dial: at 3\\nof 5\n") << "a hidden popup shows nothing";
    // Paths are written without the root and the layer, scene before overlay. The popup's empty
    // email field gets no line.
    EXPECT_EQ(read(open), "lobby/dial: at 3\\nof 5\npopup/title: <b>Hello</b>\n");
    // The folder "missing" is not created here, so the file cannot be opened for writing.
    run("dump " + (dir / "missing" / "x.txt").string());
    EXPECT_EQ(runner_->failure(), "line 1: dump " + (dir / "missing" / "x.txt").string() + ": cannot be written");
}

TEST_F(ScriptRunnerTest, WaitsCountGameTime) {
    // An hour is 3600 * 60 = 216000 frames. The ten frames of slack on either side absorb rounding
    // in the summed frame times.
    run("wait 3600", 3600 * 60 + 10);
    EXPECT_TRUE(runner_->finished());
    run("wait 3600", 3600 * 60 - 10);
    EXPECT_FALSE(runner_->finished());
}

TEST_F(ScriptRunnerTest, ADragPassesThroughEveryPointInTurn) {
    // A pad that notes where the pointer went while it dragged.
    struct Pad : Node {
        std::vector<Vec2> seen;
        // Without this the pad would not take the drag and onDrag() would see nothing.
        bool acceptsDrag() const override { return true; }
        void onDrag(const PointerEvent& e) override { seen.push_back(e.position); }
    };
    // Added last and sized to the whole screen, the pad lies above the lobby's button and gets the
    // entire drag.
    auto& pad = stage_.scene()->emplaceChild<Pad>();
    pad.setInteractive(true);
    pad.setAnchor({0, 0});
    pad.setSize({1920, 1080});
    run("drag 100 100 700 100 700 700 0.6");
    ASSERT_FALSE(pad.seen.empty());
    EXPECT_EQ(pad.seen.back(), (Vec2{700, 700}));
    // The first point below the top edge marks the turn. The search finds one because the drag
    // ends at y 700, and it must not be the very first point, so that corner - 1 exists. A pointer
    // that cut straight across would turn down far to the left of x 700.
    const auto corner = std::find_if(pad.seen.begin(), pad.seen.end(), [](Vec2 p) { return p.y > 100; });
    ASSERT_NE(corner, pad.seen.begin());
    EXPECT_NEAR((corner - 1)->x, 700, 25) << "the pointer went along the top before it turned down";
}

TEST_F(ScriptRunnerTest, FocusStepsTellTheGameTheWindowLeftAndCameBack) {
    std::vector<bool> told;
    const auto parsed = parseScript("focus lost\nwait 0.5\nfocus gained");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // Uses its own runner because the focus callback has to be set before the first update, which
    // run() gives no chance to do. The wait of 0.5 s takes about 30 frames, well within the limit
    // of 100.
    ScriptRunner focusRunner(parsed.steps, stage_, [](const std::string&) { return std::string(); });
    focusRunner.setOnFocus([&](bool focused) { told.push_back(focused); });
    for (int i = 0; i < 100 && !focusRunner.finished(); ++i) focusRunner.update(1.0 / 60);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace slots
