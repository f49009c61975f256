#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/easing.hpp"
#include "platform/core/owner.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/vec2.hpp"

namespace slots {

namespace detail {
struct LiveTween;
struct TweenEvent;
}  // namespace detail

// A running tween. Its setters shape it until it first advances (call them in the same expression
// that starts it). A default or finished handle accepts every call and does nothing.
class TweenHandle {
  public:
    TweenHandle() = default;

    TweenHandle& delay(double seconds);
    TweenHandle& loops(int count, LoopType type = LoopType::Restart);
    TweenHandle& onComplete(std::function<void()> fn);
    TweenHandle& id(std::string id);

    TweenHandle& append(Tween step);
    TweenHandle& join(Tween step);
    TweenHandle& insert(double at, Tween step);
    TweenHandle& appendInterval(double seconds);
    TweenHandle& appendCallback(std::function<void()> fn);
    TweenHandle& insertCallback(double at, std::function<void()> fn);

    // With complete, jumps to the end first: the end values are set and every callback still ahead,
    // the completion last, runs in order.
    void kill(bool complete = false);
    [[nodiscard]] bool active() const;
    [[nodiscard]] double elapsed() const;

  private:
    friend class Tweens;
    explicit TweenHandle(std::weak_ptr<detail::LiveTween> live) : live_(std::move(live)) {}
    std::weak_ptr<detail::LiveTween> live_;
};

// The tweening service: runs tweens and sequences bound to owners, advanced by the frame loop after
// the scheduler. Tweens started during advance begin at the next one; killed ones are removed at the
// end of the tick. A tween whose owner is gone stops without its completion.
//
// The capacity is what the game expects to run at once. Going beyond it logs a warning and runs the
// tween all the same: a dropped tween would drop a completion a flow waits for.
class Tweens {
  public:
    static constexpr std::size_t kDefaultTweenCapacity = 300;
    static constexpr std::size_t kDefaultSequenceCapacity = 100;

    explicit Tweens(std::size_t tweenCapacity = kDefaultTweenCapacity,
                    std::size_t sequenceCapacity = kDefaultSequenceCapacity);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenHandle to(const Owner& owner, float from, float to, double seconds, Ease ease,
                   std::function<void(float)> setter);
    TweenHandle to(const Owner& owner, Vec2 from, Vec2 to, double seconds, Ease ease,
                   std::function<void(Vec2)> setter);
    TweenHandle progress(const Owner& owner, double seconds, Ease ease, std::function<void(float)> step);
    // An empty sequence to fill through the handle.
    TweenHandle sequence(const Owner& owner);
    TweenHandle play(const Owner& owner, Tween tween);

    void advance(double dt);

    // Each returns how many running tweens it ended.
    int kill(std::string_view id, bool complete = false);
    int kill(const Owner& owner, bool complete = false);
    int killAll(bool complete = false);

    [[nodiscard]] bool isTweening(std::string_view id) const;
    [[nodiscard]] std::size_t runningTweens() const;
    [[nodiscard]] std::size_t runningSequences() const;

    void setCapacity(std::size_t tweens, std::size_t sequences);
    [[nodiscard]] std::size_t tweenCapacity() const { return tweenCapacity_; }
    [[nodiscard]] std::size_t sequenceCapacity() const { return sequenceCapacity_; }

  private:
    TweenHandle start(const Owner& owner, std::shared_ptr<detail::TweenNode> node);
    void checkCapacity();
    void compact();
    // Kills every live tween that matches; finished at once when complete, else dropped.
    int killMatching(const std::function<bool(const detail::LiveTween&)>& matches, bool complete);

    std::vector<std::shared_ptr<detail::LiveTween>> live_;
    std::vector<detail::TweenEvent> events_;  // reused from tick to tick
    std::size_t tweenCapacity_;
    std::size_t sequenceCapacity_;
    bool overCapacityWarned_ = false;
    bool advancing_ = false;
};

// The game's tweening service, advanced by the frame loop.
Tweens& tweens();

}  // namespace slots
