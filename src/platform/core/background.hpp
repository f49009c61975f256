#pragma once

#include <functional>

namespace slots {

// Work too long for a frame (the exact return figures of a machine). On the desktop it runs on a
// thread of its own; a program without threads (a browser page that is not cross-origin isolated)
// runs it on the main thread in a coming frame. Either way `work` owns what it reads and writes
// and publishes its result itself.
void runInBackground(std::function<void()> work);

// How many threads such work may spread over: at least 1, and exactly 1 where there are no threads.
[[nodiscard]] int backgroundThreads();

}  // namespace slots
