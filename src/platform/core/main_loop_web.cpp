#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <memory>
#include <utility>

#include "platform/core/main_loop.hpp"

namespace slots {

namespace {

std::unique_ptr<MainLoop>& loop() {
    static std::unique_ptr<MainLoop> l;
    return l;
}

std::function<void()>& suspendHandler() {
    static std::function<void()> save;
    return save;
}

// On a virtual clock, frames run until this share of a 60 Hz refresh is spent; the last one shows.
constexpr double kCatchUpSeconds = 0.012;

void end() {
    emscripten_cancel_main_loop();
    std::unique_ptr<MainLoop> done = std::move(loop());
    const int code = done->finish();
    // The page learns that the game ended (a scripted run) and with what status.
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, code);
}

// One refresh of the page. The page paces the frames, so a paced frame simply ends the call.
void tick(void*) {
    MainLoop& l = *loop();
    static bool first = true;
    if (first) {
        first = false;
        // The page measures its start-up from here: the first frame is about to be drawn.
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    }
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        const bool last = !l.runAhead || (l.paced && l.paced()) ||
                          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >=
                              kCatchUpSeconds;
        if (!l.frame(last)) {
            end();
            return;
        }
        if (last) return;
    }
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden && suspendHandler()) suspendHandler()();
    return EM_FALSE;
}

}  // namespace

int runMainLoop(MainLoop l) {
    loop() = std::make_unique<MainLoop>(std::move(l));
    // Frames come with the page's animation frames; main() returns and the program stays alive.
    emscripten_set_main_loop_arg(&tick, nullptr, 0, false);
    return 0;
}

void onSuspend(std::function<void()> save) {
    suspendHandler() = std::move(save);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &visibilityChanged);
}

}  // namespace slots

// The page calls this on "pagehide" too, which a closing tab sends without hiding first.
extern "C" EMSCRIPTEN_KEEPALIVE void slots_suspend() {
    if (slots::suspendHandler()) slots::suspendHandler()();
}
