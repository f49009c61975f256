/*
 * Checks the return figures of a machine by computing them in independent ways. The closed
 * calculation is held against a walk over the full cycle of stops, the walk against a machine
 * small enough to work out by hand, and the random simulation against the closed calculation. The
 * last tests hold the simulation to itself: the same seed must give the same spins with either
 * search and on a repeated run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "slot/slot_math.hpp"
#include "slot_fixtures.hpp"

namespace slots {
namespace {

// The combinatorial figure must be the walk's figure on every machine, wild features included.
TEST(SlotMath, ExactReturnMatchesTheFullCycleWalk) {
    std::vector<Machine> machines;
    machines.push_back(testing::machineFrom(testing::smallMachineJson()));
    Json expanding = testing::smallMachineJson();
    expanding["wildFeature"] = "expanding";
    machines.push_back(testing::machineFrom(expanding));
    Json shortLines = testing::smallMachineJson();
    // This line covers two of the three reels, and its number leaves a gap after 4.
    shortLines["lines"].push_back(Json{{"number", 9}, {"cells", {1, 3}}});
    machines.push_back(testing::machineFrom(shortLines));
    machines.push_back(testing::shippedMachine("lucky_spin"));
    for (const Machine& m : machines) {
        const ExactReturn exact = exactReturn(m);
        ASSERT_TRUE(exact.exact);
        const CycleStats cycle = fullCycle(m, 3);
        EXPECT_NEAR(exact.rtp, cycle.rtp, 1e-12) << m.machineID;
        EXPECT_NEAR(exact.freeSpinsPerSpin, cycle.freeSpinsPerSpin, 1e-12);
        // Two figures of zero would also agree, so the walk must have found wins.
        EXPECT_GT(cycle.hitFrequency, 0.0);
    }
}

TEST(SlotMath, WalkCountsHitsAndTheLargestWinOfAKnownMachine) {
    // One reel of four stops on a single-cell window: symbol P pays 4 on one stop, nothing on the others.
    const Json doc = Json::parse(R"({
        "machineID": "tiny", "symbols": [{"name": "P"}, {"name": "K"}],
        "reels": [{"symbOrder": [0, 1, 1, 1], "windowSize": 1}],
        "lines": [{"number": 1, "cells": [1]}, {"number": 2, "cells": [1]}],
        "payTable": [{"line": [0], "pay": 4, "freeSpins": 1}]
    })");
    const Machine m = testing::machineFrom(doc);
    const CycleStats c = fullCycle(m, 1);
    EXPECT_EQ(c.combinations, 4u);
    EXPECT_DOUBLE_EQ(c.hitFrequency, 0.25);
    EXPECT_DOUBLE_EQ(c.baseReturn, 1.0);        // (8 coins on 2 lines) / 4 stops / 2 lines
    EXPECT_DOUBLE_EQ(c.freeSpinsPerSpin, 0.5);  // two lines award one free spin each, a quarter of the time
    // A spin returns 1.0 and awards half a free spin, which returns and awards in the same way:
    // 1.0 / (1 - 0.5) = 2.0.
    EXPECT_DOUBLE_EQ(c.rtp, 2.0);
    EXPECT_DOUBLE_EQ(c.maxWin, 4.0);
    // The four stops return 4, 0, 0 and 0 times the bet: mean 1, mean square 16 / 4 = 4, variance
    // 4 - 1 = 3.
    EXPECT_DOUBLE_EQ(c.stdDev, std::sqrt(3.0));
}

TEST(SlotMath, MultipliersLeaveTheCombinatoricsToTheWalk) {
    Json doc = testing::smallMachineJson();
    // A multiplier applies to the whole win, so what one line is worth depends on the other wins
    // of the spin, and the return is no longer a sum over separate lines.
    doc["payTable"][0]["payMult"] = 2;
    EXPECT_FALSE(exactReturn(testing::machineFrom(doc)).exact);
}

TEST(SlotMath, SimulationAgreesWithTheExactReturnWithinThreeStandardErrors) {
    for (const char* name : {"mysterious", "olympic"}) {
        const Machine m = testing::shippedMachine(name);
        const ExactReturn exact = exactReturn(m);
        const SimulationStats sim = simulate(m, 2'000'000, 4, 20261223);
        // The seed is fixed, so the outcome repeats; with a new seed each time even a correct
        // simulation would miss three standard errors now and then.
        EXPECT_LT(std::abs(sim.rtp - exact.rtp), 3.0 * sim.stdError) << name << " " << sim.rtp << " vs " << exact.rtp;
        EXPECT_GT(sim.totalSpins, sim.paidSpins) << "free spins were played";
        std::uint64_t binned = 0;
        for (auto n : sim.histogram) binned += n;
        // Each paid spin fills one bin; the free spins it won add no entries of their own.
        EXPECT_EQ(binned, sim.paidSpins);
    }
}

// The compiled search and the game's own search play the very same spins for the same seed.
TEST(SlotMath, ReferenceSimulationGivesTheSameResults) {
    for (const char* name : {"olympic", "chinese_fes"}) {
        const Machine m = testing::shippedMachine(name);
        const SimulationStats fast = simulate(m, 3000, 2, 31);
        const SimulationStats plain = simulate(m, 3000, 2, 31, {}, true);
        EXPECT_EQ(fast.rtp, plain.rtp) << name;
        EXPECT_EQ(fast.totalSpins, plain.totalSpins) << name;
        EXPECT_EQ(fast.histogram, plain.histogram) << name;
        EXPECT_EQ(fast.hitFrequency, plain.hitFrequency) << name;
    }
}

TEST(SlotMath, SameSeedAndThreadsRepeatTheRun) {
    const Machine m = testing::shippedMachine("lucky_spin");
    const SimulationStats a = simulate(m, 100'000, 3, 77);
    const SimulationStats b = simulate(m, 100'000, 3, 77);
    EXPECT_EQ(a.rtp, b.rtp);
    EXPECT_EQ(a.histogram, b.histogram);
}

}  // namespace
}  // namespace slots
