#include <emscripten.h>

#include <memory>

#include "platform/core/background.hpp"

namespace slots {

namespace {
void runQueued(void* job) {
    std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(job));
    (*work)();
}
}  // namespace

void runInBackground(std::function<void()> work) {
    // After the current frame, so the popup that asked shows before the work holds the page.
    emscripten_async_call(&runQueued, new std::function<void()>(std::move(work)), 0);
}

int backgroundThreads() { return 1; }

}  // namespace slots
