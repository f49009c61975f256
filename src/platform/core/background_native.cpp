#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "platform/core/background.hpp"

namespace slots {

void runInBackground(std::function<void()> work) {
    std::thread(std::move(work)).detach();
}

int backgroundThreads() {
    // One core is left to the frame loop, of the cores the game may run on: a game held to a few
    // of the machine's cores (a container, a CPU set) that started a thread for each of them all
    // would leave its frames waiting for a turn.
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
    return std::max(1, cores - 1);
}

}  // namespace slots
