#pragma once

#include <functional>
#include <memory>

#include "platform/core/easing.hpp"
#include "platform/core/vec2.hpp"

namespace slots {

// Restart jumps back to the start value for every loop; Yoyo plays every second loop backwards.
enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenNode;
}  // namespace detail

// What a tween does, before it runs: a value moving from one end to the other over a time with an
// easing, a pause, a callback, or a sequence of those. Hand it to Tweens::play, or append it to a
// sequence. Rotation and opacity are floats; positions and scales are Vec2. Setters and progress
// steps are called with the eased value; progress steps get eased progress (0 at the start, 1 at
// the end, beyond them on the way for Back and Elastic).
//
// A sequence's steps keep their own delays, loops and completion callbacks; a step that loops
// forever is played once inside a sequence. In a Yoyo sequence the backward halves only move
// values: callbacks and completions of its steps fire on the forward passes.
class Tween {
  public:
    static Tween to(float from, float to, double seconds, Ease ease, std::function<void(float)> setter);
    static Tween to(Vec2 from, Vec2 to, double seconds, Ease ease, std::function<void(Vec2)> setter);
    static Tween progress(double seconds, Ease ease, std::function<void(float)> step);
    static Tween interval(double seconds);
    static Tween call(std::function<void()> fn);
    static Tween sequence();

    Tween& delay(double seconds);
    // count 1 plays once; count -1 (or any count below 1) loops until killed.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    Tween& onComplete(std::function<void()> fn);

    // Sequence building (a logged error on anything that is not a sequence).
    Tween& append(Tween step);             // after everything appended so far
    Tween& join(Tween step);               // beside the step appended last
    Tween& insert(double at, Tween step);  // at a time from the sequence's start
    Tween& appendInterval(double seconds);
    Tween& appendCallback(std::function<void()> fn);
    Tween& insertCallback(double at, std::function<void()> fn);

    // One loop, without the delay.
    [[nodiscard]] double duration() const;
    // Delay plus every loop; infinity for endless loops.
    [[nodiscard]] double totalDuration() const;

  private:
    friend class Tweens;
    friend class TweenHandle;
    explicit Tween(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
    std::shared_ptr<detail::TweenNode> node_;
};

}  // namespace slots
