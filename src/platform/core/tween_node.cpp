/*
 * Holds the tree of timed steps and works out what a stretch of time does to it. place copies
 * steps into a sequence and refreshes its length and event flag, which the sweeps rely on. apply
 * writes values, while collect lists callbacks without calling them. Both descend by shifting the
 * window into each child's local time, where 0 is the child's start, before its delay.
 */
#include "platform/core/tween_node.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.hpp"

namespace slots::detail {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A node of no length does not count as endless whatever its loop count, so its total is just its
// delay.
bool endless(const TweenNode& n) {
    return n.loops < 1 && n.length > 0.0;
}

}  // namespace

double total(const TweenNode& n) {
    if (endless(n)) return kInfinity;
    if (n.length <= 0.0) return n.delay;
    return n.delay + n.length * std::max(1, n.loops);
}

namespace {

bool hasEvents(const TweenNode& n) {
    return n.kind == NodeKind::Callback || n.onComplete || n.innerEvents;
}

// A step placed at 1 with delay 0.5, length 2 and 2 loops ends at 5.5, and the latest such end
// becomes the length.
void recompute(TweenNode& seq) {
    seq.length = 0.0;
    seq.innerEvents = false;
    for (const Child& c : seq.children) {
        seq.length = std::max(seq.length, c.start + total(*c.node));
        seq.innerEvents = seq.innerEvents || hasEvents(*c.node);
    }
}

}  // namespace

// The child list is copied but the child nodes stay shared; null gives an empty interval.
std::shared_ptr<TweenNode> clone(const std::shared_ptr<TweenNode>& node) {
    if (!node) return std::make_shared<TweenNode>();
    return std::make_shared<TweenNode>(*node);
}

bool place(TweenNode& seq, std::shared_ptr<TweenNode> step, double at) {
    if (seq.kind != NodeKind::Sequence) {
        log::error("tweens: steps can only be added to a sequence");
        return false;
    }
    step = clone(step);
    // Limited before recompute, since an infinite total would make the sequence's length infinite
    // and leave append no finite place for the next step.
    if (step->loops < 1 && step->length > 0.0) {
        log::warn("tweens: an endless loop inside a sequence plays once");
        step->loops = 1;
    }
    at = std::max(0.0, at);
    seq.children.push_back({at, std::move(step)});
    seq.lastStart = at;
    recompute(seq);
    return true;
}

void append(TweenNode& seq, std::shared_ptr<TweenNode> step) {
    place(seq, std::move(step), seq.length);
}
// lastStart is set by each successful place, so after an insert at 3 a joined step also starts at
// 3.
void join(TweenNode& seq, std::shared_ptr<TweenNode> step) {
    place(seq, std::move(step), seq.lastStart);
}

std::shared_ptr<TweenNode> valueNode(double seconds, Ease ease, std::function<void(float)> apply) {
    auto n = std::make_shared<TweenNode>();
    n->kind = NodeKind::Value;
    n->length = std::max(0.0, seconds);
    n->ease = ease;
    n->apply = std::move(apply);
    return n;
}

std::shared_ptr<TweenNode> intervalNode(double seconds) {
    auto n = std::make_shared<TweenNode>();
    n->kind = NodeKind::Interval;
    n->length = std::max(0.0, seconds);
    return n;
}

std::shared_ptr<TweenNode> callbackNode(std::function<void()> fn) {
    auto n = std::make_shared<TweenNode>();
    n->kind = NodeKind::Callback;
    n->callback = std::move(fn);
    return n;
}

namespace {

// Which loop a local time falls in and how far into it (0..length), before mirroring for yoyo.
struct LoopPos {
    double loop = 0.0;
    double at = 0.0;
};

LoopPos loopPos(const TweenNode& n, double t) {
    const double d = n.length;
    if (d <= 0.0) return {0.0, 0.0};
    const double a = std::max(0.0, t - n.delay);
    double k = std::floor(a / d);
    // A time on a loop boundary opens the next loop, except at the end of the last one. With delay
    // 1, length 2 and 3 loops, time 4 gives loop 1 at 1, and time 7 gives loop 2 at 2, not loop 3
    // at 0.
    if (!endless(n) && k >= std::max(1, n.loops)) return {static_cast<double>(std::max(1, n.loops) - 1), d};
    return {k, a - k * d};
}

bool backward(const TweenNode& n, double loop) {
    return n.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0;
}

// The time within a loop in the direction the loop plays.
double played(const TweenNode& n, double loop, double at) {
    return backward(n, loop) ? n.length - at : at;
}

// On a backward loop both ends are mirrored, so children get a window whose from lies above its
// to. Children run in the order they were added, so the later one wins when two write the same
// property.
void sweepLoop(const TweenNode& seq, double loop, double fromAt, double toAt) {
    const double a = played(seq, loop, fromAt);
    const double b = played(seq, loop, toAt);
    for (const Child& c : seq.children) apply(*c.node, a - c.start, b - c.start);
}

}  // namespace

void apply(const TweenNode& n, double from, double to) {
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    const double end = total(n);
    // A window that starts exactly where a step ended leaves it alone, while one that only just
    // reaches the delay already writes the start value.
    if (!(lo < end && hi >= n.delay)) return;
    switch (n.kind) {
        case NodeKind::Interval:
        case NodeKind::Callback:
            return;
        case NodeKind::Value: {
            if (!n.apply) return;
            const LoopPos p = loopPos(n, std::clamp(to, n.delay, end));
            const double progress = n.length > 0.0 ? played(n, p.loop, p.at) / n.length : 1.0;
            n.apply(ease(n.ease, static_cast<float>(progress)));
            return;
        }
        case NodeKind::Sequence:
            break;
    }
    if (to >= from) {
        const LoopPos s = from < n.delay ? LoopPos{0.0, kBeforeStart} : loopPos(n, from);
        const LoopPos e = loopPos(n, std::min(to, end));
        if (s.loop == e.loop) {
            sweepLoop(n, s.loop, s.at, e.at);
            return;
        }
        // A jump over loops: finish the first, replay the one before the last in full (which leaves
        // every step as that loop left it), then play into the last.
        sweepLoop(n, s.loop, s.at, n.length);
        // With one-second loops, a jump from 0.5 to 4.5 finishes loop 0, skips 1 and 2, replays 3
        // and ends halfway into 4.
        if (e.loop - s.loop >= 2.0) sweepLoop(n, e.loop - 1.0, kBeforeStart, n.length);
        sweepLoop(n, e.loop, kBeforeStart, e.at);
        return;
    }
    // Played backwards, inside a yoyo above: only the loop it ends in matters.
    const LoopPos s = loopPos(n, std::min(from, end));
    const LoopPos e = to < n.delay ? LoopPos{0.0, kBeforeStart} : loopPos(n, to);
    sweepLoop(n, e.loop, s.loop == e.loop ? s.at : n.length, e.at);
}

void collect(const TweenNode& n, double lo, double hi, double base, std::vector<TweenEvent>& out) {
    if (!(hi > lo)) return;
    if (n.kind == NodeKind::Callback) {
        // The open lower end keeps an event on the border of two adjoining windows from firing
        // twice: one at 0.5 belongs to (0, 0.5], not to (0.5, 1].
        if (n.callback && lo < n.delay && n.delay <= hi) out.push_back({base + n.delay, &n.callback});
    } else if (n.kind == NodeKind::Sequence && n.innerEvents) {
        const double d = n.length;
        double first = 0.0;
        double last = 0.0;
        if (d > 0.0) {
            first = std::max(0.0, std::floor((lo - n.delay) / d) - 1.0);
            last = std::floor((hi - n.delay) / d);
            if (!endless(n)) last = std::min(last, static_cast<double>(std::max(1, n.loops) - 1));
        }
        for (double k = first; k <= last; k += 1.0) {
            if (backward(n, k)) continue;
            const double loopStart = n.delay + k * d;
            for (const Child& c : n.children) {
                // With delay 1, length 2, loop 1 and a child at 0.5 the offset is 3.5: the window
                // (3, 4] becomes (-0.5, 0.5] for the child, and base turns its local 0 back into
                // 3.5.
                const double offset = loopStart + c.start;
                collect(*c.node, lo - offset, hi - offset, base + offset, out);
            }
        }
    }
    if (n.onComplete) {
        const double end = total(n);
        if (lo < end && end <= hi) out.push_back({base + end, &n.onComplete});
    }
}

}  // namespace slots::detail
