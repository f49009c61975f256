#include "platform/core/main_loop.hpp"

namespace slots {

int runMainLoop(std::function<bool(bool shown)> frame, std::function<int()> finish, bool /*catchUp*/) {
    while (frame(true)) {
    }
    return finish();
}

void onSuspend(std::function<void()> /*save*/) {}

}  // namespace slots
