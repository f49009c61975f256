/*
 * Runs frames back to back on the calling thread: a paced frame that took 5 ms sleeps about 11.7
 * ms more, a longer one than 1/60 s not at all.
 */
#include <chrono>
#include <thread>

#include "platform/core/main_loop.hpp"

namespace slots {

int runMainLoop(MainLoop loop) {
    constexpr std::chrono::duration<double> kFrame(1.0 / 60.0);
    while (true) {
        const auto start = std::chrono::steady_clock::now();
        if (!loop.frame(true)) break;
        if (loop.paced && loop.paced()) {
            const auto spent = std::chrono::steady_clock::now() - start;
            if (spent < kFrame) std::this_thread::sleep_for(kFrame - spent);
        }
    }
    return loop.finish();
}

void onSuspend(std::function<void()> /*save*/) {}

}  // namespace slots
