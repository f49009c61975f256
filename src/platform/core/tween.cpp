/*
 * Describes animations as trees of nodes and plays them over time for their owners. The builders
 * only make nodes; starting one wraps its root in a live record, to which a handle keeps a weak
 * link. Each advance moves a live tween over a window of time: the callbacks inside the window are
 * collected and sorted, and values are brought up to each one before it fires. Nodes hold no
 * playing position, only the live record does, so every value follows from the window's two ends.
 * Killing marks a record dead, and dead records are removed once no advance is walking the list.
 */
#include "platform/core/tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.hpp"

namespace slots {

namespace detail {

enum class NodeKind : std::uint8_t { Value, Interval, Callback, Sequence };

struct TweenNode;

// `start` counts from the beginning of the parent's loop, after the parent's delay. The step's own
// delay comes on top of it.
struct Child {
    double start = 0.0;
    std::shared_ptr<TweenNode> node;
};

// A description and, once started, the tree being played. `delay` is waited once before the first
// loop, not before each. A sequence's `length` and `innerEvents` are derived from its children by
// recompute() and must be refreshed when these change.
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

// `fn` points into the node that owns the callback. Nodes are held by shared_ptr, so growing a
// child list does not move them, but the tree must outlive the event.
struct TweenEvent {
    double time = 0.0;
    const std::function<void()>* fn = nullptr;
};

// `begun` tells a tween at time 0 that has not played from one that has. `busy` means run() is on
// the stack for it. `dead` alone stops playback, while `dead` with `finishPending` means it still
// has to be played to its end.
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

}  // namespace detail

namespace {

using detail::Child;
using detail::LiveTween;
using detail::NodeKind;
using detail::TweenEvent;
using detail::TweenNode;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kBeforeStart = -1.0;  // any time before 0: a window from here includes the start

// A zero-length node is never endless, since its loops would take no time; total() gives it just
// its delay.
bool endless(const TweenNode& n) {
    return n.loops < 1 && n.length > 0.0;
}

// The delay counts once: delay 1, length 2 and 3 loops give 1 + 2 * 3 = 7.
double total(const TweenNode& n) {
    if (endless(n)) return kInfinity;
    if (n.length <= 0.0) return n.delay;
    return n.delay + n.length * std::max(1, n.loops);
}

bool hasEvents(const TweenNode& n) {
    return n.kind == NodeKind::Callback || n.onComplete || n.innerEvents;
}

// The length is the latest end among the children, not the sum: one at 0 lasting 2 and one at 1
// lasting 3 give 4. `innerEvents` lets collect() pass over sequences with nothing to fire.
void recompute(TweenNode& seq) {
    seq.length = 0.0;
    seq.innerEvents = false;
    for (const Child& c : seq.children) {
        seq.length = std::max(seq.length, c.start + total(*c.node));
        seq.innerEvents = seq.innerEvents || hasEvents(*c.node);
    }
}

// A copy of the node's own settings, so that what was appended or played no longer changes with the
// description it came from. Steps below were copied when they were appended.
std::shared_ptr<TweenNode> clone(const std::shared_ptr<TweenNode>& node) {
    if (!node) return std::make_shared<TweenNode>();
    return std::make_shared<TweenNode>(*node);
}

bool place(TweenNode& seq, std::shared_ptr<TweenNode> step, double at) {
    if (seq.kind != NodeKind::Sequence) {
        log::error("tweens: steps can only be added to a sequence");
        return false;
    }
    // Copied before the loop count is changed below, so the caller's description keeps its own
    // setting.
    step = clone(step);
    // An endless step would make the sequence's length infinite, and nothing could be appended
    // after it.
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

// Starts the step where the longest-reaching one ends, which need not be the one added last.
void append(TweenNode& seq, std::shared_ptr<TweenNode> step) {
    place(seq, std::move(step), seq.length);
}
// Starts the step together with the one placed last, by whichever call: after a 2 second step and
// an appended second one, a joined third also starts at 2. After an insert it is the inserted
// time.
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
    // Past the end, the position is the end of the last loop, not the start of one more. With
    // delay 1, length 2 and 3 loops, t = 6 gives loop 2 at 1, and t = 7 gives loop 2 at 2. An
    // inner boundary such as t = 3 belongs to the next loop, at 0.
    if (!endless(n) && k >= std::max(1, n.loops)) return {static_cast<double>(std::max(1, n.loops) - 1), d};
    return {k, a - k * d};
}

// Loops count from 0, so a yoyo plays 0 forward, 1 backward, 2 forward.
bool backward(const TweenNode& n, double loop) {
    return n.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0;
}

// The time within a loop in the direction the loop plays.
double played(const TweenNode& n, double loop, double at) {
    return backward(n, loop) ? n.length - at : at;
}

void apply(const TweenNode& n, double from, double to);

void sweepLoop(const TweenNode& seq, double loop, double fromAt, double toAt) {
    // In a backward loop the window's ends are mirrored, so children get a falling window.
    // kBeforeStart then becomes length + 1, which still takes in a step at the very end. Children
    // run in the order they were added, so the later one wins when two write the same property.
    const double a = played(seq, loop, fromAt);
    const double b = played(seq, loop, toAt);
    for (const Child& c : seq.children) apply(*c.node, a - c.start, b - c.start);
}

// Sets every value the window from -> to passes through, ending with the values at `to`. Steps whose
// time the window does not touch are left alone, so a finished step no longer writes its property.
void apply(const TweenNode& n, double from, double to) {
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    const double end = total(n);
    // A step is touched while the window's low end is before its end. For one ending at 2, the
    // window 1.5 to 2 writes its final value and 2 to 2.5 writes nothing. The high end must have
    // reached the delay.
    if (!(lo < end && hi >= n.delay)) return;
    switch (n.kind) {
        case NodeKind::Interval:
        case NodeKind::Callback:
            return;
        case NodeKind::Value: {
            if (!n.apply) return;
            // Clamping makes a window that runs past the step land exactly on its final value, and
            // one that goes back before its delay land on its first. A zero-length step goes
            // straight to progress 1.
            const LoopPos p = loopPos(n, std::clamp(to, n.delay, end));
            const double progress = n.length > 0.0 ? played(n, p.loop, p.at) / n.length : 1.0;
            n.apply(ease(n.ease, static_cast<float>(progress)));
            return;
        }
        case NodeKind::Sequence:
            break;
    }
    if (to >= from) {
        // Coming from before the delay, the window opens below 0 so that steps starting at 0 are
        // included.
        const LoopPos s = from < n.delay ? LoopPos{0.0, kBeforeStart} : loopPos(n, from);
        const LoopPos e = loopPos(n, std::min(to, end));
        if (s.loop == e.loop) {
            sweepLoop(n, s.loop, s.at, e.at);
            return;
        }
        // A jump over loops: finish the first, replay the one before the last in full (which leaves
        // every step as that loop left it), then play into the last.
        sweepLoop(n, s.loop, s.at, n.length);
        if (e.loop - s.loop >= 2.0) sweepLoop(n, e.loop - 1.0, kBeforeStart, n.length);
        sweepLoop(n, e.loop, kBeforeStart, e.at);
        return;
    }
    // Played backwards, inside a yoyo above: only the loop it ends in matters.
    const LoopPos s = loopPos(n, std::min(from, end));
    const LoopPos e = to < n.delay ? LoopPos{0.0, kBeforeStart} : loopPos(n, to);
    sweepLoop(n, e.loop, s.loop == e.loop ? s.at : n.length, e.at);
}

// Every callback and completion with a local time in (lo, hi], at base + its time.
void collect(const TweenNode& n, double lo, double hi, double base, std::vector<TweenEvent>& out) {
    // Falling windows are refused here, so callbacks fire only while time runs forward.
    if (!(hi > lo)) return;
    if (n.kind == NodeKind::Callback) {
        // The window excludes `lo` and includes `hi`. Neighbouring windows share a boundary, so a
        // callback exactly on it fires once; the first window starts at kBeforeStart, which lets a
        // callback at 0 fire.
        if (n.callback && lo < n.delay && n.delay <= hi) out.push_back({base + n.delay, &n.callback});
    } else if (n.kind == NodeKind::Sequence && n.innerEvents) {
        const double d = n.length;
        double first = 0.0;
        double last = 0.0;
        if (d > 0.0) {
            // Also looks one loop further back than `lo` falls in. With length 2, no delay and a
            // window from 4 to 5, loops 1 and 2 are searched; an event of loop 1 at exactly 4 is
            // then turned down by the window test.
            first = std::max(0.0, std::floor((lo - n.delay) / d) - 1.0);
            last = std::floor((hi - n.delay) / d);
            if (!endless(n)) last = std::min(last, static_cast<double>(std::max(1, n.loops) - 1));
        }
        for (double k = first; k <= last; k += 1.0) {
            // The backward loops of a yoyo fire none of the callbacks or completions inside them.
            if (backward(n, k)) continue;
            const double loopStart = n.delay + k * d;
            for (const Child& c : n.children) {
                const double offset = loopStart + c.start;
                collect(*c.node, lo - offset, hi - offset, base + offset, out);
            }
        }
    }
    // Fires once after all loops, not per loop. It is added after the children's events, so the
    // stable sort in run() keeps it behind steps that end at the same time. For an endless node
    // the end is infinite and no finite window reaches it.
    if (n.onComplete) {
        const double end = total(n);
        if (lo < end && end <= hi) out.push_back({base + end, &n.onComplete});
    }
}

}  // namespace

Tween Tween::to(float from, float to, double seconds, Ease ease, std::function<void(float)> setter) {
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
    // Any count below 1 is stored as -1, the endless form.
    node_->loops = count < 1 ? -1 : count;
    node_->loopType = type;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    node_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::append(Tween step) {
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

// One loop without the delay; totalDuration() adds the delay and all loops, and is infinite for an
// endless tween.
double Tween::duration() const {
    return node_->length;
}
double Tween::totalDuration() const {
    return total(*node_);
}

namespace {

// Plays a running tween from its elapsed time to `to`: values move up to each event, the event
// fires, and so on to the end. Stops at once when the tween is killed or its owner goes.
void run(LiveTween& live, double to, std::vector<TweenEvent>& events) {
    const std::shared_ptr<TweenNode> root = live.root;  // a callback may kill the tween and drop it
    const double end = total(*root);
    live.busy = true;
    // A second pass happens when a callback asks for completion before the end has been reached.
    for (;;) {
        const double from = live.begun ? live.elapsed : kBeforeStart;
        live.begun = true;
        // Moved forward before any callback fires, so a callback that asks for elapsed() gets the
        // end of this step, not its own time. The cap at `end` makes the finished test below an
        // exact comparison.
        live.elapsed = std::max(live.elapsed, std::min(to, end));
        const std::size_t firstEvent = events.size();
        collect(*root, from, to, 0.0, events);
        std::stable_sort(events.begin() + static_cast<std::ptrdiff_t>(firstEvent), events.end(),
                         [](const TweenEvent& a, const TweenEvent& b) { return a.time < b.time; });
        double at = from;
        bool restart = false;
        bool stopped = false;
        for (std::size_t i = firstEvent; i < events.size(); ++i) {
            // Checked before each event because the previous callback may have killed the tween or
            // destroyed its owner.
            if (!live.owner.alive()) live.dead = true;
            stopped = !live.owner.alive() || (live.dead && !live.finishPending);
            if (stopped) break;
            // A callback sees the values of its own moment: a jump from 0 to 3 with a callback at
            // 2 sets the values at 2, fires it, then sets those at 3.
            apply(*root, at, events[i].time);
            at = events[i].time;
            const auto fn = *events[i].fn;  // the callback may replace its own slot
            if (fn) fn();
            if (live.finishPending && to < end) {
                restart = true;
                break;
            }
        }
        events.resize(firstEvent);
        if (restart) {
            // Killed with completion from inside one of its own callbacks: play on to the end.
            live.elapsed = at;
            to = end;
            continue;
        }
        if (!live.owner.alive()) live.dead = true;
        stopped = stopped || !live.owner.alive() || (live.dead && !live.finishPending);
        if (!stopped) apply(*root, at, to);
        break;
    }
    live.busy = false;
    // Set after the events, so in a normal advance the completion callback still finds the tween
    // active.
    if (live.elapsed >= end) live.dead = true;
}

void finish(LiveTween& live, std::vector<TweenEvent>& events) {
    if (live.dead) return;
    // Called from one of the tween's own callbacks: run() is already on the stack and picks up
    // these flags when the callback returns.
    if (live.busy) {
        live.finishPending = true;
        live.dead = true;
        return;
    }
    const double end = total(*live.root);
    // An endless tween has no final state to jump to, so its values stay as they are and only its
    // completion fires.
    if (std::isinf(end)) {
        live.dead = true;
        const auto fn = live.root->onComplete;
        if (fn && live.owner.alive()) fn();
        return;
    }
    // Marked dead before playing, so a further kill from one of its callbacks returns at once,
    // while finishPending keeps run() going.
    live.finishPending = true;
    live.dead = true;
    run(live, end, events);
}

}  // namespace

TweenHandle& TweenHandle::delay(double seconds) {
    // The handle changes the tree being played, and does nothing once the tween is gone. Elapsed
    // time includes the delay and is not adjusted, so a change in mid-play shifts the position.
    if (auto l = live_.lock()) l->root->delay = std::max(0.0, seconds);
    return *this;
}

TweenHandle& TweenHandle::loops(int count, LoopType type) {
    if (auto l = live_.lock()) {
        l->root->loops = count < 1 ? -1 : count;
        l->root->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (auto l = live_.lock()) l->root->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::id(std::string id) {
    if (auto l = live_.lock()) l->id = std::move(id);
    return *this;
}

TweenHandle& TweenHandle::append(Tween step) {
    if (auto l = live_.lock()) slots::append(*l->root, std::move(step.node_));
    return *this;
}

TweenHandle& TweenHandle::join(Tween step) {
    if (auto l = live_.lock()) slots::join(*l->root, std::move(step.node_));
    return *this;
}

TweenHandle& TweenHandle::insert(double at, Tween step) {
    if (auto l = live_.lock()) place(*l->root, std::move(step.node_), at);
    return *this;
}

TweenHandle& TweenHandle::appendInterval(double seconds) {
    if (auto l = live_.lock()) slots::append(*l->root, intervalNode(seconds));
    return *this;
}

TweenHandle& TweenHandle::appendCallback(std::function<void()> fn) {
    if (auto l = live_.lock()) slots::append(*l->root, callbackNode(std::move(fn)));
    return *this;
}

TweenHandle& TweenHandle::insertCallback(double at, std::function<void()> fn) {
    if (auto l = live_.lock()) place(*l->root, callbackNode(std::move(fn)), at);
    return *this;
}

void TweenHandle::kill(bool complete) {
    auto l = live_.lock();
    if (!l || l->dead) return;
    if (complete) {
        // Completing fires callbacks before kill() returns. The record itself stays in the list
        // until the next compact().
        std::vector<TweenEvent> events;
        finish(*l, events);
    } else {
        l->dead = true;
    }
}

bool TweenHandle::active() const {
    auto l = live_.lock();
    return l && !l->dead && l->owner.alive();
}

double TweenHandle::elapsed() const {
    auto l = live_.lock();
    return l ? l->elapsed : 0.0;
}

Tweens::Tweens(std::size_t tweenCapacity, std::size_t sequenceCapacity)
    : tweenCapacity_(tweenCapacity), sequenceCapacity_(sequenceCapacity) {}

Tweens::~Tweens() = default;

TweenHandle Tweens::start(const Owner& owner, std::shared_ptr<TweenNode> node) {
    auto live = std::make_shared<LiveTween>();
    live->root = std::move(node);
    live->owner = owner.ref();
    // Nothing is written yet; the first values appear at the next advance. The list may reallocate
    // here, which is why the loops over it hold their own shared_ptr to the current tween.
    live_.push_back(live);
    checkCapacity();
    return TweenHandle(live);
}

TweenHandle Tweens::to(const Owner& owner, float from, float to, double seconds, Ease ease,
                       std::function<void(float)> setter) {
    return start(owner, Tween::to(from, to, seconds, ease, std::move(setter)).node_);
}

TweenHandle Tweens::to(const Owner& owner, Vec2 from, Vec2 to, double seconds, Ease ease,
                       std::function<void(Vec2)> setter) {
    return start(owner, Tween::to(from, to, seconds, ease, std::move(setter)).node_);
}

TweenHandle Tweens::progress(const Owner& owner, double seconds, Ease ease, std::function<void(float)> step) {
    return start(owner, valueNode(seconds, ease, std::move(step)));
}

// Returns an empty sequence to be filled through the handle. Steps must be added before the next
// advance, because an empty one without delay is finished there and removed.
TweenHandle Tweens::sequence(const Owner& owner) {
    return start(owner, Tween::sequence().node_);
}

TweenHandle Tweens::play(const Owner& owner, Tween tween) {
    // Copied because the caller may keep the description and play or change it again; the other
    // starters build a fresh node.
    return start(owner, clone(tween.node_));
}

void Tweens::advance(double dt) {
    if (advancing_) {
        log::error("tweens: advance called from inside a tween callback; ignored");
        return;
    }
    advancing_ = true;
    const double step = std::max(0.0, dt);
    const std::size_t count = live_.size();  // tweens started from callbacks begin next time
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<LiveTween> live = live_[i];
        if (live->dead) continue;
        if (!live->owner.alive()) {
            live->dead = true;
            continue;
        }
        // The first advance counts in full: a tween started before a step of 0.1 is 0.1 in after
        // it. A negative dt has become 0, so time does not run back.
        run(*live, (live->begun ? live->elapsed : 0.0) + step, events_);
    }
    advancing_ = false;
    compact();
}

int Tweens::kill(std::string_view id, bool complete) {
    int killed = 0;
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<LiveTween> live = live_[i];
        if (live->dead || live->id != id) continue;
        ++killed;
        if (complete) {
            std::vector<TweenEvent> events;
            finish(*live, events);
        } else {
            live->dead = true;
        }
    }
    // During an advance the removal is left to its end, since erasing would shift the positions it
    // is walking.
    if (!advancing_) compact();
    return killed;
}

int Tweens::kill(const Owner& owner, bool complete) {
    int killed = 0;
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<LiveTween> live = live_[i];
        if (live->dead || !live->owner.belongsTo(owner)) continue;
        ++killed;
        if (complete) {
            std::vector<TweenEvent> events;
            finish(*live, events);
        } else {
            live->dead = true;
        }
    }
    if (!advancing_) compact();
    return killed;
}

int Tweens::killAll(bool complete) {
    int killed = 0;
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<LiveTween> live = live_[i];
        if (live->dead) continue;
        ++killed;
        if (complete) {
            std::vector<TweenEvent> events;
            finish(*live, events);
        } else {
            live->dead = true;
        }
    }
    if (!advancing_) compact();
    return killed;
}

bool Tweens::isTweening(std::string_view id) const {
    return std::any_of(live_.begin(), live_.end(),
                       [id](const auto& l) { return !l->dead && l->owner.alive() && l->id == id; });
}

// Counts roots only: the steps inside a sequence are not counted as tweens.
std::size_t Tweens::runningTweens() const {
    return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](const auto& l) {
        return !l->dead && l->owner.alive() && l->root->kind != NodeKind::Sequence;
    }));
}

std::size_t Tweens::runningSequences() const {
    return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](const auto& l) {
        return !l->dead && l->owner.alive() && l->root->kind == NodeKind::Sequence;
    }));
}

void Tweens::setCapacity(std::size_t tweens, std::size_t sequences) {
    tweenCapacity_ = tweens;
    sequenceCapacity_ = sequences;
    overCapacityWarned_ = false;
}

void Tweens::checkCapacity() {
    const std::size_t running = runningTweens();
    const std::size_t sequences = runningSequences();
    const bool over = running > tweenCapacity_ || sequences > sequenceCapacity_;
    // Warns when a start first finds the counts above capacity, then stays quiet until a start
    // finds them within it again or setCapacity() is called.
    if (over && !overCapacityWarned_) {
        log::warn("tweens: " + std::to_string(running) + " tweens and " + std::to_string(sequences) +
                  " sequences running, beyond the capacity of " + std::to_string(tweenCapacity_) + " and " +
                  std::to_string(sequenceCapacity_) + "; they all run");
    }
    overCapacityWarned_ = over;
}

void Tweens::compact() {
    std::erase_if(live_, [](const auto& l) { return l->dead; });
}

Tweens& tweens() {
    static Tweens instance;
    return instance;
}

}  // namespace slots
