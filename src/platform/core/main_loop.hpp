#pragma once

#include <functional>

namespace slots {

// Who drives the frames. A desktop program loops on its own thread; a browser page gets one call a
// display refresh and must return to the page in between, so the game's objects outlive main().
//
// runMainLoop calls `frame(shown)` until it returns false, then `finish`, whose result is the
// program's exit status. On the desktop it returns that status. In a browser it returns 0 at once,
// the frames follow from the page, and the status goes to the page when they end.
//
// `catchUp`: a game on a virtual clock may run several frames for one refresh of the page; those
// come with `shown` false and need not be drawn. On the desktop every frame is shown.
int runMainLoop(std::function<bool(bool shown)> frame, std::function<int()> finish, bool catchUp);

// Runs `save` when the program may be stopped without a quit: a browser tab or a phone app that
// leaves the screen. The desktop program always quits through its loop, so there it never runs.
void onSuspend(std::function<void()> save);

}  // namespace slots
