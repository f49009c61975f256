#include "platform/core/background.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace slots {
namespace {

#if defined(__linux__)
// Held to a few cores, the game spreads long work over those, less the frame loop's, and never
// over every core of the machine.
TEST(Background, ThreadsFollowTheCoresTheGameMayRunOn) {
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE && cores.size() < 3; ++c) {
        if (CPU_ISSET(c, &before)) cores.push_back(c);
    }
    for (std::size_t n = 1; n <= cores.size(); ++n) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t i = 0; i < n; ++i) CPU_SET(cores[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(backgroundThreads(), std::max(1, static_cast<int>(n) - 1)) << n << " cores";
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}
#endif

}  // namespace
}  // namespace slots
