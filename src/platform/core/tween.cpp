/*
 * Builds descriptions of tweens without playing them. The static factories wrap a fresh node, and
 * the chained calls change that node through a shared pointer, so copies of one Tween describe the
 * same node. A step added to a sequence is copied at that moment, so later settings on the step do
 * not reach the sequence.
 */
#include "platform/core/tween.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/tween_node.hpp"

namespace slots {

namespace {

using detail::append;
using detail::callbackNode;
using detail::intervalNode;
using detail::join;
using detail::NodeKind;
using detail::place;
using detail::total;
using detail::TweenNode;
using detail::valueNode;

}  // namespace

Tween Tween::to(float from, float to, double seconds, Ease ease, std::function<void(float)> setter) {
    // Eased progress may leave the range 0 to 1 and the value follows it: from 10 to 20 with e at
    // 1.1 gives 21.
    return Tween(valueNode(seconds, ease, [from, to, setter = std::move(setter)](float e) {
        if (setter) setter(from + (to - from) * e);
    }));
}

Tween Tween::to(Vec2 from, Vec2 to, double seconds, Ease ease, std::function<void(Vec2)> setter) {
    return Tween(valueNode(seconds, ease, [from, to, setter = std::move(setter)](float e) {
        if (setter) setter(lerp(from, to, e));
    }));
}

Tween Tween::progress(double seconds, Ease ease, std::function<void(float)> step) {
    return Tween(valueNode(seconds, ease, std::move(step)));
}

Tween Tween::interval(double seconds) {
    return Tween(intervalNode(seconds));
}
Tween Tween::call(std::function<void()> fn) {
    return Tween(callbackNode(std::move(fn)));
}

Tween Tween::sequence() {
    auto n = std::make_shared<TweenNode>();
    n->kind = NodeKind::Sequence;
    return Tween(std::move(n));
}

Tween& Tween::delay(double seconds) {
    node_->delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    // Counts below 1 are all stored as -1, so 0 asks for endless play too.
    node_->loops = count < 1 ? -1 : count;
    node_->loopType = type;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    node_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::append(Tween step) {
    // The qualifier is needed because the member of the same name hides the free function.
    slots::append(*node_, std::move(step.node_));
    return *this;
}

Tween& Tween::join(Tween step) {
    slots::join(*node_, std::move(step.node_));
    return *this;
}

Tween& Tween::insert(double at, Tween step) {
    place(*node_, std::move(step.node_), at);
    return *this;
}

Tween& Tween::appendInterval(double seconds) {
    slots::append(*node_, intervalNode(seconds));
    return *this;
}

Tween& Tween::appendCallback(std::function<void()> fn) {
    slots::append(*node_, callbackNode(std::move(fn)));
    return *this;
}

Tween& Tween::insertCallback(double at, std::function<void()> fn) {
    place(*node_, callbackNode(std::move(fn)), at);
    return *this;
}

// For a sequence this includes the delays and loops of its steps.
double Tween::duration() const {
    return node_->length;
}
// A delay of 1, a length of 2 and 3 loops give 7.
double Tween::totalDuration() const {
    return total(*node_);
}

}  // namespace slots
