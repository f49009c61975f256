#include "slot/mode_return.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

#include "slot/arranging_rules.hpp"
#include "slot/slot_math.hpp"
#include "slot/win_evaluator.hpp"
#include "slot_fixtures.hpp"

namespace slots {
namespace {

// A small machine named "china", so the cash-row rule runs with cash on: 0 Wild, 1 Scatter, 2 P,
// 3 K, 4 Q, 5 PayPal, 6 Amazon. PayPal rows pay coins, so where the rule puts its rows matters; the
// first reel has no wild, so the booster sometimes finds nothing to place; reel 2 can be held.
Json cashMachineJson() {
    Json doc = testing::smallMachineJson();
    doc["machineID"] = "china";
    doc["symbols"].push_back(Json{{"name", "PayPal"}});
    doc["symbols"].push_back(Json{{"name", "Amazon"}});
    doc["reels"] = Json::parse(R"([{"symbOrder": [2, 5, 3, 4, 1, 2, 6, 3]},
                                    {"symbOrder": [0, 2, 5, 3, 4, 1, 2, 3, 6]},
                                    {"symbOrder": [2, 0, 3, 5, 4, 1, 3, 6, 2, 4]}])");
    doc["payTable"].push_back(Json{{"line", {5, 5, 5}}, {"pay", 7}});
    doc["payTable"].push_back(Json{{"line", {6, 6, 6}}, {"pay", 3}, {"freeSpins", 1}});
    doc["jackPots"] = Json::parse(R"([{"jpName": "Top", "jp_symbol_id": 3, "symbolsCount": 3,
                                       "startAmount": 500, "incType": "Const", "incValue": 2}])");
    doc["hold"] = Json{{"maxHold", 1}, {"betMultiplier", {2, 2, 2, 2}}};
    return doc;
}

PlayMode modeOf(bool cashOn, int lines, bool addWild, std::vector<int> held = {}) {
    PlayMode m;
    m.cashOn = cashOn;
    m.lines = lines;
    m.addWild = addWild;
    m.held = std::move(held);
    return m;
}

// The game's own search over every stop each scenario allows, weighted: an independent sum of what
// the combinatorics work out.
struct Walked {
    double rtp = 0.0;
    double jackpot = 0.0;
};

Walked walk(const Machine& machine, const PlayMode& mode) {
    const Machine played = machineAsPlayed(machine, mode);
    WinController wins(played);
    double coins = 0.0;
    double spins = 0.0;
    double jackpot = 0.0;
    for (const StopScenario& s : spinScenarios(played, mode)) {
        std::vector<std::vector<int>> choices;
        for (std::size_t r = 0; r < played.reels.size(); ++r) {
            std::vector<int> c = s.stops[r];
            if (c.empty()) {
                for (int k = 0; k < static_cast<int>(played.reels[r].symbOrder.size()); ++k) c.push_back(k);
            }
            choices.push_back(std::move(c));
        }
        double weight = s.weight;
        for (const auto& c : choices) weight /= static_cast<double>(c.size());
        std::vector<std::size_t> at(choices.size(), 0);
        while (true) {
            std::vector<int> stops;
            for (std::size_t r = 0; r < at.size(); ++r) stops.push_back(choices[r][at[r]]);
            const Window w = windowAt(played, stops);
            wins.searchWinSymbols(w);
            coins += weight * static_cast<double>(wins.winCoinsAtLineBet(1));
            spins += weight * wins.getWinSpins();
            int shown = 0;
            for (int r = 0; r < w.reels; ++r) {
                for (int c = 0; c < w.rows[r]; ++c) shown += w.at(r, c) == played.jackPots[0].jpSymbolId;
            }
            jackpot += shown == played.jackPots[0].symbolsCount ? weight : 0.0;
            std::size_t r = at.size();
            while (r > 0 && ++at[r - 1] == choices[r - 1].size()) at[--r] = 0;
            if (r == 0) break;
        }
    }
    const double stake = static_cast<double>(played.lines.size()) * mode.holdMultiplier(played);
    return {coins / stake / (1.0 - spins), jackpot};
}

// Spins played as the machine's conductor plays them: each rule takes its own random choices and
// the game's search scores the window; nothing here knows of the scenarios. Returns the mean return
// per paid spin (with its free spins) and its standard error.
std::pair<double, double> playRules(const Machine& machine, const PlayMode& mode, int paid, std::uint64_t seed) {
    const Machine played = machineAsPlayed(machine, mode);
    const std::vector<ArrangeRule> rules = arrangingRules(played, mode.arrangeContext());
    WinController wins(played);
    Random random(seed);
    const double stake = static_cast<double>(played.lines.size()) * mode.holdMultiplier(played);
    double sum = 0.0;
    double sum2 = 0.0;
    for (int i = 0; i < paid; ++i) {
        double won = 0.0;
        int pending = 0;
        int spins = 0;
        do {
            if (spins++ > 0) --pending;
            std::vector<std::optional<int>> arranged(played.reels.size());
            for (const ArrangeRule& rule : rules) {
                if (const ArrangeAction* action = rule.pick(random)) arrange(played, *action, random, arranged);
            }
            std::vector<int> stops;
            for (std::size_t r = 0; r < played.reels.size(); ++r) {
                const auto n = static_cast<std::uint32_t>(played.reels[r].symbOrder.size());
                const int drawn = static_cast<int>(random.below(n));
                const bool held = !mode.held.empty() && mode.held[r] >= 0;
                stops.push_back(held ? heldStop(played, mode, r) : arranged[r].value_or(drawn));
            }
            wins.searchWinSymbols(windowAt(played, stops));
            won += static_cast<double>(wins.winCoinsAtLineBet(1)) / stake;
            pending += wins.getWinSpins();
        } while (pending > 0);
        sum += won;
        sum2 += won * won;
    }
    const double mean = sum / paid;
    return {mean, std::sqrt(std::max(0.0, sum2 / paid - mean * mean) / paid)};
}

// Every mode the game plays: the cash rule, the lines played, the booster and the hold, worked out by
// combinatorics, summed by the game's own search over every stop, and sampled through the rules'
// own random choices.
TEST(ModeReturn, AgreesWithTheGamesSearchAndWithPlayingTheRules) {
    const Machine m = testing::machineFrom(cashMachineJson());
    const std::vector<PlayMode> modes{
        modeOf(false, 0, false),       modeOf(true, 0, false),         modeOf(true, 1, false),
        modeOf(true, 3, true),         modeOf(false, 2, true),         modeOf(true, 0, false, {-1, 4, -1}),
        modeOf(true, 1, true, {2, -1, -1}),
    };
    for (const PlayMode& mode : modes) {
        SCOPED_TRACE(mode.describe(m));
        const ModeReturn exact = exactReturn(m, mode);
        ASSERT_TRUE(exact.exact);
        const Walked walked = walk(m, mode);
        EXPECT_NEAR(exact.rtp, walked.rtp, 1e-12);
        EXPECT_NEAR(exact.jackpotChance.at(0), walked.jackpot, 1e-12);
        const auto [played, error] = playRules(m, mode, 60'000, 11);
        EXPECT_LT(std::abs(played - exact.rtp), 4.0 * error) << played << " vs " << exact.rtp;
        const SimulationStats sim = simulate(m, mode, 200'000, 2, 11);
        EXPECT_LT(std::abs(sim.rtp - exact.rtp), 4.0 * sim.stdError) << sim.rtp << " vs " << exact.rtp;
    }
    // The modes differ, or the test would show nothing.
    EXPECT_NE(exactReturn(m, modes[0]).rtp, exactReturn(m, modes[1]).rtp);
    EXPECT_NE(exactReturn(m, modes[1]).rtp, exactReturn(m, modes[2]).rtp);
}

TEST(ModeReturn, JackpotsPayTheirStartAndGrowthAtTheBetPlayed) {
    const Machine m = testing::machineFrom(cashMachineJson());
    const PlayMode mode = modeOf(false, 2, false, {-1, 4, -1});
    const ModeReturn r = exactReturn(m, mode);
    const double p = r.jackpotChance.at(0);
    ASSERT_GT(p, 0.0);
    EXPECT_DOUBLE_EQ(r.jackpotCoinsPerSpin, p * 500 + 2);
    // Two lines at line bet 100, twice the bet for the hold; free spins win jackpots too.
    EXPECT_DOUBLE_EQ(r.jackpotReturn(100), (p * 500 + 2) / (1.0 - r.freeSpinsPerSpin) / (100.0 * 2 * 2));
    EXPECT_DOUBLE_EQ(r.rtpWithJackpots(100), r.rtp + r.jackpotReturn(100));

    // A jackpot nobody can win grows but never pays.
    Json doc = cashMachineJson();
    doc["jackPots"][0]["symbolsCount"] = 9;
    EXPECT_EQ(exactReturn(testing::machineFrom(doc), mode).jackpotCoinsPerSpin, 0.0);
}

// Each hold set's best is the window and line count that return most, its average the free draw's.
TEST(ModeReturn, HoldsWalkEveryWindowTheyMayKeep) {
    Json doc = cashMachineJson();
    doc["hold"]["maxHold"] = 2;
    doc["hold"]["betMultiplier"] = {2, 3, 3, 3};
    // Two held scatters would bring free spins that never run out; one free spin from Q lines stays.
    doc["scatterPayTable"][1]["freeSpins"] = 0;
    doc["payTable"][2]["freeSpins"] = 1;
    const Machine m = testing::machineFrom(doc);
    const std::vector<HoldReturn> holds = holdReturns(m, modeOf(false, 0, false), 100);
    ASSERT_EQ(holds.size(), 6u);  // three single reels and three pairs
    const Machine played = machineAsPlayed(m, modeOf(false, 0, false));
    for (const HoldReturn& h : holds) {
        SCOPED_TRACE(h.reels.size() == 1 ? std::to_string(h.reels[0]) : "pair");
        ASSERT_TRUE(h.computed);
        EXPECT_EQ(h.multiplier, h.reels.size() == 1 ? 2 : 3);
        double best = 0.0;
        double average = 0.0;
        double windows = 0.0;
        std::vector<int> held(3, -1);
        const auto length = [&](int r) { return static_cast<int>(played.reels[static_cast<std::size_t>(r)].symbOrder.size()); };
        const int a = h.reels[0];
        const int b = h.reels.size() > 1 ? h.reels[1] : -1;
        for (int sa = 0; sa < length(a); ++sa) {
            for (int sb = 0; sb < (b >= 0 ? length(b) : 1); ++sb) {
                held[static_cast<std::size_t>(a)] = sa;
                if (b >= 0) held[static_cast<std::size_t>(b)] = sb;
                for (int n = 1; n <= 4; ++n) {
                    const ModeReturn r = exactReturn(m, modeOf(false, n, false, held));
                    best = std::max(best, r.rtpWithJackpots(100));
                    if (n == 4) average += r.rtp;
                }
                windows += 1.0;
            }
        }
        EXPECT_NEAR(h.best, best, 1e-12);
        EXPECT_NEAR(h.average, average / windows, 1e-12);
        const ModeReturn kept = exactReturn(m, h.bestMode);
        EXPECT_NEAR(kept.rtpWithJackpots(100), h.best, 1e-12) << "the best mode is the one that returns the best";
    }
}

// The table has a row for every line count of every cash state that plays differently, and its
// worst case is the highest any of them (or a hold) reaches.
TEST(ModeReturn, TheTableCoversEveryCashStateAndLineCount) {
    const Machine m = testing::machineFrom(cashMachineJson());
    const ModeTable t = modeTable(m, 100);
    ASSERT_TRUE(t.exact);
    ASSERT_EQ(t.cash.size(), 2u) << "cash on and off play differently; a first visit plays like any other";
    double worst = 0.0;
    for (const CashFamily& f : t.cash) {
        ASSERT_EQ(f.byLines.size(), m.lines.size());
        for (const ModeRow& row : f.byLines) {
            const ModeReturn r = exactReturn(m, row.mode);
            EXPECT_DOUBLE_EQ(row.figures.rtp, r.rtp) << row.mode.describe(m);
            EXPECT_DOUBLE_EQ(row.jackpotReturn, r.jackpotReturn(100));
            worst = std::max(worst, row.total());
        }
        EXPECT_TRUE(f.hasAddWild);
        for (const HoldReturn& h : f.holds) worst = std::max(worst, h.best);
    }
    EXPECT_DOUBLE_EQ(t.worst, worst);
}

// The lucky spin: a symbol drawn from the first reel lines every reel up on it half the time.
TEST(MiniGamePrize, MixesFreeDrawsAndSteeredSpins) {
    const Json doc = Json::parse(R"({
        "machineID": "mini", "isMiniGame": true,
        "symbols": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
        "reels": [{"symbOrder": [0, 1, 2], "windowSize": 1}, {"symbOrder": [1, 0], "windowSize": 1},
                  {"symbOrder": [0, 1], "windowSize": 1}],
        "lines": [{"number": 1, "cells": [1, 1, 1]}],
        "payTable": [{"line": [0, 0, 0], "pay": 10}, {"line": [1, 1, 1], "pay": 0, "showEvent": true,
                      "LineEvent": "onWinScratch"}]
    })");
    const MiniGamePrize p = miniGamePrize(testing::machineFrom(doc), 100);
    // Free: A A A on 1 of 12 draws, B B B on 1 of 12. Steered: A (a third) pays, B (a third) raises
    // the event, C is missing from two reels and leaves the spin to the draw.
    EXPECT_DOUBLE_EQ(p.freeDrawCoins, 1000.0 / 12);
    EXPECT_DOUBLE_EQ(p.steeredCoins, 1000.0 / 3 + (1000.0 / 12) / 3);
    EXPECT_DOUBLE_EQ(p.coinsPerSpin, 0.5 * p.freeDrawCoins + 0.5 * p.steeredCoins);
    EXPECT_DOUBLE_EQ(p.eventsPerSpin.at("onWinScratch"), 0.5 / 12 + 0.5 * (1.0 / 3 + (1.0 / 12) / 3));
}

// The machines the game ships return 90 to 97 % of what is bet in every mode they are played in, at
// every line count, and no choice of lines or hold gets a player above 97 %, jackpots included at the
// lowest line bet. A first visit to mysterious (its cash symbols on the strips until the free cash
// rows are given, five spins in all for a player on every line) may return less, never more.
TEST(ShippedMachines, EveryModeReturnsNinetyToNinetySevenPercent) {
    for (const char* name : testing::kShippedMachines) {
        const Machine m = testing::shippedMachine(name);
        if (m.isMiniGame) continue;
        SCOPED_TRACE(name);
        const ModeTable t = modeTable(m, 100);
        ASSERT_TRUE(t.exact);
        for (const CashFamily& f : t.cash) {
            const bool firstVisit = f.mode.firstVisit;
            for (const ModeRow& row : f.byLines) {
                SCOPED_TRACE(row.mode.describe(m));
                if (!firstVisit) {
                    EXPECT_GE(row.figures.rtp, 0.90);
                }
                EXPECT_LE(row.total(), 0.97);
            }
            for (const HoldReturn& h : f.holds) {
                EXPECT_TRUE(h.computed);
                EXPECT_LE(h.best, 0.97) << h.bestMode.describe(m);
            }
        }
        EXPECT_LE(t.worst, 0.97) << t.worstLabel;
    }
}

}  // namespace
}  // namespace slots
