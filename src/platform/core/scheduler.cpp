#include "platform/core/scheduler.hpp"

#include <algorithm>

#include "platform/core/log.hpp"

namespace slots {

Scheduler::Task& Scheduler::add(const Owner& owner, Kind kind, double due) {
    auto task = std::make_unique<Task>();
    task->id = nextId_++;
    task->kind = kind;
    task->owner = owner.ref();
    task->due = due;
    task->order = nextOrder_++;
    task->deferred = depth_ > 0 && due <= now_;
    tasks_.push_back(std::move(task));
    return *tasks_.back();
}

TaskId Scheduler::after(const Owner& owner, double seconds, std::function<void()> fn) {
    Task& task = add(owner, Kind::Once, now_ + std::max(0.0, seconds));
    task.once = std::move(fn);
    return task.id;
}

TaskId Scheduler::addRepeating(const Owner& owner, double interval, int count, std::function<bool()> fn) {
    if (count == 0) return 0;
    const double step = interval > 0.0 ? interval : 0.0;
    Task& task = add(owner, Kind::Repeating, now_ + step);
    task.interval = step;
    task.remaining = count < 0 ? kForever : count;
    task.repeat = std::move(fn);
    return task.id;
}

TaskId Scheduler::addFrame(const Owner& owner, std::function<bool(double)> fn) {
    Task& task = add(owner, Kind::Frame, now_);
    task.deferred = depth_ > 0;
    task.frame = std::move(fn);
    return task.id;
}

TaskId Scheduler::waitUntil(const Owner& owner, std::function<bool()> condition, std::function<void()> then) {
    Task& task = add(owner, Kind::Until, now_);
    task.deferred = depth_ > 0;
    task.condition = std::move(condition);
    task.once = std::move(then);
    return task.id;
}

Scheduler::Task* Scheduler::find(TaskId id) {
    for (auto& task : tasks_) {
        if (task->id == id) return task.get();
    }
    return nullptr;
}

const Scheduler::Task* Scheduler::find(TaskId id) const {
    for (const auto& task : tasks_) {
        if (task->id == id) return task.get();
    }
    return nullptr;
}

bool Scheduler::cancel(TaskId id) {
    Task* task = find(id);
    if (!task || !live(*task)) return false;
    task->cancelled = true;
    if (depth_ == 0) compact();
    return true;
}

void Scheduler::cancelAll(const Owner& owner) {
    for (auto& task : tasks_) {
        if (task->owner.belongsTo(owner)) task->cancelled = true;
    }
    if (depth_ == 0) compact();
}

void Scheduler::clear() {
    for (auto& task : tasks_) task->cancelled = true;
    if (depth_ == 0) compact();
}

bool Scheduler::pending(TaskId id) const {
    const Task* task = find(id);
    return task && live(*task);
}

double Scheduler::timeLeft(TaskId id) const {
    const Task* task = find(id);
    if (!task || !live(*task) || task->kind == Kind::Frame || task->kind == Kind::Until) return -1.0;
    return std::max(0.0, task->due - now_);
}

std::size_t Scheduler::size() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [this](const auto& task) { return live(*task); }));
}

void Scheduler::compact() {
    std::erase_if(tasks_, [this](const auto& task) { return !live(*task); });
}

void Scheduler::advance(double dt) {
    if (depth_ > 0) {
        log::error("scheduler: advance called from inside a task; ignored");
        return;
    }
    ++depth_;
    const double target = now_ + std::max(0.0, dt);
    const std::uint64_t firstNewOrder = nextOrder_;

    // Timed tasks, earliest first. The list is scanned again after every run because a task may
    // add, cancel or re-time others; the lists are short, so the scan is cheaper than a heap's upkeep.
    for (;;) {
        Task* next = nullptr;
        for (auto& task : tasks_) {
            if (task->kind != Kind::Once && task->kind != Kind::Repeating) continue;
            if (task->deferred || task->due > target || !live(*task)) continue;
            if (!next || task->due < next->due || (task->due == next->due && task->order < next->order)) {
                next = task.get();
            }
        }
        if (!next) break;

        now_ = std::max(now_, next->due);
        if (next->kind == Kind::Once) {
            next->cancelled = true;  // done: a cancel from inside its own call must report false
            auto fn = std::move(next->once);
            if (fn) fn();
            continue;
        }
        const bool more = !next->repeat || next->repeat();
        if (next->remaining > 0) --next->remaining;
        if (!more || next->remaining == 0) {
            next->cancelled = true;
        } else if (next->interval > 0.0) {
            next->due += next->interval;
        } else {
            next->deferred = true;  // an interval of 0 runs once per advance
        }
    }
    now_ = target;

    // Frame callbacks and waits see the whole step; those added during this advance start next time.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        Task* task = tasks_[i].get();
        if (task->kind != Kind::Frame && task->kind != Kind::Until) continue;
        if (task->order >= firstNewOrder || task->deferred || !live(*task)) continue;
        if (task->kind == Kind::Frame) {
            if (task->frame && !task->frame(dt)) task->cancelled = true;
        } else if (!task->condition || task->condition()) {
            task->cancelled = true;
            auto then = std::move(task->once);
            if (then) then();
        }
    }

    for (auto& task : tasks_) task->deferred = false;
    --depth_;
    compact();
}

Scheduler& scheduler() {
    static Scheduler instance;
    return instance;
}

}  // namespace slots
