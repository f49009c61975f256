#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/core/background.hpp"

namespace slots {

void runInBackground(std::function<void()> work) {
    std::thread([work = std::move(work)] {
#if defined(__linux__)
        // Below the frame loop: where the cores are all busy, a turn goes to the frames first.
        // The threads the work starts inherit it.
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
        work();
    }).detach();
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
