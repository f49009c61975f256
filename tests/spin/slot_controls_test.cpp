/*
 * Drives the betting panel by itself, without reels or spin states, and checks the limits it puts
 * on bets, lines, free spins and auto spins. Each test opens a SlotControls over a nine-line
 * machine, calls its methods directly and reads the result from getters or from values its events
 * carried. Listeners are connected after the panel is open, so the recorded lists hold only what
 * the test itself caused. The coin balance and the mini-game progress live outside the panel,
 * which is why tests set or clear them explicitly.
 */
#include "spin/slot_controls.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../slot/machine_flow_fixture.hpp"

namespace slots::testing {
namespace {

// A machine with `lines` pay lines, for the panel's clamping.
Machine machineWithLines(int lines) {
    Json doc = Json::parse(R"({
        "machineID": "panel",
        "symbols": [{"name": "Wild"}, {"name": "K"}],
        "reels": [{"symbOrder": [1, 1, 1]}, {"symbOrder": [1, 1, 1]}, {"symbOrder": [1, 1, 1]}],
        "lines": [],
        "payTable": [{"line": [1, 1, 1], "pay": 1}]
    })");
    for (int i = 0; i < lines; ++i)
        doc["lines"].push_back({{"number", i + 1}, {"cells", {i % 3 + 1, i % 3 + 1, i % 3 + 1}}});
    // A parse error is recorded without ending the function, because gtest's fatal assertions
    // cannot be used where a value is returned. The test then goes on with an empty machine and is
    // reported as failed.
    MachineLoad load = parseMachine(doc.dump(), "panel.json");
    if (!load) ADD_FAILURE() << load.error;
    return load ? std::move(*load.machine) : Machine{};
}

class SlotControlsTest : public MachineFlowTest {
  protected:
    void SetUp() override {
        MachineFlowTest::SetUp();
        machine_ = machineWithLines(9);
    }
    std::unique_ptr<SlotControls> openPanel(SlotControlsSettings settings = {}) {
        auto panel = std::make_unique<SlotControls>(machine_, std::move(settings));
        panel->open();
        return panel;
    }
    Machine machine_;
};

// Bets move in steps of 100 coins, so a maxLineBet of 3 means 300. The first minus (already at
// 100) and the third plus (already at 300) raise no event, which leaves four changes from six
// calls. The -10 counts steps and would go far below the minimum, so it lands on 100. Each total
// is nine times its line bet, as in 9 x 200 = 1800.
TEST_F(SlotControlsTest, LineBetLadderClampsAtBothEndsWithoutNotifying) {
    SlotControlsSettings settings;
    settings.maxLineBet = 3;
    auto panel = openPanel(settings);
    std::vector<int> lineBets;
    std::vector<std::int64_t> totals;
    panel->changeLineBetEvent.connect([&](int b) { lineBets.push_back(b); });
    panel->changeTotalBetEvent.connect([&](std::int64_t t) { totals.push_back(t); });

    panel->lineBetMinusClick();
    EXPECT_EQ(panel->lineBet(), 100);
    panel->lineBetPlusClick();
    panel->lineBetPlusClick();
    panel->lineBetPlusClick();
    EXPECT_EQ(panel->lineBet(), 300);
    panel->addLineBet(-10);
    panel->setMaxLineBet();
    EXPECT_EQ(lineBets, (std::vector<int>{200, 300, 100, 300}));
    EXPECT_EQ(totals, (std::vector<std::int64_t>{1800, 2700, 900, 2700}))
        << "nine lines are played from the start";
}

// The inner block destroys the first panel, so the 0.6 read afterwards can only come from the
// progress stored outside it. A second 0.6 would make 1.2 and is capped at 1.0. The store is
// cleared at both ends because it outlives the panels and would carry over into other tests.
TEST_F(SlotControlsTest, MiniGameProgressIsKeptForTheMachineUntilItsBoxIsPlayed) {
    SlotControls::clearStoredMiniGameProgress();
    {
        auto panel = openPanel();
        panel->increaseProgressMiniGame(0.6f);
    }
    auto again = openPanel();
    EXPECT_FLOAT_EQ(again->miniGameProgressValue(), 0.6f) << "the machine opened again goes on";
    again->increaseProgressMiniGame(0.6f);
    EXPECT_FLOAT_EQ(again->miniGameProgressValue(), 1.0f);
    again->resetProgressMiniGame();
    // Destroys the panel after its progress was set back, so the next one starts from what was
    // stored.
    again.reset();
    EXPECT_FLOAT_EQ(openPanel()->miniGameProgressValue(), 0.0f) << "a played box is not full again";
    SlotControls::clearStoredMiniGameProgress();
}

TEST_F(SlotControlsTest, SelectedLinesStayWithinTheMachinesLines) {
    auto panel = openPanel();
    struct Case {
        int asked;
        int selected;
    };
    // The last case must leave nine lines selected: the plus click below relies on starting at the
    // limit, where it raises nothing, and the two minus clicks then report 8 and 7.
    for (const Case c : {Case{0, 1}, Case{-4, 1}, Case{5, 5}, Case{9, 9}, Case{40, 9}}) {
        panel->setSelectedLinesCount(c.asked, false);
        EXPECT_EQ(panel->selectedLinesCount(), c.selected) << c.asked;
    }
    std::vector<std::pair<int, bool>> changes;
    panel->changeSelectedLinesEvent.connect([&](int n, bool burn) { changes.emplace_back(n, burn); });
    panel->linesPlusClick();
    panel->linesMinusClick();
    panel->linesMinusClick();
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{8, false}, {7, false}}))
        << "no change past the last line";
}

// Two lines at 100 coins cost 200: a balance of 199 is refused and leaves no bet to take, while
// exactly 200 is enough. Taking the accepted bet also empties it, so the same bet cannot be handed
// out twice.
TEST_F(SlotControlsTest, BetIsAcceptedOnlyWhenTheBalanceCoversIt) {
    auto panel = openPanel();
    panel->setSelectedLinesCount(2, false);
    CoinHelper::setCoins(199);
    EXPECT_FALSE(panel->applyBet());
    EXPECT_EQ(panel->takeAcceptedBet(), 0);
    CoinHelper::setCoins(200);
    EXPECT_TRUE(panel->applyBet());
    EXPECT_EQ(panel->takeAcceptedBet(), 200);
    EXPECT_EQ(panel->takeAcceptedBet(), 0) << "a bet is taken once";

    // Set before the second panel is built, so that panel opens over a mini-game machine.
    machine_.isMiniGame = true;
    auto mini = openPanel();
    EXPECT_FALSE(mini->applyBet()) << "the mini-game machine charges nothing";
}

// Using a free spin at zero is refused without an event, so the list has only 2, 1 and the 0 that
// -3 is raised to. At zero the count text is empty, not "0".
TEST_F(SlotControlsTest, FreeSpinsNeverGoBelowZero) {
    auto panel = openPanel();
    std::vector<int> changes;
    panel->changeFreeSpinsEvent.connect([&](int n) { changes.push_back(n); });
    EXPECT_FALSE(panel->applyFreeSpin());
    panel->addFreeSpins(2);
    EXPECT_TRUE(panel->applyFreeSpin());
    EXPECT_EQ(panel->freeSpinCountText(), "1");
    EXPECT_EQ(panel->freeSpinLabel(), "Free");
    panel->setFreeSpinsCount(-3);
    EXPECT_FALSE(panel->applyFreeSpin());
    EXPECT_EQ(panel->freeSpinCountText(), "");
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 0}));
}

TEST_F(SlotControlsTest, AutoSpinGroupCountsDownTheRun) {
    SlotControlsSettings settings;
    settings.defAutoSpins = 10;
    auto panel = openPanel(settings);
    panel->setAutoSpinsMode();
    EXPECT_TRUE(panel->isAutoMode());
    panel->incAutoSpinsCounter();
    EXPECT_TRUE(panel->autoGroupShown());
    EXPECT_EQ(panel->autoGroupText(), "AUTO SPIN 10");
    // The text includes the spin under way: with a run of 10, the first call shows 10 and the
    // tenth, after these nine more, shows 1. A count of 0 set later is raised to 1.
    for (int i = 0; i < 9; ++i) panel->incAutoSpinsCounter();
    EXPECT_EQ(panel->autoGroupText(), "AUTO SPIN 1");
    panel->resetAutoSpinsMode();
    EXPECT_FALSE(panel->autoGroupShown());
    panel->setAutoSpinsCount(0);
    EXPECT_EQ(panel->autoSpinCount(), 1);
}

// Nine lines at 100 make 900. One line at bet step 20 makes 20 x 100 = 2,000, which gets the
// separator.
TEST_F(SlotControlsTest, TotalBetTextIsPlainBelowTenAndGroupedAbove) {
    auto panel = openPanel();
    EXPECT_EQ(panel->totalBetText(), "900");
    panel->setSelectedLinesCount(1, false);
    panel->setLineBet(20);
    EXPECT_EQ(panel->totalBetText(), "2,000");
}

// Counting up takes time and is linear: 1.0 s of the 2 s gives 500, and 1.1 s more passes the end,
// where the text stays at 1,000. Setting 0 shows at once, with no frames played in between.
TEST_F(SlotControlsTest, WinCounterCountsUpAndJumpsDown) {
    auto panel = openPanel();
    panel->setWinCoinCount(1000);
    EXPECT_EQ(panel->winText(), "0");
    play(1.0);
    EXPECT_EQ(panel->winText(), "500") << "a count of 1,000 takes its longest time, 2 s";
    EXPECT_EQ(panel->winPlusText(), "+500");
    play(1.1);
    EXPECT_EQ(panel->winText(), "1,000");
    EXPECT_EQ(panel->infoText(), "1,000");
    panel->setWinCoinCount(0);
    EXPECT_EQ(panel->winText(), "0");
    EXPECT_EQ(panel->winPlusText(), "");
}

}  // namespace
}  // namespace slots::testing
