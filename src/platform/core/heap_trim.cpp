#include "platform/core/heap_trim.hpp"

#include <atomic>
#include <chrono>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace slots {

namespace {

using Clock = std::chrono::steady_clock;

// A trim walks the heap's free blocks: 0.02-0.9 ms on the machine screen's heap (median 0.34), so
// it goes only after frames that leave that much room under the p99 frame.
constexpr double kLightFrame = 0.002;
constexpr auto kEvery = std::chrono::seconds(3);
constexpr auto kAskedAfter = std::chrono::milliseconds(250);

std::atomic<bool> asked{false};
Clock::time_point lastTrim = Clock::now();

}  // namespace

void askHeapTrim() {
    asked = true;
}

bool trimHeapIfDue(double drawSeconds) {
    if (drawSeconds >= kLightFrame) return false;
    const Clock::time_point now = Clock::now();
    const auto since = now - lastTrim;
    if (since < (asked ? kAskedAfter : kEvery)) return false;
    asked = false;
    lastTrim = now;
#if defined(__GLIBC__)
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

}  // namespace slots
