#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/easing.hpp"
#include "platform/core/owner.hpp"
#include "platform/core/tween.hpp"

// What a tween is made of, shared by the tween descriptions and the tween runner: a tree of timed
// steps, and the sweeps that set its values and gather its callbacks over a window of time.
namespace slots::detail {

enum class NodeKind : std::uint8_t { Value, Interval, Callback, Sequence };

struct TweenNode;

struct Child {
    double start = 0.0;
    std::shared_ptr<TweenNode> node;
};

struct TweenNode {
    NodeKind kind = NodeKind::Interval;
    double length = 0.0;  // one loop; for a sequence, the end of its last step
    Ease ease = Ease::Linear;
    std::function<void(float)> apply;  // gets eased progress
    std::function<void()> callback;
    double delay = 0.0;
    int loops = 1;  // below 1: endless
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;
    std::vector<Child> children;
    double lastStart = 0.0;    // where join() places a step
    bool innerEvents = false;  // some step inside has a callback or a completion
};

struct TweenEvent {
    double time = 0.0;
    const std::function<void()>* fn = nullptr;
};

struct LiveTween {
    std::shared_ptr<TweenNode> root;
    OwnerRef owner;
    std::string id;
    double elapsed = 0.0;
    bool begun = false;
    bool dead = false;
    bool busy = false;
    bool finishPending = false;
};

inline constexpr double kBeforeStart = -1.0;  // any time before 0: a window from here includes the start

double total(const TweenNode& n);
// A copy of the node's own settings, so that what was appended or played no longer changes with the
// description it came from. Steps below were copied when they were appended.
std::shared_ptr<TweenNode> clone(const std::shared_ptr<TweenNode>& node);
bool place(TweenNode& seq, std::shared_ptr<TweenNode> step, double at);
void append(TweenNode& seq, std::shared_ptr<TweenNode> step);
void join(TweenNode& seq, std::shared_ptr<TweenNode> step);
std::shared_ptr<TweenNode> valueNode(double seconds, Ease ease, std::function<void(float)> apply);
std::shared_ptr<TweenNode> intervalNode(double seconds);
std::shared_ptr<TweenNode> callbackNode(std::function<void()> fn);
// Sets every value the window from -> to passes through, ending with the values at `to`. Steps whose
// time the window does not touch are left alone, so a finished step no longer writes its property.
void apply(const TweenNode& n, double from, double to);
// Every callback and completion with a local time in (lo, hi], at base + its time.
void collect(const TweenNode& n, double lo, double hi, double base, std::vector<TweenEvent>& out);

}  // namespace slots::detail
