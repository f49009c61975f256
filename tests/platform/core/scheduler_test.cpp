/*
 * Checks a scheduler that runs delayed, repeating, per-frame and conditional work when it is
 * advanced. An advance may cover many due times: tasks run in order of due time, with now()
 * standing at each task's own time, and the frame callbacks follow once with the whole step. All
 * work is tied to an Owner and ends with it, so callbacks never reach an object that is gone.
 * Tasks may add, cancel or destroy others while an advance runs, and much of the code tests
 * exactly that.
 */
#include "platform/core/scheduler.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace slots {
namespace {

// Each entry: what ran, at which scheduler time.
struct Trace {
    std::vector<std::string> names;
    std::vector<double> times;
    void add(const Scheduler& s, std::string name) {
        names.push_back(std::move(name));
        // Called from inside a task, so now() is that task's due time and not the end of the jump.
        times.push_back(s.now());
    }
};

TEST(Scheduler, DelayedCallRunsOnceWhenDue) {
    Scheduler s;
    Owner owner;
    int calls = 0;
    s.after(owner, 1.0, [&] { ++calls; });
    s.advance(0.6);
    EXPECT_EQ(calls, 0);
    s.advance(0.4);
    EXPECT_EQ(calls, 1);
    s.advance(5.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.size(), 0u);
}

TEST(Scheduler, AfterAClearDelaysLandOnTheSameFramesAsOnAFreshScheduler) {
    // The frame a delay lands on depends on how the 1/60 s steps round against it, so it must not
    // depend on how long the scheduler ran before (each test of a run clears it).
    const auto frameOfHalfSecond = [](Scheduler& s) {
        // The owner ends with each call, so neither run leaves work behind in the scheduler.
        Owner owner;
        int frame = 0;
        int fired = -1;
        s.after(owner, 0.5, [&] { fired = frame; });
        // -1 stands for not fired yet. The limit of 60 frames, one second, ends the loop even if
        // the task never runs.
        while (fired < 0 && frame < 60) {
            ++frame;
            s.advance(1.0 / 60.0);
        }
        return fired;
    };
    Scheduler fresh;
    const int expected = frameOfHalfSecond(fresh);
    Scheduler used;
    Owner owner;
    used.every(owner, 1.0, [] {});
    // Ten seconds of small steps leave a time with rounding error in it. clear() has to bring the
    // time back to exactly 0, or the half second could land one frame off.
    for (int i = 0; i < 600; ++i) used.advance(1.0 / 60.0);
    used.clear();
    EXPECT_EQ(used.size(), 0u);
    EXPECT_EQ(used.now(), 0.0);
    EXPECT_EQ(frameOfHalfSecond(used), expected);
}

TEST(Scheduler, OneLongJumpRunsEverythingInDueOrderAtItsOwnTime) {
    Scheduler s;
    Owner owner;
    Trace trace;
    s.after(owner, 3.0, [&] { trace.add(s, "three"); });
    s.after(owner, 1.0, [&] { trace.add(s, "one"); });
    // The last argument limits the runs to two, at 1.5 and 3.0. At 3.0 three tasks are due, and
    // they run in the order they were added; the repeating one keeps its first place, so it comes
    // before "three-b".
    s.every(
        owner, 1.5, [&] { trace.add(s, "tick"); }, 2);
    s.after(owner, 2.0, [&] { trace.add(s, "two"); });
    // Same due time as "three" but added later: runs after it.
    s.after(owner, 3.0, [&] { trace.add(s, "three-b"); });

    s.advance(10.0);
    EXPECT_EQ(trace.names, (std::vector<std::string>{"one", "tick", "two", "three", "tick", "three-b"}));
    // All these times are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(trace.times, (std::vector<double>{1.0, 1.5, 2.0, 3.0, 3.0, 3.0}));
    EXPECT_DOUBLE_EQ(s.now(), 10.0);
}

TEST(Scheduler, RepeatingTasksRunOncePerIntervalCovered) {
    struct Case {
        const char* what;
        double interval;
        int count;
        std::vector<double> jumps;
        int expected;
    };
    const Case cases[] = {
        {"an hour in one jump", 1.0, Scheduler::kForever, {3600.0}, 3600},
        {"count caps a long jump", 0.25, 5, {100.0}, 5},
        {"frame by frame", 0.5, Scheduler::kForever, std::vector<double>(60, 1.0 / 60.0), 2},
        {"remainders add up across jumps", 1.0, Scheduler::kForever, {0.7, 0.7, 0.7}, 2},
        {"an interval of 0 runs once per advance", 0.0, Scheduler::kForever, {5.0, 5.0, 5.0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scheduler s;
        Owner owner;
        int runs = 0;
        s.every(
            owner, c.interval, [&] { ++runs; }, c.count);
        // Time left over is carried on: three jumps of 0.7 make 2.1, which covers an interval of 1
        // twice. An interval of 0 cannot be counted that way, as it would never end, so it runs
        // once per advance.
        for (double dt : c.jumps) s.advance(dt);
        EXPECT_EQ(runs, c.expected);
    }
}

TEST(Scheduler, RepeatingTaskStopsItselfByReturningFalse) {
    Scheduler s;
    Owner owner;
    int runs = 0;
    // The third run returns false and ends the task. Callbacks that return nothing, as in other
    // tests, go on repeating.
    const TaskId id = s.every(owner, 1.0, [&] { return ++runs < 3; });
    s.advance(100.0);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(s.pending(id));
}

TEST(Scheduler, WorkScheduledFromATaskIsTimedFromThatTaskInsideAJump) {
    Scheduler s;
    Owner owner;
    Trace trace;
    TaskId late = 0;
    s.after(owner, 1.0, [&] {
        trace.add(s, "first");
        // The delay counts from the running task's time of 1.0 and not from the end of the jump at
        // 5.0, so this is due at 2.0. One long frame then gives the same times as many short ones.
        s.after(owner, 1.0, [&] {
            trace.add(s, "second");
            late = s.after(owner, 10.0, [&] { trace.add(s, "late"); });
        });
    });
    s.advance(5.0);
    EXPECT_EQ(trace.names, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(trace.times, (std::vector<double>{1.0, 2.0}));
    // 12 less the present time of 5.
    EXPECT_NEAR(s.timeLeft(late), 7.0, 1e-9);  // due at 12
    s.advance(7.0);
    EXPECT_EQ(trace.names.back(), "late");
    EXPECT_DOUBLE_EQ(trace.times.back(), 12.0);
}

TEST(Scheduler, TaskThatReschedulesItselfWithNoDelayRunsOncePerAdvance) {
    Scheduler s;
    Owner owner;
    int runs = 0;
    // Captured by reference because the function has to name itself; it must therefore outlive the
    // advances below.
    std::function<void()> again = [&] {
        ++runs;
        // Work added without delay during an advance waits for the next one. If it ran at once,
        // this advance would never end.
        s.after(owner, 0.0, again);
    };
    s.after(owner, 0.0, again);
    s.advance(0.016);
    s.advance(0.016);
    EXPECT_EQ(runs, 2);
}

TEST(Scheduler, TaskCancellingOthersDuringTheSameAdvance) {
    Scheduler s;
    Owner owner;
    std::vector<std::string> ran;
    // Declared before the tasks because the first one reads the ids when it runs, after they have
    // been set.
    TaskId sameTime = 0;
    TaskId later = 0;
    TaskId repeating = 0;
    bool cancelledSame = false;
    s.after(owner, 1.0, [&] {
        ran.push_back("canceller");
        cancelledSame = s.cancel(sameTime);
        s.cancel(later);
        s.cancel(repeating);
    });
    sameTime = s.after(owner, 1.0, [&] { ran.push_back("same time"); });
    later = s.after(owner, 2.0, [&] { ran.push_back("later"); });
    repeating = s.every(owner, 0.5, [&] { ran.push_back("repeating"); });

    s.advance(10.0);
    // "repeating" runs at 0.5. At 1.0 the canceller was added first, so it stops both the task
    // next to it and the second run of "repeating" before they start.
    EXPECT_EQ(ran, (std::vector<std::string>{"repeating", "canceller"}));
    // cancel tells whether there was still something to cancel, which is true here and false for
    // the second try below.
    EXPECT_TRUE(cancelledSame);
    EXPECT_FALSE(s.cancel(sameTime));  // already cancelled
    EXPECT_EQ(s.size(), 0u);
}

TEST(Scheduler, TaskCancellingItselfFromInside) {
    Scheduler s;
    Owner owner;
    int runs = 0;
    TaskId self = 0;
    self = s.every(owner, 1.0, [&] {
        ++runs;
        // The task is removed while its own callback is running, so the scheduler must not queue
        // it again afterwards: one run in ten seconds.
        s.cancel(self);
    });
    s.advance(10.0);
    EXPECT_EQ(runs, 1);
}

TEST(Scheduler, NothingFiresForAnOwnerThatIsGone) {
    Scheduler s;
    auto doomed = std::make_unique<Owner>();
    Owner survivor;
    int doomedCalls = 0;
    int survivorCalls = 0;
    s.after(*doomed, 1.0, [&] { ++doomedCalls; });
    s.every(*doomed, 0.25, [&] { ++doomedCalls; });
    s.eachFrame(*doomed, [&](double) { ++doomedCalls; });
    // The condition already holds, so only the missing owner keeps this from firing.
    s.waitUntil(
        *doomed, [] { return true; }, [&] { ++doomedCalls; });
    s.after(survivor, 1.0, [&] { ++survivorCalls; });

    doomed.reset();
    s.advance(2.0);
    EXPECT_EQ(doomedCalls, 0);
    EXPECT_EQ(survivorCalls, 1);
    // Work of a dead owner is also removed, not just skipped, so it does not pile up.
    EXPECT_EQ(s.size(), 0u);
}

TEST(Scheduler, OwnerDestroyedByAnEarlierTaskInTheSameAdvanceNeverFires) {
    Scheduler s;
    Owner screen;
    auto popup = std::make_unique<Owner>();
    bool popupFired = false;
    s.after(screen, 1.0, [&] { popup.reset(); });
    s.after(*popup, 1.5, [&] { popupFired = true; });
    s.eachFrame(*popup, [&](double) { popupFired = true; });
    // The popup goes at 1.0, before its task at 1.5. Its frame callback stays silent too, because
    // frame callbacks come after the timed tasks of an advance and the owner is checked at that
    // point.
    s.advance(3.0);
    EXPECT_FALSE(popupFired);
}

TEST(Scheduler, CancelAllEndsOnlyThatOwnersWork) {
    Scheduler s;
    Owner a;
    Owner b;
    int aCalls = 0;
    int bCalls = 0;
    s.after(a, 1.0, [&] { ++aCalls; });
    s.every(a, 1.0, [&] { ++aCalls; });
    s.after(b, 1.0, [&] { ++bCalls; });
    // Ends both the single and the repeating task of a, while a itself lives on.
    s.cancelAll(a);
    s.advance(3.0);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(bCalls, 1);
}

TEST(Scheduler, EndAllOnTheOwnerEndsEarlierWorkButNotLaterWork) {
    Scheduler s;
    Owner owner;
    std::vector<std::string> ran;
    s.after(owner, 1.0, [&] { ran.push_back("before"); });
    // Cuts off the work added up to now. The owner can be used again at once, so it need not be
    // replaced to start afresh.
    owner.endAll();
    s.after(owner, 1.0, [&] { ran.push_back("after"); });
    s.advance(2.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
}

TEST(Scheduler, FrameCallbacksSeeEachStepAndStopThemselves) {
    Scheduler s;
    Owner owner;
    std::vector<double> seen;
    s.eachFrame(owner, [&](double dt) {
        seen.push_back(dt);
        // The third call returns false, so the step of 0.4 is never seen.
        return seen.size() < 3;
    });
    for (double dt : {0.1, 0.2, 0.3, 0.4}) s.advance(dt);
    EXPECT_EQ(seen, (std::vector<double>{0.1, 0.2, 0.3}));
}

TEST(Scheduler, FrameCallbackAddedDuringAdvanceStartsAtTheNextOne) {
    Scheduler s;
    Owner owner;
    std::vector<double> seen;
    s.after(owner, 0.5, [&] { s.eachFrame(owner, [&](double dt) { seen.push_back(dt); }); });
    // The callback is added at 0.5 within this step of 1.0. It must not get the step, since part
    // of that time passed before it existed.
    s.advance(1.0);
    EXPECT_TRUE(seen.empty());
    s.advance(0.25);
    EXPECT_EQ(seen, (std::vector<double>{0.25}));
}

TEST(Scheduler, WaitUntilFiresOnceAtTheFirstAdvanceTheConditionHolds) {
    Scheduler s;
    Owner owner;
    bool ready = false;
    int fired = 0;
    const TaskId id = s.waitUntil(
        owner, [&] { return ready; }, [&] { ++fired; });
    s.advance(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(s.pending(id));
    // Setting the flag does nothing by itself: the condition is looked at during an advance. The
    // second advance below shows that it fires once even though the condition still holds.
    ready = true;
    s.advance(0.1);
    s.advance(0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(s.pending(id));
}

}  // namespace
}  // namespace slots
