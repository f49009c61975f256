#include "platform/core/frame_loop.hpp"

namespace slots {

double FrameLoop::step(double dt) {
    const double applied = clock_.advance(dt);
    if (clock_.paused()) return 0.0;
    scheduler_.advance(applied);
    tweens_.advance(applied);
    return applied;
}

void FrameLoop::runFor(double seconds, double frame) {
    if (!(frame > 0.0)) frame = seconds;
    // The tolerance keeps summing rounding from adding a sliver of a frame at the end.
    double left = seconds;
    while (left > 1e-9) {
        const double dt = left < frame ? left : frame;
        step(dt);
        left -= dt;
    }
}

FrameLoop& frameLoop() {
    static FrameLoop loop(gameClock(), scheduler(), tweens());
    return loop;
}

}  // namespace slots
