#include <algorithm>
#include <thread>

#include "platform/core/background.hpp"

namespace slots {

void runInBackground(std::function<void()> work) {
    std::thread(std::move(work)).detach();
}

int backgroundThreads() {
    // One core is left to the frame loop.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

}  // namespace slots
