/*
 * Plays tweens as time is fed in. start puts a tree in the live list with a reference to its
 * owner, and advance moves the living entries on through run, which writes values up to an event,
 * calls it and goes on from there. Killing or finishing only marks an entry dead; compact drops it
 * from the list later. Handles look their tween up on each call and do nothing once it is gone.
 */
#include "platform/core/tweens.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/core/tween_node.hpp"

namespace slots {

namespace {

using detail::append;
using detail::apply;
using detail::callbackNode;
using detail::clone;
using detail::collect;
using detail::intervalNode;
using detail::join;
using detail::kBeforeStart;
using detail::LiveTween;
using detail::NodeKind;
using detail::place;
using detail::total;
using detail::TweenEvent;
using detail::TweenNode;
using detail::valueNode;

// Plays a running tween from its elapsed time to `to`: values move up to each event, the event
// fires, and so on to the end. Stops at once when the tween is killed or its owner goes.
void run(LiveTween& live, double to, std::vector<TweenEvent>& events) {
    const std::shared_ptr<TweenNode> root = live.root;  // a callback may kill the tween and drop it
    const double end = total(*root);
    live.busy = true;
    for (;;) {
        // The first window opens below 0, so callbacks and zero-length steps at time 0 fall inside
        // it.
        const double from = live.begun ? live.elapsed : kBeforeStart;
        live.begun = true;
        // Moved on before the callbacks run, so elapsed() called from one reports the end of the
        // whole step, not the event's time.
        live.elapsed = std::max(live.elapsed, std::min(to, end));
        const std::size_t firstEvent = events.size();
        collect(*root, from, to, 0.0, events);
        // The sort is stable so that events at equal times keep the order collect gave them, with
        // a step's own callback ahead of the completion of the sequence around it.
        std::stable_sort(events.begin() + static_cast<std::ptrdiff_t>(firstEvent), events.end(),
                         [](const TweenEvent& a, const TweenEvent& b) { return a.time < b.time; });
        double at = from;
        bool restart = false;
        bool stopped = false;
        for (std::size_t i = firstEvent; i < events.size(); ++i) {
            if (!live.owner.alive()) live.dead = true;
            // dead alone stops the run, but dead together with finishPending means the tween is
            // being completed and plays on. A lost owner stops it in both cases.
            stopped = !live.owner.alive() || (live.dead && !live.finishPending);
            if (stopped) break;
            // Going from 0 to 1 with an event at 0.4, this sets the values for 0.4, the callback
            // runs and sees them, and the rest is swept from 0.4 to 1.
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
    // An empty sequence ends at 0, so its first run finishes it; steps have to be added before
    // that.
    if (live.elapsed >= end) live.dead = true;
}

void finish(LiveTween& live, std::vector<TweenEvent>& events) {
    if (live.dead) return;
    if (live.busy) {
        live.finishPending = true;
        live.dead = true;
        return;
    }
    const double end = total(*live.root);
    // An endless tween has no final value to jump to, so its values stay where they are and only
    // the root's completion is called.
    if (std::isinf(end)) {
        live.dead = true;
        const auto fn = live.root->onComplete;
        if (fn && live.owner.alive()) fn();
        return;
    }
    // Both flags are set before playing: dead makes a kill from a callback fired here return at
    // once, and finishPending keeps run going despite it.
    live.finishPending = true;
    live.dead = true;
    run(live, end, events);
}

}  // namespace

TweenHandle& TweenHandle::delay(double seconds) {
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
        std::vector<TweenEvent> events;
        finish(*l, events);
    } else {
        // Only marked here: run notices before its next event, and the entry leaves the list at a
        // later compact.
        l->dead = true;
    }
}

// A tween whose owner is gone counts as inactive at once, even before advance has marked it dead.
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

// Nothing plays yet. Values are first written by a later advance, which leaves the caller time to
// chain a delay, loops or steps on the handle.
TweenHandle Tweens::start(const Owner& owner, std::shared_ptr<TweenNode> node) {
    auto live = std::make_shared<LiveTween>();
    live->root = std::move(node);
    live->owner = owner.ref();
    live_.push_back(live);
    checkCapacity();
    return TweenHandle(live);
}

TweenHandle Tweens::to(const Owner& owner, float from, float to, double seconds, Ease ease,
                       std::function<void(float)> setter) {
    // The node is fresh and nobody else keeps it, so it goes in without the copy that play makes.
    return start(owner, Tween::to(from, to, seconds, ease, std::move(setter)).node_);
}

TweenHandle Tweens::to(const Owner& owner, Vec2 from, Vec2 to, double seconds, Ease ease,
                       std::function<void(Vec2)> setter) {
    return start(owner, Tween::to(from, to, seconds, ease, std::move(setter)).node_);
}

TweenHandle Tweens::progress(const Owner& owner, double seconds, Ease ease, std::function<void(float)> step) {
    return start(owner, valueNode(seconds, ease, std::move(step)));
}

TweenHandle Tweens::sequence(const Owner& owner) {
    return start(owner, Tween::sequence().node_);
}

TweenHandle Tweens::play(const Owner& owner, Tween tween) {
    // Copied so that one description can be played many times, and settings changed through a
    // handle touch only that run.
    return start(owner, clone(tween.node_));
}

void Tweens::advance(double dt) {
    // A nested call could run a tween that is already in the middle of run, and its compact would
    // shift entries under the outer loop.
    if (advancing_) {
        log::error("tweens: advance called from inside a tween callback; ignored");
        return;
    }
    advancing_ = true;
    const double step = std::max(0.0, dt);
    const std::size_t count = live_.size();  // tweens started from callbacks begin next time
    for (std::size_t i = 0; i < count; ++i) {
        // Holding a copy of the pointer keeps the tween alive and reachable even if a callback
        // starts another one and the list's storage moves.
        const std::shared_ptr<LiveTween> live = live_[i];
        if (live->dead) continue;
        if (!live->owner.alive()) {
            live->dead = true;
            continue;
        }
        // Even a step of 0 matters to a new tween: its window runs from -1 to 0, which writes the
        // start values if there is no delay.
        run(*live, (live->begun ? live->elapsed : 0.0) + step, events_);
    }
    advancing_ = false;
    compact();
}

int Tweens::killMatching(const std::function<bool(const LiveTween&)>& matches, bool complete) {
    int killed = 0;
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<LiveTween> live = live_[i];
        // Dead entries may still be in the list; skipping them keeps them out of the returned
        // count.
        if (live->dead || !matches(*live)) continue;
        ++killed;
        if (complete) {
            std::vector<TweenEvent> events;
            finish(*live, events);
        } else {
            live->dead = true;
        }
    }
    // While advance is walking the list by index, erasing is left to the compact at its end.
    if (!advancing_) compact();
    return killed;
}

int Tweens::kill(std::string_view id, bool complete) {
    return killMatching([id](const LiveTween& live) { return live.id == id; }, complete);
}

int Tweens::kill(const Owner& owner, bool complete) {
    return killMatching([&owner](const LiveTween& live) { return live.owner.belongsTo(owner); }, complete);
}

int Tweens::killAll(bool complete) {
    return killMatching([](const LiveTween&) { return true; }, complete);
}

bool Tweens::isTweening(std::string_view id) const {
    return std::any_of(live_.begin(), live_.end(),
                       [id](const auto& l) { return !l->dead && l->owner.alive() && l->id == id; });
}

// Counted by the root's kind: a sequence of five tweens adds nothing here and one to
// runningSequences.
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
    // Clearing the flag lets the next start beyond the new limits warn again.
    overCapacityWarned_ = false;
}

void Tweens::checkCapacity() {
    const std::size_t running = runningTweens();
    const std::size_t sequences = runningSequences();
    const bool over = running > tweenCapacity_ || sequences > sequenceCapacity_;
    if (over && !overCapacityWarned_) {
        log::warn("tweens: " + std::to_string(running) + " tweens and " + std::to_string(sequences) +
                  " sequences running, beyond the capacity of " + std::to_string(tweenCapacity_) + " and " +
                  std::to_string(sequenceCapacity_) + "; they all run");
    }
    // The flag follows the latest check, so consecutive starts beyond the limit warn once. With
    // room for 2 tweens the third start warns and the fourth stays quiet; a start that finds the
    // counts within the limits arms the warning again.
    overCapacityWarned_ = over;
}

void Tweens::compact() {
    std::erase_if(live_, [](const auto& l) { return l->dead; });
}

Tweens& tweens() {
    // Built on the first call, with the constructor's default capacities.
    static Tweens instance;
    return instance;
}

}  // namespace slots
