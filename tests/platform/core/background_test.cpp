#include "platform/core/background.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <thread>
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

// Long work runs below the frame loop, and so do the threads it starts.
TEST(Background, WorkRunsBelowTheFrames) {
    const int frames = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    struct Seen {
        std::atomic<int> work{-100};
        std::atomic<int> helper{-100};
    };
    auto seen = std::make_shared<Seen>();  // the work may outlive a failing test
    runInBackground([seen] {
        seen->work = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
        std::thread([seen] { seen->helper = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); })
            .join();
    });
    for (int i = 0; i < 500 && seen->helper == -100; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(seen->work.load(), frames);
    EXPECT_EQ(seen->helper.load(), seen->work.load());
}
#endif

}  // namespace
}  // namespace slots
