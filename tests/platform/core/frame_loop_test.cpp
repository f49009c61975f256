/*
 * Checks how one frame loop drives a shared clock, scheduler and tween set: a run is cut into
 * frames, and within a frame due tasks run before tweens move. The tests observe this through
 * captured counters and values, and read the time back from both the clock and the scheduler.
 */
#include "platform/core/frame_loop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slots {
namespace {

class FrameLoopTest : public ::testing::Test {
  protected:
    GameClock clock_;
    Scheduler scheduler_;
    Tweens tweens_;
    FrameLoop loop_{clock_, scheduler_, tweens_};
    Owner owner_;
};

TEST_F(FrameLoopTest, RunForStepsWholeFramesAndAShorterLastOne) {
    std::vector<double> steps;
    scheduler_.eachFrame(owner_, [&](double dt) { steps.push_back(dt); });
    // Three frames of 0.1 leave 0.05, which becomes the fourth step, so the run ends at 0.35 and
    // not at 0.4.
    loop_.runFor(0.35, 0.1);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_NEAR(steps.back(), 0.05, 1e-9);
    EXPECT_NEAR(clock_.now(), 0.35, 1e-9);
    EXPECT_NEAR(scheduler_.now(), 0.35, 1e-9);
}

TEST_F(FrameLoopTest, TasksRunBeforeTweensWithinAFrame) {
    float value = 0.0f;
    scheduler_.after(owner_, 0.5, [&] { tweens_.kill("pulse"); });
    tweens_.to(owner_, 0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { value = v; }).id("pulse");
    loop_.runFor(0.5, 0.25);
    // The kill came first in the frame that reached 0.5, so the tween never saw that frame.
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(FrameLoopTest, NothingRunsWhilePaused) {
    int calls = 0;
    float value = 0.0f;
    scheduler_.after(owner_, 0.1, [&] { ++calls; });
    scheduler_.eachFrame(owner_, [&](double) { ++calls; });
    tweens_.to(owner_, 0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { value = v; });
    clock_.setPaused(true);
    loop_.runFor(5.0);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(value, 0.0f);
    clock_.setPaused(false);
    // Paused time is dropped, not saved up: this one frame of 0.5 puts the tween at 0.5 and runs
    // both callbacks once.
    loop_.step(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

}  // namespace
}  // namespace slots
