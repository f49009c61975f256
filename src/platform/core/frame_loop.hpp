#pragma once

#include "platform/core/clock.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"

namespace slots {

// One frame of game time: the game clock moves, due tasks run, then tweens move. The desktop loop
// calls step() with the frame time after polling input and HTTP and before drawing; tests call it
// (or runFor) directly and so play the very same sequence of work.
class FrameLoop {
  public:
    FrameLoop(GameClock& clock, Scheduler& scheduler, Tweens& tweens)
        : clock_(clock), scheduler_(scheduler), tweens_(tweens) {}

    // Returns the game time that passed: 0 while the clock is paused, when nothing runs at all.
    double step(double dt);

    // Steps of `frame` seconds (the last one shorter) until `seconds` have passed.
    void runFor(double seconds, double frame = 1.0 / 60.0);

    [[nodiscard]] GameClock& clock() const { return clock_; }
    [[nodiscard]] Scheduler& scheduler() const { return scheduler_; }
    [[nodiscard]] Tweens& tweens() const { return tweens_; }

  private:
    GameClock& clock_;
    Scheduler& scheduler_;
    Tweens& tweens_;
};

// The game's loop over gameClock(), scheduler() and tweens().
FrameLoop& frameLoop();

}  // namespace slots
