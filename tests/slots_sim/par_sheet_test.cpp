/*
 * Holds the figures of a par sheet against other ways to reach them: a brute-force walk over small
 * machines, the exact return and Monte Carlo runs. A test takes a machine, computes its sheet with
 * options from quick() and compares field by field. Exact figures have to agree to rounding,
 * sampled ones within three standard errors. Setting the walk budget to zero shows what a sheet
 * still knows when the cycle is not walked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "par_render.hpp"
#include "par_sheet.hpp"
#include "slot/brute_force_walk.hpp"
#include "slot/mode_return.hpp"
#include "slot/monte_carlo.hpp"
#include "slot/slot_math.hpp"
#include "slot/slot_fixtures.hpp"

namespace slots::sim {
namespace {

// The figures of the machine file itself, as `rtp` prints them first.
PlayMode asWritten() {
    PlayMode mode;
    mode.asWritten = true;
    return mode;
}

// Seed and thread count are fixed, so the sampled checks get the same inputs on every run.
ParOptions quick(std::uint64_t spins = 400'000) {
    ParOptions o;
    o.threads = 4;
    o.seed = 20270103;
    o.monteCarloSpins = spins;
    return o;
}

// The probability of an outcome seen k times, as every walked combination weighs the same.
double share(std::uint64_t k, const CycleWalk& w) { return static_cast<double>(k) / static_cast<double>(w.walked); }

// A small machine's sheet against the game's own search on every combination.
void expectSheetEqualsBruteForce(const Machine& m) {
    const ParSheet s = parSheet(m, asWritten(), quick());
    const CycleWalk brute = testing::bruteForceWalk(m);
    const double lines = static_cast<double>(m.lines.size());
    ASSERT_TRUE(s.walked);
    EXPECT_TRUE(s.distributionExact);
    const double n = static_cast<double>(brute.walked);
    // Average coins per spin, divided by the lines because the total bet is one coin on each: 1.5
    // coins on 3 lines return 0.5.
    const double base = static_cast<double>(static_cast<long double>(brute.coins)) / n / lines;
    const double spins = static_cast<double>(static_cast<long double>(brute.spins)) / n;
    EXPECT_NEAR(s.baseReturn, base, 1e-12);
    EXPECT_NEAR(s.freeSpinsPerSpin, spins, 1e-12);
    // Free spins can win further free spins, so the return is the series base * (1 + f + f^2 +
    // ...), which is base / (1 - f) for f below 1. A base of 0.8 with 0.2 free spins per spin
    // gives 1.0.
    EXPECT_NEAR(s.rtp, base / (1.0 - spins), 1e-12);
    // Both sides divide whole counts, so they must agree to the last few bits and need no
    // tolerance.
    EXPECT_DOUBLE_EQ(s.hitFrequency, share(brute.hits, brute));
    EXPECT_DOUBLE_EQ(s.payingFrequency, share(brute.paying, brute));
    EXPECT_DOUBLE_EQ(s.triggerProbability, share(brute.triggers, brute));
    EXPECT_DOUBLE_EQ(s.maxSpinWin, static_cast<double>(brute.maxCoins) / lines);
    EXPECT_DOUBLE_EQ(s.maxSpinWinProbability, share(brute.atMax, brute));
    // The celebrations: strictly above 3, 5 and 7 total bets.
    std::uint64_t big = 0;
    std::uint64_t mega = 0;
    std::uint64_t super = 0;
    // Testing from the top down puts each win in one class only: 6 bets count as mega and not as
    // big too, and exactly 5 bets are still big.
    for (const auto& [coins, k] : brute.wins) {
        const double bets = static_cast<double>(coins) / lines;
        if (bets > 7.0) {
            super += k;
        } else if (bets > 5.0) {
            mega += k;
        } else if (bets > 3.0) {
            big += k;
        }
    }
    EXPECT_DOUBLE_EQ(s.bigWin, share(big, brute));
    EXPECT_DOUBLE_EQ(s.megaWin, share(mega, brute));
    EXPECT_DOUBLE_EQ(s.superWin, share(super, brute));
    double bands = 0.0;
    for (const auto& b : s.bands) bands += b.probability;
    EXPECT_NEAR(bands, 1.0, 1e-12) << "the bands cover every spin once";
    // The Monte Carlo beside them plays the same rules, and the paid-spin deviation from the moments
    // agrees with the one the chains show.
    EXPECT_LT(std::abs(s.mcRtp - s.rtp), 3.0 * s.mcStdError) << s.mcRtp << " vs " << s.rtp;
    EXPECT_NEAR(s.paidStdDev, s.mcPaidStdDev, 0.05 * s.paidStdDev);
}

TEST(ParSheet, SmallMachinesEqualTheGamesSearchOnEveryCombination) {
    Json plain = testing::smallMachineJson();
    expectSheetEqualsBruteForce(testing::machineFrom(plain));
    // Works on a copy, then adds pay multipliers, a free spin and expanding wilds, so the second
    // comparison covers rules that the plain machine lacks.
    Json multipliers = plain;
    multipliers["payTable"][0]["payMult"] = 2;
    multipliers["scatterPayTable"][1]["payMult"] = 3;
    multipliers["scatterPayTable"][1]["freeSpins"] = 1;
    multipliers["wildFeature"] = "expanding";
    expectSheetEqualsBruteForce(testing::machineFrom(multipliers));
}

TEST(ParSheet, RowsAddUpToTheReturnAndMatchTheCombinatorics) {
    const Machine m = testing::machineFrom(testing::smallMachineJson());
    // A thousand spins will do, because nothing sampled is checked here.
    const ParSheet s = parSheet(m, asWritten(), quick(1000));
    double coins = 0.0;
    // Line wins and scatter wins together make up the base return; coins are turned into total
    // bets by the division by lines.
    for (const auto& r : s.rows) coins += r.coinsPerSpin;
    for (const auto& r : s.scatters) coins += r.coinsPerSpin;
    EXPECT_NEAR(coins / s.lines, s.baseReturn, 1e-12);
    const ExactReturn exact = exactReturn(m);
    EXPECT_NEAR(s.rtp, exact.rtp, 1e-12);
    double features = 0.0;
    // Unlike the rows above, the feature shares add up to the whole return, with what free spins
    // bring included.
    for (const auto& f : s.features) features += f.returnShare;
    EXPECT_NEAR(features, s.rtp, 1e-12);
}

// Shipped machines without their walk (it belongs to the release benchmarks): the exact return of
// `rtp` and a simulation within three standard errors.
TEST(ParSheet, ShippedMachinesAgreeWithRtpAndSimulate) {
    for (const char* name : testing::kShippedMachines) {
        const Machine m = testing::shippedMachine(name);
        ParOptions o = quick();
        // Only lucky_spin gets time for a walk; a budget of 0 keeps the others from being walked.
        // The checks below hold either way.
        o.walkBudgetSeconds = std::string(name) == "lucky_spin" ? 60.0 : 0.0;
        const ParSheet s = parSheet(m, asWritten(), o);
        const ExactReturn exact = exactReturn(m);
        ASSERT_TRUE(exact.exact) << name;
        EXPECT_NEAR(s.rtp, exact.rtp, 1e-12) << name;
        // Takes the same spins, threads and seed as the sheet did, which is why the two returns
        // can be compared for equality.
        const SimulationStats sim = simulate(m, o.monteCarloSpins, o.threads, o.seed);
        EXPECT_DOUBLE_EQ(s.mcRtp, sim.rtp) << name << ": the sheet's Monte Carlo is simulate's";
        EXPECT_LT(std::abs(sim.rtp - s.rtp), 3.0 * sim.stdError) << name;
    }
}

TEST(ParSheet, ACycleTooLargeForTheTimeIsNotWalkedBlind) {
    Json doc = testing::smallMachineJson();
    ParOptions o = quick(200'000);
    o.walkBudgetSeconds = 0.0;
    const ParSheet exact = parSheet(testing::machineFrom(doc), asWritten(), o);
    EXPECT_FALSE(exact.walked);
    EXPECT_GT(exact.walkSeconds, 0.0) << "the estimate is given";
    EXPECT_TRUE(exact.exactReturnKnown) << "the combinatorics need no walk";
    EXPECT_FALSE(exact.distributionExact);

    // A pay multiplier takes away the combinatorial answer and the zero budget the walk, so this
    // return can only be sampled and has to carry a standard error.
    doc["payTable"][0]["payMult"] = 2;
    const Machine m = testing::machineFrom(doc);
    const ParSheet sampled = parSheet(m, asWritten(), o);
    EXPECT_FALSE(sampled.exactReturnKnown);
    EXPECT_GT(sampled.rtpStdError, 0.0);
    const CycleWalk brute = testing::bruteForceWalk(m);
    // The same series as for the small machines, worked out from the brute-force totals: coins per
    // spin, over lines, over one minus the free spins per spin.
    const double rtp = static_cast<double>(static_cast<long double>(brute.coins) / brute.walked) / m.lines.size() /
                       (1.0 - static_cast<double>(static_cast<long double>(brute.spins) / brute.walked));
    EXPECT_LT(std::abs(sampled.rtp - rtp), 3.0 * sampled.rtpStdError);
}

}  // namespace
}  // namespace slots::sim

namespace slots::sim {
namespace {

// In every mode the walk over the ways the rules set the reels, the game's exact mode return and the
// Monte Carlo of the same mode agree.
TEST(ParSheet, ModesAgreeWithTheExactModeReturn) {
    Json doc = testing::smallMachineJson();
    doc["machineID"] = "china";
    doc["symbols"].push_back({{"name", "PayPal"}});
    doc["symbols"].push_back({{"name", "Amazon"}});
    for (auto& reel : doc["reels"]) {
        // Reels and pay table name the two appended symbols by index, so 5 and 6 rest on the small
        // machine having five symbols of its own.
        reel["symbOrder"].push_back(5);
        reel["symbOrder"].push_back(6);
    }
    doc["payTable"].push_back({{"line", {5, 5, 5}}, {"pay", 2}});
    doc["payTable"].push_back({{"line", {6, 6, 6}}, {"pay", 3}});
    doc["hold"] = {{"maxHold", 2}, {"betMultiplier", {2, 3, 4, 4}}};
    const Machine m = testing::machineFrom(doc);
    struct Case {
        const char* name;
        PlayMode mode;
    };
    PlayMode cashOn;
    cashOn.cashOn = true;
    PlayMode addWild;
    addWild.addWild = true;
    addWild.lines = 2;
    PlayMode held;
    // One entry per reel: -1 leaves a reel to spin, so only the second is held, at stop 3.
    held.held = {-1, 3, -1};
    for (const Case& c : {Case{"game default", gameDefaultMode()}, Case{"cash on", cashOn}, Case{"add-wild, 2 lines", addWild},
                          Case{"hold", held}}) {
        const ParSheet s = parSheet(m, c.mode, quick());
        const ModeReturn exact = exactReturn(m, c.mode);
        ASSERT_TRUE(s.walked) << c.name;
        EXPECT_NEAR(s.rtp, exact.rtp, 1e-12) << c.name;
        EXPECT_NEAR(s.baseReturn, exact.baseReturn, 1e-12) << c.name;
        EXPECT_LT(std::abs(s.mcRtp - s.rtp), 3.0 * s.mcStdError) << c.name << ": " << s.mcRtp << " vs " << s.rtp;
        double bands = 0.0;
        for (const auto& b : s.bands) bands += b.probability;
        EXPECT_NEAR(bands, 1.0, 1e-12) << c.name;
    }
}

TEST(ParSheet, HoldTextNamesReelsFromOneAndChecksTheStops) {
    Json doc = testing::smallMachineJson();
    doc["hold"] = {{"maxHold", 2}};
    const Machine m = testing::machineFrom(doc);
    std::string problem;
    // Reels count from one and stops from zero; reel 1 is not named and stays at -1.
    EXPECT_EQ(parseHold("2:3,3:0", m, problem), (std::vector<int>{-1, 3, 0}));
    EXPECT_TRUE(problem.empty());
    // In turn: a reel the machine lacks, a stop off the reel, three holds where maxHold is 2, a
    // wrong separator, and a stray character after the stop.
    for (const char* bad : {"4:1", "2:7", "1:1,2:1,3:1", "2-3", "2:3x"}) {
        // Emptied each time, so that a message left by the previous text cannot satisfy the check.
        problem.clear();
        EXPECT_TRUE(parseHold(bad, m, problem).empty()) << bad;
        EXPECT_FALSE(problem.empty()) << bad;
    }
}

}  // namespace
}  // namespace slots::sim
