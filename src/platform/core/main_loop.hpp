#pragma once

#include <functional>

namespace slots {

// Who drives the frames. A desktop program loops on its own thread; a browser page gets one call a
// display refresh and must return to the page in between, so the game's objects outlive main().
struct MainLoop {
    // One frame; false ends the loop. `shown` is false for a frame run ahead of the display, which
    // need not be drawn.
    std::function<bool(bool shown)> frame;
    // Runs after the last frame; its result is the program's exit status.
    std::function<int()> finish;
    // Whether the next frame must take a real frame's time (1/60 s): asked after every frame.
    std::function<bool()> paced;
    // A game on a virtual clock may run several frames for one refresh of the page while it is not
    // paced; on the desktop frames simply follow each other.
    bool runAhead = false;
};

// On the desktop: runs the frames until one returns false, then `finish`, and returns its status.
// In a browser: returns 0 at once; the frames follow from the page, and the status goes to the page
// (Module.onGameEnd) when they end.
int runMainLoop(MainLoop loop);

// Runs `save` when the program may be stopped without a quit: a browser tab or a phone app that
// leaves the screen. The desktop program always quits through its loop, so there it never runs.
void onSuspend(std::function<void()> save);

}  // namespace slots
