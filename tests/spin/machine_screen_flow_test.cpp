/*
 * Spins whole machines on the virtual clock and checks that the reels, the coin balance, the spin
 * journal and the popups agree with each other. A test opens a screen, presses its buttons, runs
 * the clock far enough for the reels or a celebration to finish, and compares what is shown with
 * the controller's outcome. Popups live on the canvas and not in the scene, so several tests take
 * the screen away first and then look at what is left. The outcome belongs to the screen's
 * controller and must be read before the scene is replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/frame_loop.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/store/memory_preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "progress/ui_coin_director.hpp"
#include "progress/ui_level_director.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/number_format.hpp"
#include "slot/popup_machine_info.hpp"
#include "slot/slot_controller.hpp"
#include "slot/spin_journal.hpp"
#include "slot/spin_services.hpp"
#include "slot/wild_features.hpp"
#include "spin/machine_screen.hpp"
#include "spin/playable_machine.hpp"
#include "spin/reel_view.hpp"
#include "spin/slot_controls.hpp"

namespace slots {
namespace {

// A machine screen from the game's own data and templates, on a stage of its own, played through
// its spin button on the virtual clock.
class MachineScreenFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        CoinHelper::initCoins();
        LevelHelper::initLevel();
        // With a fixed seed the stops and wins are the same on each run, so a failure can be
        // repeated.
        gameRandom().reseed(5);
        UICoinDirector::registerWidget();
        UILevelDirector::registerWidget();
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
    }
    void TearDown() override {
        // The screen goes first, while the canvas, scheduler and tweens it may still use are
        // there; the frames after it let its removal take effect before the canvas is destroyed.
        stage_.setScene(std::make_unique<Node>());
        run(0.1);
        canvas_.reset();
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }
    MachineScreen& open(const std::string& file) {
        auto screen = std::make_unique<MachineScreen>(
            file, [this] { ++left_; }, SpinServices{});
        EXPECT_TRUE(screen->ready());
        // Ownership passes to the stage, and the reference stays good only until another scene is
        // set. The short run after it gives the new screen its first frames before a test touches
        // it.
        auto& ref = static_cast<MachineScreen&>(stage_.setScene(std::move(screen)));
        run(0.1);
        return ref;
    }
    void run(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        // Both the frame loop and the stage get the same slice, at most 1/60 second. The last
        // slice is whatever remains, so run(0.75) adds up to 0.75 seconds and not to a rounded
        // number of frames.
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double dt = std::min(frame, left);
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }
    // A press and release where the player sees the node: whatever lies on top takes the tap.
    void tapAt(const Node& node) {
        stage_.pointerDown(node.worldCenter());
        run(1.0 / 60.0);
        stage_.pointerUp(node.worldCenter());
        run(1.0 / 60.0);
    }
    // Asks first whether the popup is shown, since finding it in the cache would not say that it
    // is on screen. A null result therefore means that the info screen is not open, or that there
    // is no canvas.
    static PopupMachineInfo* infoPopup() {
        CanvasGlobal* canvas = CanvasGlobal::instance();
        return canvas != nullptr && canvas->isShown(PopupMachineInfo::kTypeName)
                   ? dynamic_cast<PopupMachineInfo*>(canvas->cached(PopupMachineInfo::kTypeName))
                   : nullptr;
    }
    // Acts on the button object directly, so it works whatever lies over the button. On a machine
    // with the manual stop the same press starts the reels and, while they turn, stops them.
    static void tapSpin(MachineScreen& screen) {
        screen.machine()->spinButton().pointerDown();
        screen.machine()->spinButton().pointerUp();
    }

    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
    // Counts calls of the leave callback, so a test can tell one exit from two.
    int left_ = 0;
};

TEST_F(MachineScreenFlow, TheReelsLandOnTheDrawnStopsAndTheBalanceMovesByBetAndWinOnly) {
    for (const char* file : {"mysterious", "chinese_fes", "olympic"}) {
        SCOPED_TRACE(file);
        MachineScreen& screen = open(file);
        const std::int64_t before = CoinHelper::coins();
        const std::int64_t bet = screen.controls()->totalBet();
        tapSpin(screen);
        run(0.5);
        EXPECT_TRUE(screen.reelsTurning());
        // The Olympic machine plays with the manual stop: its reels turn until stopped.
        if (screen.controls()->settings().manualStop) {
            run(3);
            EXPECT_TRUE(screen.reelsTurning());
            tapSpin(screen);
        }
        // A stopped reel first finishes the revolution it is on, then turns to its stop.
        run(6);
        ASSERT_FALSE(screen.reelsTurning());
        const auto& outcome = screen.controller()->outcome();
        ASSERT_TRUE(outcome.has_value());
        for (int r = 0; r < static_cast<int>(outcome->stops.size()); ++r) {
            // The strip position is a double that ends on a whole stop, hence the small tolerance
            // in place of an exact comparison.
            EXPECT_NEAR(screen.reelView(r)->stripPosition(), outcome->stops[static_cast<std::size_t>(r)],
                        1e-6)
                << "reel " << r;
        }
        // Long enough for any celebration of this spin to close by itself.
        run(25);
        // Compared only after the celebrations: with a bet of 50 and a win of 80 the balance must
        // end 30 higher. A win paid twice or a bet taken twice would show up here.
        EXPECT_EQ(CoinHelper::coins(), before - bet + outcome->total());
        stage_.setScene(std::make_unique<Node>());
        run(0.1);
    }
}

// Olympic holds reels: a held reel keeps the stop the player sees, and the spin is scored on it.
TEST_F(MachineScreenFlow, AHeldReelIsScoredOnTheStopThePlayerSees) {
    MachineScreen& screen = open("olympic");
    HoldFeature& hold = *screen.machine()->hold();
    // Which reel is held before each spin (olympic holds one at a time): from the very first one,
    // then others, then none.
    const std::vector<std::vector<int>> holds{{3}, {3}, {2}, {}, {1}};
    for (std::size_t spin = 0; spin < holds.size(); ++spin) {
        SCOPED_TRACE(spin);
        for (int r = 0; r < hold.length(); ++r) {
            const bool wanted = std::find(holds[spin].begin(), holds[spin].end(), r) != holds[spin].end();
            // A tap toggles, so it is made only where the state differs. Going from {3} to {2},
            // reel 2 is tapped first; that lets reel 3 go because only one can be held, and the
            // check at reel 3 then finds nothing to tap.
            if (hold.isPressed(r) != wanted) tapAt(*screen.findPath("hold" + std::to_string(r)));
        }
        std::vector<double> shown;
        // Taken after the holds are set and before the spin, because this is the position the
        // player sees when deciding to hold.
        for (int r = 0; r < screen.grid().reels; ++r) shown.push_back(screen.reelView(r)->stripPosition());
        tapSpin(screen);
        run(3);
        ASSERT_TRUE(screen.reelsTurning());
        tapSpin(screen);
        run(6);
        ASSERT_FALSE(screen.reelsTurning());
        const auto& outcome = screen.controller()->outcome();
        ASSERT_TRUE(outcome.has_value());
        for (int r = 0; r < screen.grid().reels; ++r) {
            const auto k = static_cast<std::size_t>(r);
            EXPECT_NEAR(screen.reelView(r)->stripPosition(), outcome->stops[k], 1e-6) << "reel " << r;
            if (hold.isPressed(r)) {
                // The outcome must name the stop that was already showing. Checking the strip
                // against the outcome alone would also pass if the held reel had moved to a newly
                // drawn stop.
                EXPECT_NEAR(shown[k], outcome->stops[k], 1e-6) << "held reel " << r;
            }
        }
        run(25);
    }
}

// The bet leaves the balance before the reels turn, and the balance on screen says so at once.
TEST_F(MachineScreenFlow, TheBalanceOnScreenFollowsTheBetAsItLeaves) {
    MachineScreen& screen = open("mysterious");
    auto* coins = dynamic_cast<UICoinDirector*>(screen.findPath("machine/top_bar/coins"));
    ASSERT_NE(coins, nullptr);
    // The second round starts from a balance that may already include a win, so the text is
    // checked against a changed amount as well as the starting one.
    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE(spin);
        const std::int64_t before = CoinHelper::coins();
        tapSpin(screen);
        run(0.1);
        // Only 0.1 seconds have passed, too early for a win to be paid, so the balance must be
        // lower by exactly the bet.
        ASSERT_EQ(CoinHelper::coins(), before - screen.controls()->totalBet());
        EXPECT_EQ(coins->textValueUI()->text(), text::formatNumber(CoinHelper::coins(), "#,##0"));
        run(30);
        EXPECT_EQ(coins->textValueUI()->text(), text::formatNumber(CoinHelper::coins(), "#,##0"));
    }
}

TEST_F(MachineScreenFlow, LeavingMidSpinEndsTheMachineAndNothingCallsBackAfterwards) {
    MachineScreen& screen = open("mysterious");
    const std::int64_t before = CoinHelper::coins();
    tapSpin(screen);
    run(1.0);
    screen.leave();
    EXPECT_EQ(left_, 1);
    screen.leave();
    EXPECT_EQ(left_, 1) << "leaving twice leaves once";
    stage_.setScene(std::make_unique<Node>());
    // Long enough for a spin to have ended normally. A callback left in the scheduler would run in
    // this time, against a screen that no longer exists.
    run(30);
    const auto last = SpinJournal::lastSpins();
    ASSERT_FALSE(last.empty());
    // The journal holds the bet and win of the spin that was cut short. With a bet of 50 and a win
    // of 20 the balance must be 30 lower: the win is neither lost nor paid again.
    EXPECT_EQ(CoinHelper::coins(), before - last.back().bet + last.back().win())
        << "a spin left is still paid once";
}

TEST_F(MachineScreenFlow, ACelebrationOutlivingTheScreenDoesNotCallIntoIt) {
    MachineScreen& screen = open("mysterious");
    int closed = 0;
    int levelClosed = 0;
    screen.showBigWin(WinGrade::Mega, 60'000, [&] { ++closed; });
    screen.showLevelUp(2, [&] { ++levelClosed; });
    // Half a second lets the celebration begin, so that the screen is taken away under it and not
    // before it.
    run(0.5);
    stage_.setScene(std::make_unique<Node>());
    run(15);
    // The callbacks belong to the screen's spin flow. With the screen gone the popup may close,
    // but calling them would carry on with a spin that has no machine.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(levelClosed, 0);
    EXPECT_FALSE(canvas_->isShown("PopupMegaWin"));
}

TEST_F(MachineScreenFlow, AShortBalanceIsToldOnTheMachineAndNoReelTurns) {
    MachineScreen& screen = open("mysterious");
    // One coin less than the bet is the closest case that must still be refused.
    CoinHelper::setCoins(screen.controls()->totalBet() - 1);
    tapSpin(screen);
    run(0.2);
    EXPECT_EQ(screen.message(), "You have no money.");
    EXPECT_TRUE(screen.messagePopupOpen());
    EXPECT_FALSE(screen.reelsTurning());
    run(1.5);
    EXPECT_FALSE(screen.messagePopupOpen()) << "the message closes by itself";
    EXPECT_EQ(CoinHelper::coins(), screen.controls()->totalBet() - 1);
}

TEST_F(MachineScreenFlow, BetAndLinesButtonsStayWithinTheirRangesOnScreen) {
    MachineScreen& screen = open("mysterious");
    SlotControls& controls = *screen.controls();
    // More clicks than there are steps, so the values run into their limits. The 60 clicks back
    // outnumber the 40 up and push against the lower limits too.
    for (int i = 0; i < 40; ++i) controls.lineBetPlusClick();
    for (int i = 0; i < 40; ++i) controls.linesPlusClick();
    run(0.1);
    const std::int64_t maxBet = controls.totalBet();
    for (int i = 0; i < 60; ++i) controls.lineBetMinusClick();
    for (int i = 0; i < 60; ++i) controls.linesMinusClick();
    run(0.1);
    EXPECT_GE(controls.lineBet(), SlotControls::kLineBetPerStep);
    EXPECT_GE(controls.selectedLinesCount(), 1);
    EXPECT_LT(controls.totalBet(), maxBet);
    EXPECT_LE(controls.selectedLinesCount(), 25);
}

TEST_F(MachineScreenFlow, TheInfoButtonShowsThePaysAtTheBetAndTheBackKeyClosesOnlyThePopup) {
    MachineScreen& screen = open("mysterious");
    Node* button = screen.findPath("machine/panel/info");
    ASSERT_NE(button, nullptr);
    tapAt(*button);
    PopupMachineInfo* popup = infoPopup();
    ASSERT_NE(popup, nullptr) << "the info button opens the info screen";
    run(0.6);
    SlotControls& controls = *screen.controls();
    const std::int64_t topPay = popup->info().symbols.front().pays.back().coins;
    const int lineBet = controls.lineBet();
    controls.lineBetPlusClick();
    ASSERT_GT(controls.lineBet(), lineBet);
    run(1.0 / 60.0);
    // Cross-multiplied to stay in whole numbers: if a pay of 500 at line bet 10 becomes 1000 at
    // line bet 20, both sides are 10000. The popup is read again after the change, while topPay
    // keeps the old value.
    EXPECT_EQ(popup->info().symbols.front().pays.back().coins * lineBet, topPay * controls.lineBet())
        << "the pays follow a bet changed under the popup";

    BackPressHandler::onBackKey();
    run(1.0);
    EXPECT_EQ(infoPopup(), nullptr);
    EXPECT_EQ(left_, 0) << "the back key closed the popup, not the machine";
    // The first press was used up by the popup. With that closed, the same key reaches the machine
    // and leaves it.
    BackPressHandler::onBackKey();
    EXPECT_EQ(left_, 1);
}

TEST_F(MachineScreenFlow, TheInfoScreenIsRefusedWhileTheReelsTurnAndPausesNoSpin) {
    MachineScreen& screen = open("mysterious");
    tapSpin(screen);
    run(0.5);
    ASSERT_TRUE(screen.reelsTurning());
    tapAt(*screen.findPath("machine/panel/info"));
    EXPECT_EQ(infoPopup(), nullptr);
    EXPECT_EQ(screen.openInfo(), nullptr);
    run(25);
    ASSERT_FALSE(screen.reelsTurning());

    // An auto run goes on under the open popup.
    ASSERT_NE(screen.openInfo(), nullptr);
    const std::int64_t bets = SpinJournal::totalBets();
    // The button is pressed directly because the open popup lies over the panel and would take a
    // tap made through the stage.
    screen.machine()->autoSpinButton().pointerDown();
    screen.machine()->autoSpinButton().pointerUp();
    run(20);
    EXPECT_NE(infoPopup(), nullptr);
    EXPECT_GT(SpinJournal::totalBets(), bets);
}

TEST_F(MachineScreenFlow, LeavingTheMachineClosesItsInfoScreen) {
    MachineScreen& screen = open("olympic");
    ASSERT_NE(screen.openInfo(), nullptr);
    run(0.6);
    screen.leave();
    // The popup hangs on the canvas, so replacing the scene does not remove it by itself; leaving
    // the machine has to close it.
    stage_.setScene(std::make_unique<Node>());
    run(1.0);
    EXPECT_EQ(infoPopup(), nullptr);
}

}  // namespace
}  // namespace slots
