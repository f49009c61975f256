/*
 * Checks the random generator by its draws: equal seeds repeat a sequence, bounded draws stay in
 * range and spread evenly, and a jumped copy diverges from its twin.
 */
#include "platform/core/random.hpp"

#include <gtest/gtest.h>

#include <array>

namespace slots {
namespace {

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.next();
        EXPECT_EQ(x, b.next());
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, BoundedDrawsCoverEveryValueEvenly) {
    Random r(7);
    std::array<int, 7> counts{};
    constexpr int kDraws = 70000;
    for (int i = 0; i < kDraws; ++i) ++counts[r.below(7)];
    // Each of the 7 values is expected 10000 times; 500 is over five standard deviations (about 93
    // each), so an even generator passes with room.
    for (int n : counts) EXPECT_NEAR(n, kDraws / 7, 500);
    EXPECT_EQ(r.below(1), 0u);
    EXPECT_EQ(r.range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        const int v = r.range(-3, 2);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 2);
    }
}

TEST(Random, JumpedStreamsDoNotOverlap) {
    Random a(1), b(1);
    b.jump();
    for (int i = 0; i < 1000; ++i) EXPECT_NE(a.next(), b.next());
}

}  // namespace
}  // namespace slots
