/*
 * Runs callbacks against a clock that advance() moves. tasks_ owns the tasks, and due_ is a heap
 * of raw pointers to the timed ones, so compact() rebuilds the heap whenever it removes a task. An
 * advance runs timed tasks by due time, then frame callbacks and waits, then cleans up. While
 * depth_ is above 0, cancelling only marks a task, which keeps the pointers and the running
 * callback valid.
 */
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
    // A task with no delay, added from inside a running one, waits for the next advance. Otherwise
    // a task that keeps adding itself would hold the loop in advance() for ever.
    task->deferred = depth_ > 0 && due <= now_;
    tasks_.push_back(std::move(task));
    Task& added = *tasks_.back();
    // Frame callbacks and waits have no due time to sort by; advance() finds them by walking
    // tasks_.
    if (kind == Kind::Once || kind == Kind::Repeating) pushDue(added);
    return added;
}

namespace {
template <class Entry>
bool laterThan(const Entry& a, const Entry& b) {
    // The standard heap keeps its largest element in front, so comparing by "later" puts the
    // earliest there. Tasks due at the same time run in the order they were added.
    return a.due > b.due || (a.due == b.due && a.order > b.order);
}
}  // namespace

void Scheduler::pushDue(Task& task) {
    due_.push_back({task.due, task.order, &task});
    std::push_heap(due_.begin(), due_.end(), laterThan<DueEntry>);
}

void Scheduler::rebuildDue() {
    due_.clear();
    for (auto& task : tasks_) {
        if (task->kind == Kind::Once || task->kind == Kind::Repeating)
            due_.push_back({task->due, task->order, task.get()});
    }
    std::make_heap(due_.begin(), due_.end(), laterThan<DueEntry>);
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
    // Inside an advance the task may be the very one that is running, and removing it would
    // destroy its function in mid-call. The advance compacts when it ends.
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
    // The running advance still needs the tasks in memory and its own now_, so a clear from inside
    // a task does not reset the clock.
    if (depth_ > 0) return;
    compact();
    // With nothing left to run, the clock starts again from zero: how the 1/60 s frames round
    // against a delay then never depends on how long the scheduler ran before.
    now_ = 0.0;
}

bool Scheduler::pending(TaskId id) const {
    const Task* task = find(id);
    return task && live(*task);
}

double Scheduler::timeLeft(TaskId id) const {
    const Task* task = find(id);
    // -1 stands for "no time to tell": an unknown or ended task, or a kind that waits for no set
    // moment.
    if (!task || !live(*task) || task->kind == Kind::Frame || task->kind == Kind::Until) return -1.0;
    return std::max(0.0, task->due - now_);
}

std::size_t Scheduler::size() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [this](const auto& task) { return live(*task); }));
}

void Scheduler::compact() {
    if (std::erase_if(tasks_, [this](const auto& task) { return !live(*task); }) > 0) rebuildDue();
}

void Scheduler::advance(double dt) {
    if (depth_ > 0) {
        log::error("scheduler: advance called from inside a task; ignored");
        return;
    }
    ++depth_;
    // A negative or NaN dt counts as 0; tasks already due still run.
    const double step = std::max(0.0, dt);
    const double target = now_ + step;
    const std::uint64_t firstNewOrder = nextOrder_;

    // Timed tasks, earliest first. A task may add, cancel or re-time others while it runs; the heap
    // takes the new ones in order, and cancelled ones are skipped when they surface.
    std::vector<DueEntry> held;  // added during this advance with no delay: back in the heap afterwards
    while (!due_.empty() && due_.front().due <= target) {
        std::pop_heap(due_.begin(), due_.end(), laterThan<DueEntry>);
        const DueEntry entry = due_.back();
        due_.pop_back();
        Task* next = entry.task;
        // An entry whose time differs from its task's is a stale one, left over from before the
        // task was re-timed.
        if (!live(*next) || entry.due != next->due) continue;
        if (next->deferred) {
            // Kept out of the heap until the loop ends; pushed back at once, it would surface
            // again and again.
            held.push_back(entry);
            continue;
        }

        // The clock stands at the task's own due time during its call, so delays set there count
        // from that moment. In a step from 0 to 2, a task due at 1 that calls after(0.5) gets its
        // follow-up at 1.5, within the same advance. max keeps the clock from going back for a
        // task held over from an earlier step.
        now_ = std::max(now_, next->due);
        if (next->kind == Kind::Once) {
            next->cancelled = true;  // done: a cancel from inside its own call must report false
            auto fn = std::move(next->once);
            if (fn) fn();
            continue;
        }
        // A repeating task without a function counts as wanting to go on.
        const bool more = !next->repeat || next->repeat();
        if (next->remaining > 0) --next->remaining;
        if (!more || next->remaining == 0) {
            next->cancelled = true;
        } else if (next->interval > 0.0) {
            // Counting from the due time and not from the frame keeps the rhythm and catches up on
            // long steps: an interval of 0.25 runs four times in a step from 0 to 1.
            next->due += next->interval;
            pushDue(*next);
        } else {
            next->deferred = true;  // an interval of 0 runs once per advance
            next->due = target;
            held.push_back({next->due, next->order, next});
        }
    }
    for (const DueEntry& entry : held) {
        due_.push_back(entry);
        std::push_heap(due_.begin(), due_.end(), laterThan<DueEntry>);
    }
    now_ = target;

    // Frame callbacks and waits see the whole step; those added during this advance start next time.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        Task* task = tasks_[i].get();
        if (task->kind != Kind::Frame && task->kind != Kind::Until) continue;
        if (task->order >= firstNewOrder || task->deferred || !live(*task)) continue;
        if (task->kind == Kind::Frame) {
            if (task->frame && !task->frame(step)) task->cancelled = true;
        } else if (!task->condition || task->condition()) {
            // Marked before the call, so the wait already counts as done while its follow-up runs.
            task->cancelled = true;
            auto then = std::move(task->once);
            if (then) then();
        }
    }

    // Cleared only after both passes, so whatever was put off in this advance can run in the next.
    for (auto& task : tasks_) task->deferred = false;
    --depth_;
    compact();
}

Scheduler& scheduler() {
    static Scheduler instance;
    return instance;
}

}  // namespace slots
