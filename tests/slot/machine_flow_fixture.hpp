#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/store/memory_preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "slot/jackpot.hpp"
#include "slot/machine_controls.hpp"
#include "slot/machine_loader.hpp"
#include "slot/slot_statistic.hpp"

namespace slots::testing {

// A 3 × 3 machine whose every cell shows "K", so each spin is known in advance: the one line pays
// `pay`, and the row may also win free spins and a jackpot over all nine cells.
inline Machine alwaysWinningMachine(int pay, int freeSpins = 0, long jackpotStart = -1,
                                    bool lineBetMultiplier = true) {
    Json doc = Json::parse(R"({
        "machineID": "test",
        "symbols": [{"name": "Wild"}, {"name": "P"}, {"name": "K"}],
        "reels": [{"symbOrder": [2, 2, 2, 2]}, {"symbOrder": [2, 2, 2, 2]}, {"symbOrder": [2, 2, 2, 2]}],
        "lines": [{"number": 1, "cells": [1, 1, 1]}],
        "payTable": [{"line": [2, 2, 2], "pay": 1}]
    })");
    doc["payTable"][0]["pay"] = pay;
    doc["useLineBetMultiplier"] = lineBetMultiplier;
    if (jackpotStart >= 0) {
        doc["jackPots"] = Json::array({{{"jpName", "Grand"},
                                        {"jp_symbol_id", 2},
                                        {"symbolsCount", 9},
                                        {"startAmount", jackpotStart},
                                        {"incValue", 0}}});
    }
    MachineLoad load = parseMachine(doc.dump(), "always_winning.json");
    if (!load) ADD_FAILURE() << load.error;
    if (!load) return Machine{};
    // Free spins on every spin would never run out, so the loader refuses them in a file; the flows
    // that follow one series of them get the row after loading.
    load.machine->payTable[0].freeSpins = freeSpins;
    for (PayLine& row : load.machine->payTableFull) row.freeSpins = freeSpins;
    return std::move(*load.machine);
}

// The same machine with three different symbols side by side: no spin ever wins.
inline Machine neverWinningMachine() {
    MachineLoad load = parseMachine(R"({
        "machineID": "test",
        "symbols": [{"name": "Wild"}, {"name": "P"}, {"name": "K"}, {"name": "Q"}],
        "reels": [{"symbOrder": [1, 1, 1, 1]}, {"symbOrder": [2, 2, 2, 2]}, {"symbOrder": [3, 3, 3, 3]}],
        "lines": [{"number": 1, "cells": [1, 1, 1]}],
        "payTable": [{"line": [2, 2, 2], "pay": 1}]
    })",
                                    "never_winning.json");
    if (!load) ADD_FAILURE() << load.error;
    return load ? std::move(*load.machine) : Machine{};
}

// The control panel reduced to its numbers.
class FakeControls final : public MachineControls {
  public:
    int bet = 100;
    int lines = 1;
    bool autoMode = false;
    int autoCounter = 0;
    int autoCount = 1;
    int freeSpinsLeft = 0;
    bool autoPlayFree = true;
    std::int64_t acceptedBet = 0;
    std::vector<std::int64_t> winCounts;
    float progress = 0.0f;
    std::vector<JackPot*> jackpots;

    // What the spin states do before a paid spin.
    void acceptBet() { acceptedBet = totalBet(); }

    [[nodiscard]] int lineBet() const override { return bet; }
    [[nodiscard]] int selectedLinesCount() const override { return lines; }
    [[nodiscard]] std::int64_t totalBet() const override {
        return static_cast<std::int64_t>(bet) * lines;
    }
    [[nodiscard]] bool isAutoMode() const override { return autoMode; }
    [[nodiscard]] int autoSpinsCounter() const override { return autoCounter; }
    [[nodiscard]] int autoSpinCount() const override { return autoCount; }
    void incAutoSpinsCounter() override { ++autoCounter; }
    void resetAutoSpinsMode() override { autoMode = false; }
    [[nodiscard]] bool hasFreeSpin() const override { return freeSpinsLeft > 0; }
    [[nodiscard]] int freeSpins() const override { return freeSpinsLeft; }
    [[nodiscard]] bool autoPlayFreeSpins() const override { return autoPlayFree; }
    void addFreeSpins(int count) override { freeSpinsLeft += count; }
    [[nodiscard]] std::int64_t takeAcceptedBet() override { return std::exchange(acceptedBet, 0); }
    void setWinCoinCount(std::int64_t amount) override { winCounts.push_back(amount); }
    void showFxWinCoin() override {}
    void setAddWildCount(int) override {}
    void increaseProgressMiniGame(float percent) override { progress = std::min(1.0f, progress + percent); }
    [[nodiscard]] float miniGameProgressValue() const override { return progress; }
    void resetProgressMiniGame() override { progress = 0.0f; }
    [[nodiscard]] std::vector<JackPot*> jackPots() const override { return jackpots; }
    [[nodiscard]] std::vector<bool> heldReels() const override { return {}; }
};

// Fresh stores, clock, balance and experience for every test.
class MachineFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        CoinHelper::initCoins();
        LevelHelper::initLevel();
        SlotStatistic::clear();
    }
    void TearDown() override { scheduler().clear(); }

    static constexpr double kFrame = 1.0 / 60.0;

    // Frames of the frame loop in `seconds` of game time, rounded up.
    [[nodiscard]] static int framesIn(double seconds) {
        return static_cast<int>(std::ceil(seconds / kFrame - 1e-9));
    }

    // Runs the frame loop for `seconds` of game time in 1/60 s frames.
    static void play(double seconds) {
        for (int i = framesIn(seconds); i > 0; --i) scheduler().advance(kFrame);
    }
};

}  // namespace slots::testing
