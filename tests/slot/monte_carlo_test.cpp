#include <gtest/gtest.h>

#include "slot/monte_carlo.hpp"
#include "slot/slot_math.hpp"
#include "slot_fixtures.hpp"

namespace slots {
namespace {

// The same seed and threads play the very same spins whichever way they are scored and tallied.
TEST(MonteCarlo, EveryWayOfPlayingGivesTheSameRun) {
    for (const char* name : {"olympic", "chinese_fes"}) {
        const Machine m = testing::shippedMachine(name);
        const SimulationStats plain = simulate(m, 4000, 2, 31);
        MonteCarloOptions options{4000, 2, 31, {}, {}, false, false, false};
        const MonteCarloRun fast = runMonteCarlo(m, options);
        options.reference = true;
        options.singleSpins = true;
        const MonteCarloRun game = runMonteCarlo(m, options);
        for (const MonteCarloRun* run : {&fast, &game}) {
            EXPECT_TRUE(run->complete);
            EXPECT_EQ(run->paidSpins, 4000u);
            EXPECT_EQ(run->totalSpins, plain.totalSpins) << name;
            EXPECT_EQ(run->histogram, plain.histogram) << name;
        }
        EXPECT_TRUE(fast.chainCoins == game.chainCoins) << name;
        EXPECT_EQ(game.single.walked, game.totalSpins) << "every spin, paid or free, is tallied once";
        EXPECT_TRUE(game.single.coins == game.chainCoins);
        EXPECT_EQ(game.single.hits, game.hits);
    }
}

// Threads take the paid spins a chunk at a time as they come free; a run of more than two chunks
// (the last one partial) plays the same spins on one thread as on three.
TEST(MonteCarlo, ASeedPlaysTheSameSpinsOnAnyNumberOfThreads) {
    const Machine m = testing::shippedMachine("mysterious");
    MonteCarloOptions options{600'000, 1, 17, {}, {}, false, false, false};
    const MonteCarloRun one = runMonteCarlo(m, options);
    options.threads = 3;
    const MonteCarloRun three = runMonteCarlo(m, options);
    EXPECT_TRUE(three.complete);
    EXPECT_EQ(three.paidSpins, 600'000u);
    EXPECT_EQ(three.totalSpins, one.totalSpins);
    EXPECT_EQ(three.hits, one.hits);
    EXPECT_TRUE(three.chainCoins == one.chainCoins);
    EXPECT_TRUE(three.chainCoins2 == one.chainCoins2);
    EXPECT_EQ(three.histogram, one.histogram);
}

TEST(MonteCarlo, StopsAtItsDeadlineAndSaysSo) {
    const Machine m = testing::shippedMachine("mysterious");
    MonteCarloOptions options{1'000'000'000, 2, 5, std::chrono::steady_clock::now(), {}, false, false, false};
    const MonteCarloRun run = runMonteCarlo(m, options);
    EXPECT_FALSE(run.complete);
    EXPECT_LT(run.paidSpins, 1'000'000'000u);
    EXPECT_GT(run.paidSpins, 0u);
}

}  // namespace
}  // namespace slots
