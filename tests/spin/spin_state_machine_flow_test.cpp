/*
 * Plays spins through a complete PlayableMachine and checks which states the flow goes through,
 * what they cost and pay, and which controls they leave usable. A test picks a machine with a
 * known outcome, builds the screen with make(), presses a button and advances the scheduler with
 * run(), which logs state changes in seen_. Balance and bets are read from CoinHelper and
 * SpinJournal, which are shared outside the screen. Tests that loop over cases in need of a fresh
 * start therefore call SetUp() again before each make().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../slot/machine_flow_fixture.hpp"
#include "slot/recording_machine_view.hpp"
#include "platform/store/memory_preferences.hpp"
#include "slot/spin_journal.hpp"
#include "support/unsaved_store.hpp"
#include "spin/playable_machine.hpp"
#include "spin/slot_controls.hpp"

namespace slots::testing {
namespace {

// A whole machine screen without a screen: the flow, the panel and the conductor over a recording
// view, driven by taps on the two buttons.
class SpinStateMachineFlow : public MachineFlowTest {
  protected:
    void SetUp() override {
        MachineFlowTest::SetUp();
        // The test machines share one id, and a machine's mini-game progress is kept for the run:
        // spins of earlier tests would fill it and bring its box into the middle of these flows.
        SlotControls::clearStoredMiniGameProgress();
    }
    void make(Machine machine, SlotControlsSettings settings = {}, bool openPanel = true) {
        // Overwrites whatever the caller put into defAutoSpins, so a test chooses the length of
        // its run through autoSpins_, and must do so before calling make().
        settings.defAutoSpins = autoSpins_;
        pm_ = std::make_unique<PlayableMachine>(std::move(machine), view_, settings, SpinServices{},
                                                MachineFeatures{}, &random_);
        // Without open() the conductor and the flow are started by hand and the panel stays
        // unopened, with no line selected. The refusal test needs exactly that state.
        if (openPanel) {
            pm_->open();
        } else {
            pm_->controller().start();
            pm_->states().start();
        }
        // note() reads the last entry, so the list must hold the starting state before the first
        // tap.
        seen_.clear();
        seen_.push_back(state());
    }

    [[nodiscard]] std::string state() const { return pm_->states().currentName(); }

    void tap() {
        pm_->spinButton().pointerDown();
        pm_->spinButton().pointerUp();
        note();
    }
    void longPress() {
        pm_->spinButton().pointerDown();
        // Longer than the two-second limit for a long press. States entered during the hold are
        // not logged, only the one in place after the release.
        play(2.2);
        pm_->spinButton().pointerUp();
        note();
    }
    void tapAuto() {
        pm_->autoSpinButton().pointerDown();
        pm_->autoSpinButton().pointerUp();
        note();
    }
    void note() {
        // Logs changes only: frames spent in the same state add one entry, however many there are.
        if (seen_.back() != state()) seen_.push_back(state());
    }
    // Runs frames, writing down every state the flow rests in.
    void run(double seconds) {
        // The state is looked at once per frame, so one entered and left within a single frame
        // does not appear in seen_.
        for (int i = framesIn(seconds); i > 0; --i) {
            scheduler().advance(1.0 / 60.0);
            note();
        }
    }

    // Declared before pm_, which is handed the view and the random source and so is destroyed
    // ahead of them. The fixed seed makes each run repeat the same draws.
    RecordingMachineView view_;
    Random random_{3};
    int autoSpins_ = 1;
    std::unique_ptr<PlayableMachine> pm_;
    std::vector<std::string> seen_;
};

// The single line costs 100 and the machine pays 200. The second tap falls while all three
// controls are off, so seen_ holds one NormalSpinState and the balance loses the bet once. In
// FreeInputWinState the controls are back, and the last tap starts a new spin from there.
TEST_F(SpinStateMachineFlow, NormalSpinRunsFromIdleToTheFreeInputPhaseAndWaits) {
    make(alwaysWinningMachine(2));
    const std::int64_t start = CoinHelper::coins();
    EXPECT_EQ(pm_->controls().activity(), (ControlActivity{true, true, true}));
    tap();
    EXPECT_EQ(state(), "NormalSpinState");
    EXPECT_EQ(pm_->controls().activity(), (ControlActivity{false, false, false}));
    tap();  // the disabled button raises nothing
    run(20.0);
    EXPECT_EQ(seen_,
              (std::vector<std::string>{"IddleState", "NormalSpinState", "WinState", "FreeInputWinState"}));
    EXPECT_EQ(pm_->controls().activity(), (ControlActivity{true, true, true}));
    EXPECT_EQ(CoinHelper::coins(), start - 100 + 200);
    tap();
    EXPECT_EQ(state(), "NormalSpinState") << "the player may spin again while the win is still shown";
}

TEST_F(SpinStateMachineFlow, RefusalsLeaveTheBalanceAndTheFreeSpinsAlone) {
    struct Case {
        bool openPanel;
        std::int64_t coins;
        std::string message;
    };
    // The first case has plenty of coins but an unopened panel, the second an open panel and 50
    // coins against a bet of 100. Three free spins are waiting in both: they do not get round
    // either check, and a refused tap does not use one up.
    const Case cases[] = {{false, 1'000'000, "Please select a any line."}, {true, 50, "You have no money."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        make(neverWinningMachine(), {}, c.openPanel);
        CoinHelper::setCoins(c.coins);
        pm_->controls().addFreeSpins(3);
        tap();
        EXPECT_EQ(state(), "IddleState");
        ASSERT_FALSE(view_.messages().empty());
        EXPECT_EQ(view_.messages().back(), c.message);
        EXPECT_EQ(CoinHelper::coins(), c.coins);
        EXPECT_EQ(pm_->controls().freeSpins(), 3);
        EXPECT_FALSE(view_.reelsTurning());
    }
}

// While nothing can be saved no spin is played, taps and auto spins alike: its bet and its result
// could not be journaled. Once the store saves again, play goes on.
TEST_F(SpinStateMachineFlow, NoSpinIsPlayedWhileNothingCanBeSaved) {
    auto unsaved = std::make_unique<UnsavedStore>(StoreProblem::DiskFull);
    // Ownership moves to the installed stores two lines down, so this plain pointer is how the
    // test still reaches the store to change its answer later.
    UnsavedStore* store = unsaved.get();
    installStores(std::make_unique<MemoryPreferences>(), std::move(unsaved));
    // The stores were just replaced, so the balance is set up again on the new ones before the
    // screen is built.
    CoinHelper::initCoins();
    autoSpins_ = 5;
    make(alwaysWinningMachine(2));
    const std::int64_t start = CoinHelper::coins();
    for (const bool autoSpin : {false, true}) {
        if (autoSpin) {
            tapAuto();
        } else {
            tap();
        }
        run(5.0);
        EXPECT_EQ(state(), "IddleState");
        ASSERT_FALSE(view_.messages().empty());
        EXPECT_EQ(view_.messages().back(), "Your progress cannot be saved: the disk is full.");
        EXPECT_FALSE(view_.reelsTurning());
    }
    EXPECT_EQ(CoinHelper::coins(), start);
    EXPECT_EQ(SpinJournal::totalBets(), 0);

    // Saving works again from here on the same open screen, with no need to rebuild it. One spin
    // then goes through, 100 paid and 200 won, and the store's count of saves rises above zero.
    store->why = StoreProblem::None;
    tap();
    EXPECT_EQ(state(), "NormalSpinState");
    run(20.0);
    EXPECT_EQ(CoinHelper::coins(), start - 100 + 200);
    EXPECT_GT(store->saved, 0);
}

// One tap on the auto button pays for three spins, 3 x 100 = 300, and the run then switches auto
// mode off by itself. The 60 s are ample, so the flow has come to rest in LooseState when it is
// checked.
TEST_F(SpinStateMachineFlow, AutoRunPlaysItsCountAndThenWaits) {
    autoSpins_ = 3;
    make(neverWinningMachine());
    const std::int64_t start = CoinHelper::coins();
    tapAuto();
    EXPECT_EQ(state(), "AutoSpinState");
    run(60.0);
    EXPECT_EQ(state(), "LooseState");
    EXPECT_FALSE(pm_->controls().isAutoMode());
    EXPECT_EQ(CoinHelper::coins(), start - 300);
    EXPECT_EQ(SpinJournal::totalBets(), 300);
    // The loose state set its input while the run was still on; the spin button starts the next.
    EXPECT_EQ(pm_->controls().activity(), (ControlActivity{false, true, true}));
    tap();
    EXPECT_EQ(state(), "NormalSpinState");
}

// During an auto spin a tap on the spin button ends the mode instead of starting anything. The
// reels already turning finish and the flow rests, so the journal shows one bet of 100 where the
// full run of ten would show 1000.
TEST_F(SpinStateMachineFlow, SwitchingAutoOffDuringAnAutoSpinEndsTheRunAfterIt) {
    autoSpins_ = 10;
    make(neverWinningMachine());
    longPress();
    EXPECT_EQ(state(), "AutoSpinState");
    EXPECT_TRUE(pm_->controls().isAutoMode());
    run(1.0);
    tap();
    EXPECT_FALSE(pm_->controls().isAutoMode());
    run(30.0);
    EXPECT_EQ(state(), "LooseState");
    EXPECT_EQ(SpinJournal::totalBets(), 100) << "only the running spin was played";
}

// With manualStop the first tap starts the reels and the second stops them; 20 s of waiting does
// not. The stop also disables the button, so the third tap is ignored and the view records a
// single stopReels call. The flow leaves the spin only once the reels have settled, within the 5 s
// run.
TEST_F(SpinStateMachineFlow, EndlessSpinTurnsUntilStopped) {
    SlotControlsSettings settings;
    settings.manualStop = true;
    make(neverWinningMachine(), settings);
    tap();
    EXPECT_EQ(state(), "EndlessSpinState");
    EXPECT_EQ(pm_->controls().spinButtonText(), "STOP");
    run(20.0);
    EXPECT_EQ(state(), "EndlessSpinState");
    tap();
    EXPECT_EQ(pm_->controls().spinButtonText(), "SPIN");
    EXPECT_FALSE(pm_->spinButton().interactable());
    tap();  // a second tap before the reels settle does nothing
    EXPECT_EQ(view_.callsStartingWith("stopReels").size(), 1u);
    run(5.0);
    EXPECT_EQ(state(), "LooseState");
}

TEST_F(SpinStateMachineFlow, FreeSpinsWonOnANormalSpinPlayThemselves) {
    // Every spin wins one free spin: the first is paid, the rest are the free spins it brought.
    make(alwaysWinningMachine(1, 1));
    const std::int64_t start = CoinHelper::coins();
    tap();
    run(30.0);
    // Takes at most six entries. If the flow stopped early the list is shorter, and the limit
    // turns that into a failed comparison instead of an iterator past the end.
    const std::vector<std::string> head(seen_.begin(),
                                        seen_.begin() + std::min<std::ptrdiff_t>(std::ssize(seen_), 6));
    EXPECT_EQ(head, (std::vector<std::string>{"IddleState", "NormalSpinState", "WinState",
                                              "FreeInputWinState", "FreeSpinState", "WinState"}));
    EXPECT_EQ(SpinJournal::totalBets(), 100) << "free spins cost nothing";
    EXPECT_GT(SpinJournal::lastSpins().size(), 2u);
    EXPECT_TRUE(SpinJournal::lastSpins().back().freeSpin);
    // How many free spins fit into 30 s is not fixed, so the expected balance uses the journal's
    // total of wins, less the one paid bet of 100.
    EXPECT_EQ(CoinHelper::coins(), start - 100 + SpinJournal::totalWins());
    // Each spin brings another free one, so this flow would not come to rest by itself; leaving
    // ends it.
    pm_->leave();
}

// The tap uses the first of the three spins at once, so the button shows 2 while it runs. The
// other two follow without a tap, and the journal ends up with three spins and no bets.
TEST_F(SpinStateMachineFlow, FreeSpinButtonShowsTheSpinsLeft) {
    make(neverWinningMachine());
    pm_->controls().addFreeSpins(3);
    tap();
    EXPECT_EQ(state(), "FreeSpinState");
    EXPECT_EQ(pm_->controls().spinButtonText(), "2");
    run(30.0);
    EXPECT_EQ(pm_->controls().freeSpins(), 0);
    EXPECT_EQ(state(), "LooseState");
    EXPECT_EQ(SpinJournal::totalBets(), 0);
    EXPECT_EQ(SpinJournal::lastSpins().size(), 3u);
}

// The paid spin comes first because the long press has to fall in LooseState, not in IddleState.
// With holdToAutoSpin off such a press does nothing at all: it neither starts a run nor counts as
// an ordinary tap.
TEST_F(SpinStateMachineFlow, LongPressBetweenSpinsFollowsHoldToAutoSpin) {
    for (const bool hold : {false, true}) {
        SCOPED_TRACE(hold);
        SetUp();
        SlotControlsSettings settings;
        settings.holdToAutoSpin = hold;
        make(neverWinningMachine(), settings);
        tap();
        run(10.0);
        ASSERT_EQ(state(), "LooseState");
        longPress();
        EXPECT_EQ(state(), hold ? "AutoSpinState" : "LooseState");
        EXPECT_EQ(pm_->controls().isAutoMode(), hold);
    }
}

TEST_F(SpinStateMachineFlow, AutoSpinClickBetweenSpinsTogglesTheRun) {
    // Far more spins than the test has time for, so the run cannot end by its own count and only
    // the second tap on the auto button can stop it.
    autoSpins_ = 50;
    make(neverWinningMachine());
    tap();
    run(10.0);
    tapAuto();
    EXPECT_EQ(state(), "AutoSpinState");
    run(10.0);
    ASSERT_EQ(state(), "LooseState");
    EXPECT_EQ(pm_->controls().activity(), (ControlActivity{false, true, true}));
    tapAuto();
    EXPECT_FALSE(pm_->controls().isAutoMode());
    EXPECT_EQ(state(), "LooseState");
    // Turning the mode off changes the controls at once, though the flow stays in the same
    // LooseState: the first flag goes from false to true without a new spin.
    EXPECT_EQ(pm_->controls().activity(), (ControlActivity{true, true, true}));
    const std::int64_t bets = SpinJournal::totalBets();
    run(20.0);
    EXPECT_EQ(SpinJournal::totalBets(), bets) << "no spin follows once auto mode is off";
}

TEST_F(SpinStateMachineFlow, InputBetweenSpinsFollowsFreeSpinsAndAutoMode) {
    struct Case {
        const char* name;
        bool win;
        int freeSpins;
        bool autoPlayFreeSpins;
        bool autoMode;
        ControlActivity expected;
    };
    // The first two rows differ only in who plays the pending free spins; leaving them to the
    // player turns on the second flag alone. The auto-run rows differ in the third flag, which is
    // on after a loss and off during a win.
    const Case cases[] = {
        {"loose, free spins played by themselves", false, 2, true, false, {false, false, false}},
        {"loose, free spins on the player's tap", false, 2, false, false, {false, true, false}},
        {"loose, auto run", false, 0, true, true, {false, true, true}},
        {"loose, nothing pending", false, 0, true, false, {true, true, true}},
        {"free-input win, auto run", true, 0, true, true, {false, true, false}},
        {"free-input win, nothing pending", true, 0, true, false, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        autoSpins_ = 5;
        SlotControlsSettings settings;
        settings.autoPlayFreeSpins = c.autoPlayFreeSpins;
        make(c.win ? alwaysWinningMachine(1) : neverWinningMachine(), settings);
        if (c.autoMode) {
            tapAuto();
        } else {
            tap();
        }
        // The free spins arrive while the first spin is under way, as a win would bring them.
        pm_->controls().addFreeSpins(c.freeSpins);
        const std::string resting = c.win ? "FreeInputWinState" : "LooseState";
        // Stops on the very frame the resting state is reached, so the controls are read as that
        // state set them, before an auto run or a free spin can move the flow on. The 3600 frames
        // are 60 s, a bound that keeps a stuck flow from looping forever.
        for (int i = 0; i < 3600 && state() != resting; ++i) scheduler().advance(1.0 / 60.0);
        ASSERT_EQ(state(), resting);
        EXPECT_EQ(pm_->controls().activity(), c.expected);
    }
}

TEST_F(SpinStateMachineFlow, LeavingTheMachineMidWinStopsTheFlow) {
    make(alwaysWinningMachine(6));
    // Stretches the win to 20 s, so the flow is still in WinState after the 5 s run. The 60 s
    // played after leaving would be enough for it to finish, yet neither the state nor the number
    // of view calls changes, and the journal is closed.
    view_.timing().bigWin = 20.0;
    tap();
    run(5.0);
    ASSERT_EQ(state(), "WinState");
    pm_->leave();
    const std::size_t calls = view_.calls().size();
    run(60.0);
    EXPECT_EQ(state(), "WinState");
    EXPECT_EQ(view_.calls().size(), calls);
    EXPECT_FALSE(SpinJournal::open());
}

}  // namespace
}  // namespace slots::testing
