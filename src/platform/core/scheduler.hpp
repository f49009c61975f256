#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/owner.hpp"

namespace slots {

// Identifies one scheduled task; 0 is never a task.
using TaskId = std::uint64_t;

// Timed work on the main thread: delayed calls, repeating tasks, waits for a condition and per-frame
// callbacks, each bound to an Owner. The frame loop advances it by the frame time (game seconds).
//
// - advance(dt) runs the due tasks in order of their due time (ties in the order they were added). A
//   long jump runs a repeating task once for every interval it covers, and while a task runs, now()
//   is its due time, so work scheduled from inside it is timed from that moment, not from the end of
//   the jump.
// - Work added during advance with no delay runs at the next advance, so a task that re-schedules
//   itself cannot lock the frame. Per-frame callbacks added during advance start at the next one.
// - Cancelling is safe at any time, also from inside a task, and a cancelled task never runs again;
//   removal itself waits until the end of the tick.
// - Nothing runs for an owner that is gone.
class Scheduler {
  public:
    static constexpr int kForever = -1;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls fn once, `seconds` from now.
    TaskId after(const Owner& owner, double seconds, std::function<void()> fn);

    // Calls fn every `interval` seconds, the first time one interval from now, `count` times in all
    // (kForever: until cancelled). fn may return bool: false stops the repetition. An interval of 0
    // or less runs once per advance.
    template <class F>
    TaskId every(const Owner& owner, double interval, F&& fn, int count = kForever) {
        return addRepeating(owner, interval, count, toContinuing<>(std::forward<F>(fn)));
    }

    // Calls fn(dt) at every advance until cancelled; fn may return bool: false stops it.
    template <class F>
    TaskId eachFrame(const Owner& owner, F&& fn) {
        return addFrame(owner, toContinuing<double>(std::forward<F>(fn)));
    }

    // Checks `condition` at every advance and calls `then` once, at the first advance it holds.
    TaskId waitUntil(const Owner& owner, std::function<bool()> condition, std::function<void()> then);

    // True when the task was pending and is now cancelled.
    bool cancel(TaskId id);
    void cancelAll(const Owner& owner);
    // Cancels every task; outside a running task the clock also goes back to zero (a fresh
    // scheduler, as every test starts from).
    void clear();

    [[nodiscard]] bool pending(TaskId id) const;
    // Seconds until a timed task next runs; a negative number when there is no such pending task.
    [[nodiscard]] double timeLeft(TaskId id) const;
    [[nodiscard]] std::size_t size() const;

    void advance(double dt);
    // Scheduler time in seconds (the due time of the running task while one runs).
    [[nodiscard]] double now() const { return now_; }

  private:
    enum class Kind : std::uint8_t { Once, Repeating, Frame, Until };
    struct Task {
        TaskId id = 0;
        Kind kind = Kind::Once;
        OwnerRef owner;
        double due = 0.0;
        double interval = 0.0;
        int remaining = 0;
        std::uint64_t order = 0;
        bool cancelled = false;
        bool deferred = false;  // added during this advance with no delay: waits for the next
        std::function<void()> once;
        std::function<bool()> repeat;
        std::function<bool(double)> frame;
        std::function<bool()> condition;
    };

    template <class... Args, class F>
    static std::function<bool(Args...)> toContinuing(F&& fn) {
        using R = std::invoke_result_t<F&, Args...>;
        if constexpr (std::is_void_v<R>) {
            return [f = std::forward<F>(fn)](Args... args) mutable {
                f(args...);
                return true;
            };
        } else {
            return std::function<bool(Args...)>(std::forward<F>(fn));
        }
    }

    TaskId addRepeating(const Owner& owner, double interval, int count, std::function<bool()> fn);
    TaskId addFrame(const Owner& owner, std::function<bool(double)> fn);
    Task& add(const Owner& owner, Kind kind, double due);
    Task* find(TaskId id);
    const Task* find(TaskId id) const;
    [[nodiscard]] bool live(const Task& task) const { return !task.cancelled && task.owner.alive(); }
    void compact();

    // Timed tasks by (due, order), earliest on top. Entries of cancelled tasks are skipped when they
    // surface and dropped when the heap is rebuilt after removals.
    struct DueEntry {
        double due;
        std::uint64_t order;
        Task* task;
    };
    void pushDue(Task& task);
    void rebuildDue();

    std::vector<std::unique_ptr<Task>> tasks_;  // stable addresses: tasks are added while one runs
    std::vector<DueEntry> due_;
    double now_ = 0.0;
    TaskId nextId_ = 1;
    std::uint64_t nextOrder_ = 0;
    int depth_ = 0;
};

// The game's scheduler, advanced by the frame loop.
Scheduler& scheduler();

}  // namespace slots
