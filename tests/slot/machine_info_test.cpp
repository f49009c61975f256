#include "slot/machine_info.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/paths.hpp"
#include "slot/arranging_rules.hpp"
#include "slot/machine_loader.hpp"
#include "slot/mode_return.hpp"
#include "slot/slot_math.hpp"
#include "slot/win_evaluator.hpp"
#include "slot/window.hpp"
#include "support/temp_dir.hpp"

namespace slots {
namespace {

std::vector<Machine> gameMachines() { return loadMachines(paths::assetsDir() / "machines"); }

// A window in which line 0 shows `count` of `symbol` from its first reel on and every other cell a
// symbol that pays nothing with it, so the machine's own evaluation pays exactly that one row.
Window lineWindow(const Machine& machine, int symbol, int count) {
    int filler = -1;
    for (int id = 0; id < static_cast<int>(machine.slotIcons.size()); ++id) {
        if (id != symbol && id != machine.wildId && id != machine.scatterId) {
            bool jackpot = false;
            for (const auto& jp : machine.jackPots) jackpot |= jp.jpSymbolId == id;
            if (!jackpot) {
                filler = id;
                break;
            }
        }
    }
    Window w;
    w.reels = machine.reelsCount();
    for (int r = 0; r < w.reels; ++r) {
        w.rows[r] = machine.reels[r].windowSize;
        for (int c = 0; c < w.rows[r]; ++c) w.at(r, c) = filler;
    }
    const auto& cells = machine.lines.front().cells;
    for (int r = 0; r < count && r < static_cast<int>(cells.size()); ++r) w.at(r, cells[r]) = symbol;
    return w;
}

TEST(MachineInfo, ShownPaysEqualWhatTheMachinePaysAtTheBet) {
    const auto machines = gameMachines();
    ASSERT_FALSE(machines.empty());
    for (const Machine& machine : machines) {
        for (const std::int64_t lineBet : {1, 250, 10'000}) {
            const MachineInfo info = describeMachine(machine, lineBet);
            ASSERT_FALSE(info.symbols.empty()) << machine.machineID;
            for (const SymbolPays& symbol : info.symbols) {
                for (const auto& pay : symbol.pays) {
                    WinController controller(machine);
                    controller.setSelectedLinesCount(1);
                    controller.searchWinSymbols(lineWindow(machine, symbol.symbolId, pay.count));
                    const std::int64_t paid = static_cast<std::int64_t>(controller.getWinCoins()) *
                                              controller.getPayMultiplier() *
                                              (machine.useLineBetMultiplier ? lineBet : 1);
                    EXPECT_EQ(pay.coins, paid) << machine.machineID << " " << symbol.name << " x" << pay.count;
                    EXPECT_EQ(pay.freeSpins, controller.getWinSpins()) << machine.machineID << " " << symbol.name;
                }
            }
        }
    }
}

TEST(MachineInfo, FiguresAreTheExactComputationAndAreCachedForTheSameDataOnly) {
    const testing::TempDir dir;
    // A fresh data directory keeps figures from earlier runs out of the first lookup.
    paths::setDataDir(dir.path());
    auto machines = gameMachines();
    auto it = std::find_if(machines.begin(), machines.end(), [](const Machine& m) { return m.isMiniGame; });
    ASSERT_NE(it, machines.end());
    // A reference, so the strip edit below changes this machine while its machineID stays the
    // same.
    Machine& mini = *it;

    EXPECT_FALSE(cachedReturnFigures(mini).has_value());
    const ReturnFigures figures = computeReturnFigures(mini, 2);
    const ExactReturn exact = exactReturn(mini);
    const CycleStats cycle = fullCycle(mini, 2);
    EXPECT_DOUBLE_EQ(figures.rtp, exact.exact ? exact.rtp : cycle.rtp);
    EXPECT_DOUBLE_EQ(figures.hitFrequency, cycle.hitFrequency);

    // Nothing stores the figures explicitly: computing them has to fill the cache.
    const auto cached = cachedReturnFigures(mini);
    ASSERT_TRUE(cached.has_value());
    EXPECT_DOUBLE_EQ(cached->rtp, figures.rtp);

    // Other strips, other figures: the cache no longer answers.
    mini.reels[0].symbOrder.push_back(mini.reels[0].symbOrder.front());
    EXPECT_FALSE(cachedReturnFigures(mini).has_value());
}

// The info screen shows the return of the machine as the game plays it: china with its cash
// symbols on the strips plays its festival rule; without them, the cash-off strips.
TEST(MachineInfo, TheReturnShownIsTheReturnPlayed) {
    const testing::TempDir dir;
    auto machines = gameMachines();
    auto it = std::find_if(machines.begin(), machines.end(), [](const Machine& m) { return m.machineID == "china"; });
    ASSERT_NE(it, machines.end());
    Machine china = *it;
    PlayMode on;
    on.cashOn = true;
    const double played = exactReturn(china, on).rtp;
    ASSERT_GT(std::abs(played - exactReturn(china).rtp), 0.01) << "the rule must matter for the check to mean anything";
    EXPECT_DOUBLE_EQ(computeReturnFigures(china, 2, dir.path()).rtp, played);

    removeCashSymbols(china);
    EXPECT_DOUBLE_EQ(computeReturnFigures(china, 2, dir.path()).rtp, exactReturn(china, PlayMode{}).rtp);
}

// The cache file lies in the player's folder and may be edited or cut short: anything but figures
// written for this machine's data reads as no cache (and is computed again), never as a crash.
TEST(MachineInfo, ACacheFileThatIsNotOursIsNoCache) {
    const std::string good = R"({"fingerprint": "ab12", "rtp": 0.96, "hit_frequency": 0.31, "std_dev": 4.2})";
    const auto figures = readReturnFigures(good, "ab12");
    ASSERT_TRUE(figures.has_value());
    EXPECT_DOUBLE_EQ(figures->rtp, 0.96);
    for (const char* text : {R"({"fingerprint": 7, "rtp": 0.96, "hit_frequency": 0.31, "std_dev": 4.2})",
                             R"({"fingerprint": "ffff", "rtp": 0.96, "hit_frequency": 0.31, "std_dev": 4.2})",
                             R"({"fingerprint": "ab12", "rtp": "lots", "hit_frequency": 0.31, "std_dev": 4.2})",
                             R"({"fingerprint": "ab12", "rtp": -1, "hit_frequency": 0.31, "std_dev": 4.2})",
                             R"({"fingerprint": "ab12", "rtp": 0.96, "hit_frequency": 3, "std_dev": 4.2})",
                             R"({"fingerprint": "ab12", "rtp": 0.96, "hit_frequency": 0.31})",
                             R"({"fingerprint": "ab12", "rtp": 1e999, "hit_frequency": 0.31, "std_dev": 4.2})",
                             R"([1, 2])", R"({"fingerprint": "ab12", "rtp": 0.9)", ""}) {
        EXPECT_FALSE(readReturnFigures(text, "ab12").has_value()) << text;
    }
}

}  // namespace
}  // namespace slots
