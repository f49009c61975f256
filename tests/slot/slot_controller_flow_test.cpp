/*
 * Runs a SlotController through whole spins against fake controls, a view that records its calls
 * and a seeded random source, with time moved by the scheduler. The usual path is make(), a bet,
 * runSlot(), frames until endWinCalcEvent reports win or loss, and then winShow() or loseShow() to
 * its end. What happened is read from the coin balance, the controls' fields and the recorded
 * calls, whose order is the order of the show. The show may be started only once the result is
 * known, which is why spinToResult() comes before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine_flow_fixture.hpp"
#include "slot/recording_machine_view.hpp"
#include "slot/slot_controller.hpp"
#include "slot/spin_journal.hpp"

namespace slots::testing {
namespace {

class SlotControllerFlow : public MachineFlowTest {
  protected:
    // Builds the conductor over `machine`; the jackpots of the machine are handed to the panel.
    SlotController& make(Machine machine, SpinServices services = {}) {
        // Done before the machine is moved into the controller, because its jackpot list is read
        // here. The fixture owns the jackpots; the controls get plain pointers to them.
        for (const JackPotData& d : machine.jackPots) {
            jackpots_.push_back(std::make_unique<JackPot>(d, machine.machineID, nullptr));
            controls_.jackpots.push_back(jackpots_.back().get());
        }
        controller_ = std::make_unique<SlotController>(std::move(machine), controls_, view_, std::move(services),
                                                       MachineFeatures{}, &random_);
        controller_->start();
        controller_->endWinCalcEvent.connect([this](bool won) { lastWin_ = won; });
        return *controller_;
    }

    // A paid spin up to its evaluated result.
    void spinToResult() {
        // Forgets the previous spin's result; otherwise the loop below would end at once on the
        // old value.
        lastWin_.reset();
        // The bet is taken here and not by runSlot(), so tests of unpaid spins call runSlot() on
        // their own.
        controls_.acceptBet();
        controller_->runSlot();
        for (int i = 0; i < 600 && !lastWin_; ++i) scheduler().advance(1.0 / 60.0);
        ASSERT_TRUE(lastWin_.has_value()) << "the reels never landed";
    }

    // Plays the win sequence to its end; false when it never ended.
    bool winShowToEnd(double limit = 60.0) {
        bool done = false;
        controller_->winShow([&] { done = true; });
        for (int i = framesIn(limit); i > 0 && !done; --i) scheduler().advance(kFrame);
        return done;
    }

    // Returns the flag that loseShow() passes on: true when the next spin should start by itself,
    // false when not. It is empty when the sequence did not end within the limit, so a bare
    // ASSERT_TRUE on the result checks only that it ended.
    std::optional<bool> looseShowToEnd(double limit = 60.0) {
        std::optional<bool> need;
        controller_->loseShow([&](bool n) { need = n; });
        for (int i = framesIn(limit); i > 0 && !need; --i) scheduler().advance(kFrame);
        return need;
    }

    // Position of the first recorded call with this prefix, or the number of calls when there is
    // none. A caller that compares positions must therefore also rule out that end value.
    [[nodiscard]] std::size_t indexOf(const std::string& prefix) const {
        const auto& calls = view_.calls();
        const auto it = std::find_if(calls.begin(), calls.end(),
                                     [&](const std::string& c) { return c.starts_with(prefix); });
        return static_cast<std::size_t>(it - calls.begin());
    }

    FakeControls controls_;
    RecordingMachineView view_;
    // Empty until the running spin has been evaluated, then true for a win and false for a loss.
    std::optional<bool> lastWin_;
    Random random_{42};
    std::vector<std::unique_ptr<JackPot>> jackpots_;
    // Declared last so that it is destroyed first, while the controls, view, jackpots and random
    // source it was given still exist.
    std::unique_ptr<SlotController> controller_;
};

TEST_F(SlotControllerFlow, WinSequencePaysJackpotThenLinesThenCelebratesThenLevelsThenFreeSpins) {
    // A row pays 8 times the line bet of 100, so 800, with 2 free spins and a jackpot of 5000 on
    // top. That is 8 times the total bet, enough for the Super celebration.
    make(alwaysWinningMachine(8, 2, 5000));
    // From 145 points the experience of this one spin is enough to reach level 2.
    LevelHelper::setXpToLocal(145);
    const std::int64_t start = CoinHelper::coins();
    bool freeGames = false;
    controller_->startFreeGamesEvent.connect([&] { freeGames = true; });

    spinToResult();
    EXPECT_TRUE(*lastWin_);
    EXPECT_EQ(CoinHelper::coins(), start - 100) << "the bet leaves before anything is paid";
    ASSERT_TRUE(winShowToEnd());

    const std::size_t jackpot = indexOf("showJackpotWin 0 5000");
    const std::size_t lines = indexOf("raiseCoinText 800");
    const std::size_t celebration = indexOf("showBigWin Super 800");
    const std::size_t levelUp = indexOf("showLevelUp 2");
    const std::size_t freeSpins = indexOf("showFreeSpins 2");
    // Checking the last call is enough: the comparisons below put the others before it, so none of
    // them can be the "not found" value.
    ASSERT_LT(freeSpins, view_.calls().size());
    EXPECT_LT(jackpot, lines);
    EXPECT_LT(lines, celebration);
    EXPECT_LT(celebration, levelUp);
    EXPECT_LT(levelUp, freeSpins);

    EXPECT_EQ(CoinHelper::coins(), start - 100 + 5000 + 800);
    // The win display starts at 0, shows the jackpot and then adds the lines: 5000 + 800 = 5800.
    EXPECT_EQ(controls_.winCounts, (std::vector<std::int64_t>{0, 5000, 5800}));
    EXPECT_EQ(controls_.freeSpinsLeft, 2);
    EXPECT_TRUE(freeGames);
    EXPECT_EQ(jackpots_[0]->amount(), 5000) << "a paid jackpot starts again from its start amount";
    EXPECT_FALSE(controller_->reelsSpin);
}

// The celebration counts up what the payout already credited; it adds nothing of its own.
TEST_F(SlotControllerFlow, BigWinRaisesTheBalanceByExactlyTheWin) {
    make(alwaysWinningMachine(6));
    const std::int64_t start = CoinHelper::coins();
    spinToResult();
    ASSERT_TRUE(winShowToEnd());
    // 600 is six times the total bet of 100, between the limits for Big and Super.
    EXPECT_EQ(view_.callsStartingWith("showBigWin"), std::vector<std::string>{"showBigWin Mega 600"});
    EXPECT_EQ(CoinHelper::coins(), start - 100 + 600);
}

// The grade needs strictly more than 3, 5 or 7 times the total bet: 300 shows nothing and 301 is
// Big, 500 is still Big and 501 Mega, 700 is still Mega and 701 Super.
TEST_F(SlotControllerFlow, CelebrationGradeFollowsTheWinOverTheTotalBet) {
    struct Case {
        int coins;
        std::string popup;
    };
    // Total bet 100; without line-bet multiplication the row pays its coins as written.
    const Case cases[] = {{300, ""},
                          {301, "showBigWin Big 301"},
                          {500, "showBigWin Big 500"},
                          {501, "showBigWin Mega 501"},
                          {700, "showBigWin Mega 700"},
                          {701, "showBigWin Super 701"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // The cases share one fixture, so the start state is set up again by hand and the recorded
        // calls are dropped; a popup from the case before would otherwise count here.
        SetUp();
        view_.clearCalls();
        controls_ = FakeControls{};
        make(alwaysWinningMachine(c.coins, 0, -1, false));
        spinToResult();
        ASSERT_TRUE(winShowToEnd());
        const auto shown = view_.callsStartingWith("showBigWin");
        EXPECT_EQ(shown, c.popup.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.popup});
    }
}

TEST_F(SlotControllerFlow, MiniGameMachinePaysButNeverCelebratesOrLevels) {
    std::vector<std::string> tutorials;
    SpinServices services;
    services.showTutorial = [&](const std::string& name, std::function<void()> ended) {
        tutorials.push_back(name);
        // The fake tutorial ends at once, so a tutorial shown by mistake would be recorded without
        // blocking the sequence.
        ended();
    };
    Machine machine = alwaysWinningMachine(8);
    machine.isMiniGame = true;
    make(std::move(machine), services);
    // The same starting points bring a level-up on a normal machine; here they must stay at 145.
    LevelHelper::setXpToLocal(145);
    const std::int64_t start = CoinHelper::coins();
    controller_->runSlot();  // the panel accepts no bet on the mini slot
    play(5.0);
    ASSERT_TRUE(lastWin_);
    ASSERT_TRUE(winShowToEnd());
    // Gives anything late a second to appear before the checks that nothing did.
    play(1.0);
    // No bet was taken, so the balance rises by the full 8 times 100.
    EXPECT_EQ(CoinHelper::coins(), start + 800);
    EXPECT_TRUE(view_.callsStartingWith("showBigWin").empty());
    EXPECT_TRUE(view_.callsStartingWith("showLevelUp").empty());
    EXPECT_EQ(LevelHelper::getCurrentXp(), 145);
    EXPECT_TRUE(tutorials.empty());
}

TEST_F(SlotControllerFlow, ExperienceDependsOnTheBetAndTheResult) {
    struct Case {
        int lineBet;
        bool win;
        std::int64_t xp;
    };
    // A win earns more than a loss only at the larger bet: 28 against 20 at 20000, but 10 either
    // way at 5000.
    const Case cases[] = {{5000, false, 10}, {5000, true, 10}, {20000, false, 20}, {20000, true, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lineBet) + (c.win ? " win" : " loss"));
        // The expected points are totals, not differences, so each case has to begin from the
        // fixture's start state.
        SetUp();
        controls_ = FakeControls{};
        controls_.bet = c.lineBet;
        make(c.win ? alwaysWinningMachine(1) : neverWinningMachine());
        spinToResult();
        if (c.win) {
            ASSERT_TRUE(winShowToEnd());
        } else {
            ASSERT_TRUE(looseShowToEnd());
        }
        EXPECT_EQ(LevelHelper::getCurrentXp(), c.xp);
    }
}

TEST_F(SlotControllerFlow, LossThatReachesALevelWaitsForTheLevelUpPopup) {
    make(neverWinningMachine());
    LevelHelper::setXpToLocal(145);
    // The popup stays for 10 s: after 9 s the loss sequence must still wait, and after 12 s it
    // must have ended.
    view_.timing().levelUp = 10.0;
    spinToResult();
    EXPECT_FALSE(*lastWin_);
    std::optional<bool> need;
    controller_->loseShow([&](bool n) { need = n; });
    play(9.0);
    EXPECT_FALSE(need) << "the sequence goes on only when the level-up chain closed";
    play(3.0);
    ASSERT_TRUE(need);
    // Without auto play the player starts the next spin.
    EXPECT_FALSE(*need);
    EXPECT_EQ(view_.callsStartingWith("showLevelUp"), std::vector<std::string>{"showLevelUp 2"});
}

TEST_F(SlotControllerFlow, LeavingMidSequenceEndsItsWorkAndStillPaysTheWin) {
    Machine machine = alwaysWinningMachine(6, 0, 5000);
    // The spin itself raises the jackpot by 1000 before it is won, so 6000 is paid and not the
    // start amount of 5000.
    machine.jackPots[0].incValue = 1000;
    make(std::move(machine));
    const std::int64_t start = CoinHelper::coins();
    // Set before the show starts, and long enough that the celebration could not end by itself in
    // the first seconds.
    view_.timing().bigWin = 10.0;
    spinToResult();
    bool done = false;
    controller_->winShow([&] { done = true; });
    play(2.0);  // the jackpot is paid and shown; the lines wait for its 3 s
    EXPECT_EQ(CoinHelper::coins(), start - 100 + 6000);
    // The paid jackpot keeps its amount while it is shown; it returns to 5000 later, here through
    // leave().
    EXPECT_EQ(jackpots_[0]->amount(), 6000);
    controller_->leave();
    EXPECT_EQ(CoinHelper::coins(), start - 100 + 6000 + 600) << "leaving pays what the spin still owed";
    // Counted after leave(), so that the minute that follows can be compared with it.
    const std::size_t calls = view_.calls().size();
    play(60.0);
    EXPECT_FALSE(done);
    EXPECT_EQ(view_.calls().size(), calls) << "nothing of the machine runs after leaving";
    EXPECT_EQ(CoinHelper::coins(), start - 100 + 6000 + 600);
    // No spin stays open in the journal once leaving has paid it.
    EXPECT_FALSE(SpinJournal::open());
    EXPECT_EQ(jackpots_[0]->amount(), 5000) << "the jackpot was paid, so it starts again";
}

TEST_F(SlotControllerFlow, LeavingWhileTheReelsTurnNeverRaisesTheResult) {
    make(alwaysWinningMachine(2));
    const std::int64_t start = CoinHelper::coins();
    controls_.acceptBet();
    controller_->runSlot();
    // Half a second in, the reels are still turning and no result has been raised.
    play(0.5);
    controller_->leave();
    play(10.0);
    EXPECT_FALSE(lastWin_);
    // The outcome already stands while the reels turn, so leaving pays its 2 times 100 although
    // endWinCalcEvent never fires, not even in the 10 s after.
    EXPECT_EQ(CoinHelper::coins(), start - 100 + 200);
}

TEST_F(SlotControllerFlow, AutoRunEndsWhenItsCounterReachesTheCount) {
    make(neverWinningMachine());
    // With a count of 2 the first loss asks for another spin. The second finds the counter at 2,
    // answers false and switches auto play off.
    controls_.autoMode = true;
    controls_.autoCount = 2;
    spinToResult();
    EXPECT_EQ(looseShowToEnd(), std::optional<bool>(true));
    spinToResult();
    // The spin has raised the counter before loseShow() runs, which then only compares it with the
    // count.
    EXPECT_EQ(controls_.autoCounter, 2);
    EXPECT_EQ(looseShowToEnd(), std::optional<bool>(false));
    EXPECT_FALSE(controls_.autoMode);
}

TEST_F(SlotControllerFlow, FreeSpinsAreNotCountedAsAutoSpinsAndCostNothing) {
    make(neverWinningMachine());
    const std::int64_t start = CoinHelper::coins();
    controls_.autoMode = true;
    controller_->isFreeSpin = true;
    // spinToResult() would take a bet, so the free spin is started by hand and the old result is
    // cleared here.
    lastWin_.reset();
    controller_->runSlot();
    play(5.0);
    ASSERT_TRUE(lastWin_);
    EXPECT_EQ(controls_.autoCounter, 0);
    EXPECT_EQ(CoinHelper::coins(), start);
}

TEST_F(SlotControllerFlow, EndlessSpinLandsOnlyWhenStopped) {
    make(alwaysWinningMachine(1));
    controls_.acceptBet();
    controller_->runEndless();
    play(30.0);
    // Half a minute of turning brings no result; only stopSlot() lets the reels land and the win
    // be evaluated.
    EXPECT_FALSE(lastWin_);
    controller_->stopSlot();
    play(2.0);
    ASSERT_TRUE(lastWin_);
    EXPECT_TRUE(*lastWin_);
}

TEST_F(SlotControllerFlow, FreeInputPhaseReportsWhetherTheNextSpinStartsByItself) {
    make(alwaysWinningMachine(1));
    // One pass over the winning lines takes 8 s. By hand the phase lasts the whole pass, so it is
    // open at 7.5 s and over at 8.5 s. In auto play it is cut short and already over at 5.5 s.
    view_.timing().linesFirstPass = 8.0;
    for (const bool autoMode : {false, true}) {
        SCOPED_TRACE(autoMode);
        controls_.autoMode = autoMode;
        // A count of 10 is far enough away that this spin does not end the auto run.
        controls_.autoCount = 10;
        spinToResult();
        ASSERT_TRUE(winShowToEnd());
        std::optional<bool> need;
        controller_->freeInputWinShow([&](bool n) { need = n; });
        // In auto play the phase ends after the line show time if a pass takes longer.
        play(autoMode ? 5.5 : 7.5);
        EXPECT_EQ(need.has_value(), autoMode);
        play(1.0);
        // The reported flag equals the auto mode: true starts the next spin, false leaves it to
        // the player.
        EXPECT_EQ(need, std::optional<bool>(autoMode));
    }
}

TEST_F(SlotControllerFlow, MysteriousFirstSpinArrangesAPayPalRowAndCollectsIt) {
    std::vector<std::string> collects;
    SpinServices services;
    services.isRdmEnabled = [] { return true; };
    services.showCollect = [&](Currency, const std::string& name, std::function<void()> done) {
        collects.push_back(name);
        // Closes the collect popup at once so that the win sequence can go on.
        done();
    };
    Machine machine =
        loadMachine(std::string(SLOTS_ASSETS_DIR) + "/machines/mysterious.json").machine.value();
    // Read before the machine is moved away; the spin then plays as many lines as the machine has.
    controls_.lines = static_cast<int>(machine.lines.size());
    make(std::move(machine), services);
    spinToResult();
    ASSERT_TRUE(*lastWin_);
    const int paypal = controller_->machine().findSymbolId(kSymbolNamePayPal);
    const Window& w = controller_->outcome()->window;
    // The arranged row may lie at any height, so each row of the window is tried and one filled
    // with PayPal on every reel is enough.
    bool rowOfPayPal = false;
    for (int cell = 0; cell < w.rows[0]; ++cell) {
        bool all = true;
        for (int r = 0; r < w.reels; ++r) all = all && w.at(r, cell) == paypal;
        rowOfPayPal = rowOfPayPal || all;
    }
    EXPECT_TRUE(rowOfPayPal);
    EXPECT_EQ(view_.lastStops(), controller_->outcome()->stops) << "the reels land where the journal says";
    ASSERT_TRUE(winShowToEnd());
    EXPECT_EQ(collects, std::vector<std::string>{"FreePP"});
    EXPECT_EQ(prefs().getInt("free_pp"), 1);
}

TEST_F(SlotControllerFlow, PiggyBankFillsWithPaidWinsAndOpensAfterFive) {
    std::vector<std::string> toasts;
    std::optional<std::int64_t> broken;
    SpinServices services;
    services.toast = [&](const std::string& text, double) { toasts.push_back(text); };
    services.showBreakPiggy = [&](std::int64_t coins, bool, std::function<void()> closed) {
        broken = coins;
        closed();
    };
    // Built here and not through make(), which passes no features. The event must then be
    // connected by hand, or spinToResult() would never see a result.
    controller_ = std::make_unique<SlotController>(alwaysWinningMachine(2), controls_, view_, services,
                                                   MachineFeatures{.piggyBank = true}, &random_);
    controller_->start();
    controller_->endWinCalcEvent.connect([this](bool won) { lastWin_ = won; });
    // Four paid wins are one short of the five that open the bank, hence the "1 times" in the
    // toast.
    for (int i = 0; i < 4; ++i) {
        spinToResult();
        ASSERT_TRUE(winShowToEnd());
    }
    controller_->onClickPiggyBank();
    EXPECT_EQ(toasts, std::vector<std::string>{"Spin more 1 times to activate piggy bank"});
    EXPECT_TRUE(view_.callsStartingWith("piggyBankCoins").empty());
    spinToResult();
    ASSERT_TRUE(winShowToEnd());
    EXPECT_EQ(view_.callsStartingWith("piggyBankCoins"), std::vector<std::string>{"piggyBankCoins on"});
    controller_->onClickPiggyBank();
    // Each win pays 2 times 100 and a tenth of it goes into the bank: five times 20 makes 100
    // coins.
    EXPECT_EQ(broken, std::optional<std::int64_t>(5 * 200 / 10));
}

TEST_F(SlotControllerFlow, GiftBoxesTakeTurnsAndAPressSwitchesThemEarly) {
    using Phase = SpinServices::GiftBoxPhase;
    std::vector<std::pair<Currency, Phase>> phases;
    std::optional<std::int64_t> reward;
    SpinServices services;
    services.giftBoxPhase = [&](Currency box, Phase phase) { phases.emplace_back(box, phase); };
    services.showBoxReward = [&](std::int64_t coins, std::function<void()> closed) {
        reward = coins;
        closed();
    };
    controller_ = std::make_unique<SlotController>(neverWinningMachine(), controls_, view_, services,
                                                   MachineFeatures{.paypalGiftBox = true}, &random_);
    controller_->start();
    // 52.6 s take the PayPal box through its whole turn and just past the moment when the Amazon
    // box appears.
    play(31.0 + 21.0 + 0.5 + 0.1);
    EXPECT_EQ(phases, (std::vector<std::pair<Currency, Phase>>{{Currency::PayPal, Phase::Hidden},
                                                               {Currency::PayPal, Phase::Appear},
                                                               {Currency::PayPal, Phase::Open},
                                                               {Currency::PayPal, Phase::Disappear},
                                                               {Currency::Amazon, Phase::Appear}}));
    phases.clear();
    // Pressing the box pays its reward and brings on the other box at once, without waiting for
    // the rest of the countdown.
    controller_->onClickIngameGiftbox(Currency::Amazon);
    ASSERT_TRUE(reward);
    EXPECT_GE(*reward, 30'000);
    EXPECT_LT(*reward, 200'000);
    EXPECT_EQ(phases, (std::vector<std::pair<Currency, Phase>>{{Currency::PayPal, Phase::Appear}}));
    // The list still holds one entry: nothing more comes from the pressed box, and the PayPal box
    // is not due for its next phase within 30 s.
    play(30.0);
    EXPECT_EQ(phases.size(), 1u) << "the pressed box's countdown is gone";
    // Leaving stops the PayPal box's countdown too, so two more minutes add no phase.
    controller_->leave();
    play(120.0);
    EXPECT_EQ(phases.size(), 1u);
}

TEST_F(SlotControllerFlow, FlyingGiftComesEveryThirtySecondsWhileAnAdIsReady) {
    bool ready = false;
    int gifts = 0;
    SpinServices services;
    services.rewardedAdReady = [&] { return ready; };
    services.createFlyingGift = [&] { ++gifts; };
    controller_ = std::make_unique<SlotController>(neverWinningMachine(), controls_, view_, services,
                                                   MachineFeatures{.flyingGift = true}, &random_);
    controller_->start();
    // Two 30 s marks pass without an ad. They are skipped and not saved up, so the next minute
    // brings only the two gifts of its own marks, at about 90 s and 120 s.
    play(61.0);
    EXPECT_EQ(gifts, 0);
    ready = true;
    play(60.0);
    EXPECT_EQ(gifts, 2);
}

// A machine whose wild goes by a name of its own ("Torch"), one in twenty entries of every strip, so
// a spin without the booster seldom shows it.
Machine torchMachine() {
    Json doc = Json::parse(R"({
        "machineID": "test",
        "symbols": [{"name": "Torch"}, {"name": "P"}, {"name": "K"}],
        "wild_id": 0,
        "useWild": true,
        "lines": [{"number": 1, "cells": [1, 1, 1]}],
        "payTable": [{"line": [2, 2, 2], "pay": 1}]
    })");
    Json strip = Json::array();
    // Entry 7 is the Torch, id 0; the others alternate between P at even places and K at odd ones.
    for (int i = 0; i < 20; ++i) strip.push_back(i == 7 ? 0 : 1 + i % 2);
    doc["reels"] = Json::array({{{"symbOrder", strip}}, {{"symbOrder", strip}}, {{"symbOrder", strip}}});
    MachineLoad load = parseMachine(doc.dump(), "torch.json");
    // ADD_FAILURE may be used in a function that returns a value, which the fatal assertions may
    // not. An empty machine is returned after it, so a failed load is never dereferenced.
    if (!load) ADD_FAILURE() << load.error;
    return load ? std::move(*load.machine) : Machine{};
}

TEST_F(SlotControllerFlow, TheAddWildBoosterPlacesTheMachinesOwnWildOnEverySpinItCovers) {
    make(torchMachine());
    // Covers exactly the twelve spins below, so the counter must stand at 0 afterwards.
    controller_->performAddWild(12);
    for (int spin = 0; spin < 12; ++spin) {
        SCOPED_TRACE(spin);
        spinToResult();
        const Window& window = controller_->outcome()->window;
        bool wild = false;
        for (int r = 0; r < window.reels; ++r) {
            // The wild is looked for by its id 0. The booster has to go by the machine's wild_id
            // too, because no symbol here is named "Wild".
            for (int c = 0; c < window.rows[static_cast<std::size_t>(r)]; ++c) wild = wild || window.at(r, c) == 0;
        }
        EXPECT_TRUE(wild) << "a boosted spin shows a Torch";
        // The result depends on the draw, and either sequence has to be played to its end before
        // the next spin starts.
        if (*lastWin_) {
            ASSERT_TRUE(winShowToEnd());
        } else {
            ASSERT_TRUE(looseShowToEnd().has_value());
        }
    }
    EXPECT_EQ(controller_->numAddWildLeft, 0);
}

TEST_F(SlotControllerFlow, TheAddWildBoosterSpendsNoAdOnAMachineWithoutAWild) {
    const struct {
        const char* name;
        Machine machine;
        int ads;
    } cases[] = {{"with a Torch", torchMachine(), 1}, {"without a wild", neverWinningMachine(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int ads = 0;
        SpinServices services;
        // Only counts the request and calls neither callback, so no booster is granted and the
        // click itself is what gets measured.
        services.showRewardedAd = [&](std::function<void()>, std::function<void()>) { ++ads; };
        make(c.machine, services);
        controller_->onClickButtonAddWild();
        EXPECT_EQ(ads, c.ads);
        // The controller lives on until the next make(), while its service refers to this round's
        // counter; leaving ends the machine's work before that counter goes.
        controller_->leave();
    }
}

}  // namespace
}  // namespace slots::testing
