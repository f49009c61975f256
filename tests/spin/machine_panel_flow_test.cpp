/*
 * Plays the machine screen by taps and keys and checks how the panel, the super box meter, the
 * side menus and the win display answer. The fixture puts a canvas on the stage's overlay layer; a
 * test opens a machine by name, acts on nodes found by path, and lets virtual time pass before it
 * reads the result. Time moves only in run(), so the length of a wait is part of what a test
 * claims. Scheduler, tweens, back handlers and device metrics are shared by the whole process, so
 * set-up and tear-down both reset them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "minigames/mini_game_gates.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/store/memory_preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "progress/popup_setting.hpp"
#include "progress/ui_coin_director.hpp"
#include "progress/ui_level_director.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/device_metrics.hpp"
#include "shell/key_press_handler.hpp"
#include "shell/number_format.hpp"
#include "slot/slot_controller.hpp"
#include "slot/spin_services.hpp"
#include "spin/ingame_left_panel.hpp"
#include "spin/machine_menus.hpp"
#include "spin/machine_screen.hpp"
#include "spin/mini_game_progress_bar.hpp"
#include "spin/playable_machine.hpp"
#include "spin/slot_controls.hpp"

namespace slots {
namespace {

// The machine screen's panel as the player works it: taps where the controls are drawn and keys
// on the stage, on the virtual clock, from the game's own templates and machines.
class MachinePanelFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        Device::reset();
        // Whatever the helpers below store lands in these fresh in-memory stores, so the stores
        // are installed first and no test starts from the coins or level of another.
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        CoinHelper::initCoins();
        LevelHelper::initLevel();
        SlotControls::clearStoredMiniGameProgress();
        // The fixed seed repeats the same draws on each run; the tests that spin until a win or a
        // full meter need this to finish within their spin limits.
        gameRandom().reseed(5);
        UICoinDirector::registerWidget();
        UILevelDirector::registerWidget();
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
        stage_.setKeyHandler([](Key key) { KeyPressHandler::onKey(key); });
    }
    void TearDown() override {
        // An empty node replaces the machine screen and a few frames pass while the canvas still
        // exists, so a popup or callback that ends with the screen still finds its canvas.
        stage_.setScene(std::make_unique<Node>());
        run(0.1);
        canvas_.reset();
        Device::reset();
        // A test's gate source may capture its local variables by reference; dropping the sources
        // here keeps a later test from calling into a stack frame that is gone.
        MiniGameGates::setSources({});
        SlotControls::clearStoredMiniGameProgress();
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }
    MachineScreen& open(const std::string& file, SpinServices services = {}) {
        auto screen = std::make_unique<MachineScreen>(file, [this] { ++leaves_; }, std::move(services));
        // EXPECT rather than ASSERT, because the fatal macros work only in functions returning
        // void. The check comes before the move, which leaves the local pointer empty.
        EXPECT_TRUE(screen->ready());
        // The stage owns the screen from here on. The returned reference is good until the next
        // setScene(), so a test that opens a second machine must not use the first one again.
        auto& ref = static_cast<MachineScreen&>(stage_.setScene(std::move(screen)));
        run(0.1);
        return ref;
    }
    // Cuts the time into frames of at most 1/60 second and lets the frame loop step before the
    // stage. run(0.02) makes one full frame and a last one of about 0.0033 seconds, so the steps
    // add up to the time asked for; the 1e-9 limit stops rounding residue from adding an empty
    // frame. The callback sees the state after both have moved.
    void run(double seconds, const std::function<void()>& eachFrame = {}) {
        constexpr double frame = 1.0 / 60.0;
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double dt = std::min(frame, left);
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
            if (eachFrame) eachFrame();
        }
    }
    // Goes through the stage's pointer input, so a node lying on top can take the tap. A frame
    // passes between press and release, and the centre is worked out again for the release in case
    // the node has moved.
    void tapAt(const Node& node) {
        stage_.pointerDown(node.worldCenter());
        run(1.0 / 60.0);
        stage_.pointerUp(node.worldCenter());
        run(1.0 / 60.0);
    }
    static Node& node(MachineScreen& screen, const std::string& path) {
        Node* n = screen.findPath("machine/" + path);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    // The cast is to a reference, so a path that leads to something other than a Text throws
    // std::bad_cast and fails the test instead of comparing an empty string.
    static std::string textOf(MachineScreen& screen, const std::string& path) {
        return dynamic_cast<Text&>(node(screen, path)).text();
    }
    // Presses the button object itself, past the stage's hit test and without letting time pass. A
    // spin refused after this call was refused by the machine, not by a node lying over the
    // button.
    static void tapSpin(MachineScreen& screen) {
        screen.machine()->spinButton().pointerDown();
        screen.machine()->spinButton().pointerUp();
    }
    // Spins until the machine is back at rest between spins: celebrations close by themselves, won
    // free spins are started.
    void spinOnce(MachineScreen& screen, const std::function<void()>& eachFrame = {}) {
        tapSpin(screen);
        run(12, eachFrame);
        // Free spins can win more free spins, so the popup may come back. Twenty rounds of 12
        // seconds put a bound on the wait, and a test with a popup that stays open still ends.
        for (int i = 0; i < 20 && canvas_->isShown("PopupWinFreeSpin"); ++i) {
            if (Node* start = canvas_->cached("PopupWinFreeSpin")->findPath("root/window/start")) tapAt(*start);
            run(12, eachFrame);
        }
    }

    // Declared before the canvas, which hangs on its overlay layer: members are destroyed in
    // reverse order, so the stage outlives the canvas.
    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
    int leaves_ = 0;
};

TEST_F(MachinePanelFlow, AnAutoRunMakesThePickedNumberOfSpinsCountingDownOnThePanel) {
    MachineScreen& screen = open("mysterious");
    SlotControls& controls = *screen.controls();
    EXPECT_EQ(textOf(screen, "panel/auto_spins/value"), "25");
    // Each tap takes one off: 25 - 22 leaves 3, a run short enough to watch to its end.
    for (int i = 0; i < 22; ++i) tapAt(node(screen, "panel/auto_spins/minus"));
    EXPECT_EQ(textOf(screen, "panel/auto_spins/value"), "3");

    const unsigned before = screen.controller()->spinCount;
    tapAt(node(screen, "panel/auto"));
    std::vector<std::string> shown;
    std::string label;
    run(90, [&] {
        // Frames without the auto group are skipped, so after the run the label still holds the
        // last text seen while the run was on, and not the AUTO that comes back afterwards.
        if (!node(screen, "panel/auto_group").visibleInTree()) return;
        const std::string text = textOf(screen, "panel/auto_group/text");
        // The text is sampled on each frame but kept only when it changes, which turns thousands
        // of samples into the sequence 3, 2, 1. A count that jumped back or skipped a number would
        // show up as a different list.
        if (shown.empty() || shown.back() != text) shown.push_back(text);
        label = textOf(screen, "panel/auto/label");
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"AUTO SPIN 3", "AUTO SPIN 2", "AUTO SPIN 1"}));
    EXPECT_EQ(label, "STOP") << "the AUTO button tells that it stops the run";
    EXPECT_EQ(screen.controller()->spinCount - before, 3u);
    EXPECT_FALSE(controls.isAutoMode());
    EXPECT_TRUE(node(screen, "panel/auto_spins").visibleInTree());
    EXPECT_EQ(textOf(screen, "panel/auto_spins/value"), "3") << "the next run makes as many";
    EXPECT_EQ(textOf(screen, "panel/auto/label"), "AUTO");
}

TEST_F(MachinePanelFlow, TheAutoButtonStopsARunWhereverTheRunIs) {
    MachineScreen& screen = open("mysterious");
    tapAt(node(screen, "panel/auto"));
    // Mid-spin the AUTO button takes the tap in place of the spin button.
    run(0.8);
    ASSERT_TRUE(screen.reelsTurning());
    tapAt(node(screen, "panel/auto"));
    EXPECT_FALSE(screen.controls()->isAutoMode());
    const unsigned spins = screen.controller()->spinCount;
    run(30);
    EXPECT_EQ(screen.controller()->spinCount, spins) << "no spin after the stop";
}

TEST_F(MachinePanelFlow, HoldingACountButtonStepsByOnesThenByTensUntilReleased) {
    MachineScreen& screen = open("mysterious");
    SlotControls& controls = *screen.controls();
    const Node& plus = node(screen, "panel/auto_spins/plus");
    stage_.pointerDown(plus.worldCenter());
    run(1.2);
    const int early = controls.autoSpinCount();
    // One tap would take the count from 25 to 26, so more than 26 proves that holding repeats. Two
    // steps of ten on top of 26 would give 46, above the limit of 44.
    EXPECT_GT(early, 26);
    EXPECT_LT(early, 26 + 18) << "single steps first";
    run(2.0);
    const int late = controls.autoSpinCount();
    // Fewer than 19 steps in the first 1.2 seconds would make about 32 in the next 2, so a gain of
    // 100 cannot come from single steps at that pace.
    EXPECT_GE(late - early, 10 * 10) << "then tens";
    stage_.pointerUp(plus.worldCenter());
    run(1.0);
    EXPECT_EQ(controls.autoSpinCount(), late) << "the release stops the steps, and takes no extra tap";

    controls.setAutoSpinsCount(1);
    // The buttons are read a frame after the count is set, which gives the panel time to follow
    // it.
    run(1.0 / 60.0);
    EXPECT_FALSE(dynamic_cast<Button&>(node(screen, "panel/auto_spins/minus")).enabled());
    controls.setAutoSpinsCount(MachineScreen::kMaxAutoSpins);
    run(1.0 / 60.0);
    EXPECT_FALSE(dynamic_cast<Button&>(node(screen, "panel/auto_spins/plus")).enabled());
}

TEST_F(MachinePanelFlow, TheSuperBoxOpensWhenTheMeterFillsAndTheMeterStartsOverWhenItCloses) {
    int opened = 0;
    std::function<void()> closeBox;
    std::string shownWhenOpened;
    MachineScreen* screen = nullptr;
    SpinServices services;
    // The closing callback is kept instead of called, so the box stays open until the test
    // decides. The lambda reads the screen pointer, which is set only once open() has returned;
    // the box must not open before that.
    services.showSuperBox = [&](std::function<void()> closed) {
        ++opened;
        shownWhenOpened = textOf(*screen, "super_box/percent");
        closeBox = std::move(closed);
    };
    screen = &open("mysterious", services);
    EXPECT_EQ(textOf(*screen, "super_box/percent"), "0%");
    bool shook = false;
    for (int spin = 0; spin < 40 && opened == 0; ++spin) {
        const float before = screen->controls()->miniGameProgressValue();
        spinOnce(*screen, [&] {
            // Shaking counts only in a frame where the meter already stands above its value before
            // this spin, which ties the shake to the growth.
            if (screen->controls()->miniGameProgressValue() > before && screen->superBoxMeter()->shaking()) shook = true;
        });
    }
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(shownWhenOpened, "100%");
    EXPECT_TRUE(shook) << "the box shakes as the meter grows";
    // The machine waits for the box and what it led into.
    tapSpin(*screen);
    run(5);
    EXPECT_FALSE(screen->reelsTurning());
    closeBox();
    run(3);
    EXPECT_EQ(textOf(*screen, "super_box/percent"), "0%");
    EXPECT_FLOAT_EQ(screen->controls()->miniGameProgressValue(), 0.0f);
    spinOnce(*screen);
    EXPECT_GT(screen->controls()->miniGameProgressValue(), 0.0f);
    EXPECT_LT(screen->controls()->miniGameProgressValue(), 1.0f);
    EXPECT_EQ(opened, 1);
}

TEST_F(MachinePanelFlow, TheLuckySpinFillsNoSuperBoxAndCarriesNoMenusOrCount) {
    int opened = 0;
    SpinServices services;
    services.showSuperBox = [&](const std::function<void()>& closed) {
        ++opened;
        // Closing at once means that a box opened by mistake would not block the remaining spins;
        // the counter alone would give it away.
        closed();
    };
    MachineScreen& screen = open("lucky_spin", services);
    EXPECT_EQ(screen.superBoxMeter(), nullptr);
    EXPECT_EQ(screen.menus(), nullptr);
    EXPECT_FALSE(node(screen, "super_box").visibleInTree());
    EXPECT_FALSE(node(screen, "left_side").visibleInTree());
    EXPECT_FALSE(node(screen, "panel/auto_spins").visibleInTree()) << "no AUTO button, no count to pick";
    for (int i = 0; i < 3; ++i) spinOnce(screen);
    EXPECT_FLOAT_EQ(screen.controls()->miniGameProgressValue(), 0.0f);
    EXPECT_EQ(opened, 0);
}

TEST_F(MachinePanelFlow, SpaceSpinsOnlyWhenNothingCoversTheSpinButton) {
    MachineScreen& screen = open("mysterious");
    stage_.keyDown(Key::Space);
    run(0.5);
    EXPECT_TRUE(screen.reelsTurning());
    run(15);
    ASSERT_FALSE(screen.reelsTurning());

    ASSERT_NE(screen.openInfo(), nullptr);
    run(0.6);
    const unsigned spins = screen.controller()->spinCount;
    stage_.keyDown(Key::Space);
    run(0.5);
    EXPECT_EQ(screen.controller()->spinCount, spins) << "the info screen lies over the spin button";
    BackPressHandler::onBackKey();
    run(1.0);
    stage_.keyDown(Key::Space);
    run(0.5);
    EXPECT_EQ(screen.controller()->spinCount, spins + 1);
}

TEST_F(MachinePanelFlow, AManualSpinStopsAtSpaceOrATapOnTheReels) {
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Space" : "a tap on the reels");
        MachineScreen& screen = open("olympic");
        ASSERT_TRUE(screen.controls()->useManualStop());
        stage_.keyDown(Key::Space);
        run(4);
        ASSERT_TRUE(screen.reelsTurning()) << "the reels turn until stopped";
        if (byKey) {
            stage_.keyDown(Key::Space);
        } else {
            tapAt(*screen.findPath("reels"));
        }
        run(6);
        EXPECT_FALSE(screen.reelsTurning());
        // Both passes share one fixture, so the first screen is cleared away here before the
        // second opens.
        stage_.setScene(std::make_unique<Node>());
        run(0.1);
    }
}

TEST_F(MachinePanelFlow, TheLineNumbersBesideTheReelsPickHowManyLinesPlay) {
    MachineScreen& screen = open("mysterious");
    SlotControls& controls = *screen.controls();
    ASSERT_EQ(screen.lineButtons().size(), 25u);
    // The buttons count from zero: index 6 is the seventh line and selects 7 lines, index 24
    // selects all 25. Index 2 would select 3, which is why an unchanged 25 further down shows that
    // the tap was refused.
    tapAt(*screen.lineButtons()[6]);
    EXPECT_EQ(controls.selectedLinesCount(), 7);
    EXPECT_EQ(controls.totalBet(), 7 * controls.lineBet());
    tapAt(*screen.lineButtons()[24]);
    EXPECT_EQ(controls.selectedLinesCount(), 25);
    tapSpin(screen);
    run(0.5);
    tapAt(*screen.lineButtons()[2]);
    EXPECT_EQ(controls.selectedLinesCount(), 25) << "the lines stay while the reels turn";

    stage_.setScene(std::make_unique<Node>());
    run(0.1);
    EXPECT_TRUE(open("chinese_fes").lineButtons().empty()) << "a machine that pays all ways has no lines to pick";
}

TEST_F(MachinePanelFlow, TheInfoTextAndThePlusWinFollowTheWinCounter) {
    MachineScreen& screen = open("mysterious");
    EXPECT_EQ(textOf(screen, "panel/info_text"), "Click to SPIN to start!");
    EXPECT_FALSE(node(screen, "panel/win_plus").visibleInTree());
    // A win is needed to have something to show, and 20 spins are the limit for finding one; the
    // assertion after the loop fails if none came.
    for (int spin = 0; spin < 20; ++spin) {
        spinOnce(screen);
        const auto& outcome = screen.controller()->outcome();
        if (outcome && outcome->total() > 0) break;
    }
    const auto& outcome = screen.controller()->outcome();
    ASSERT_TRUE(outcome && outcome->total() > 0);
    const std::string win = text::formatNumber(outcome->total(), "0,0");
    EXPECT_EQ(textOf(screen, "panel/win/value"), win);
    EXPECT_EQ(textOf(screen, "panel/win_plus"), "+" + win);
    EXPECT_TRUE(node(screen, "panel/win_plus").visibleInTree());
    EXPECT_EQ(textOf(screen, "panel/info_text"), win);
    tapSpin(screen);
    run(0.3);
    EXPECT_FALSE(node(screen, "panel/win_plus").visibleInTree()) << "a new spin starts from nothing won";
    screen.controls()->setSelectedLinesCount(3, false);
    run(1.0 / 60.0);
    EXPECT_EQ(textOf(screen, "panel/info_text"), "Click to SPIN to start!");
}

TEST_F(MachinePanelFlow, TheMenuAndTheLeftPanelSlideAndLeadWhereTheySay) {
    std::vector<MiniGameGates::Gate> entered;
    MiniGameGates::setSources({[] { return false; }, [&](MiniGameGates::Gate g) { entered.push_back(g); }});
    MachineScreen& screen = open("mysterious");
    MachineMenus& menus = *screen.menus();

    tapAt(node(screen, "top_bar/menu"));
    run(0.2);
    EXPECT_TRUE(menus.menuOpen());
    tapAt(node(screen, "menu_area/menu_panel/settings"));
    run(0.5);
    EXPECT_TRUE(canvas_->isShown(PopupSetting::kTypeName));
    EXPECT_FALSE(menus.menuOpen()) << "choosing closes the menu";
    BackPressHandler::onBackKey();
    run(1.0);
    tapAt(node(screen, "top_bar/menu"));
    run(0.2);
    // With the menu open, the back key has to be used up by the menu. If it also reached the
    // screen, the leave callback would raise the counter checked below.
    BackPressHandler::onBackKey();
    run(0.2);
    EXPECT_FALSE(menus.menuOpen());
    EXPECT_EQ(leaves_, 0) << "the back key put the menu away and left the player on the machine";

    ASSERT_TRUE(menus.leftPanel()->isShowing()) << "a 16:9 screen has room for the panel";
    tapAt(node(screen, "left_side/left_panel/container/plinko"));
    EXPECT_EQ(entered, std::vector<MiniGameGates::Gate>{MiniGameGates::Gate::Plinko});
    tapAt(node(screen, "left_side/left_panel/toggle"));
    run(0.5);
    EXPECT_FALSE(menus.leftPanel()->isShowing());
    EXPECT_FALSE(node(screen, "left_side/left_panel/container").visibleInTree());
    EXPECT_GE(node(screen, "left_side/left_panel/toggle").worldBounds().x, 0.0f) << "its tab stays on screen";
    tapAt(node(screen, "left_side/left_panel/toggle"));
    run(0.5);
    EXPECT_TRUE(menus.leftPanel()->isShowing());

    // 1440 by 1080 is 4:3. The metrics are changed between two screens because the check is about
    // how a newly opened screen starts, not about one resized while open.
    stage_.setScene(std::make_unique<Node>());
    run(0.1);
    Device::init(1440, 1080);
    EXPECT_FALSE(open("mysterious").menus()->leftPanel()->isShowing()) << "a 4:3 screen starts with it hidden";
}

}  // namespace
}  // namespace slots
