/*
 * Checks tweens and sequences by moving time by hand: a test starts them on a Tweens object under
 * an Owner, calls advance with chosen amounts, then compares the values written by setters and the
 * order in which callbacks ran. Nothing moves between calls to advance, except that a completing
 * kill plays the rest at once. The tests cover easing, delays, loops, the timeline of a sequence,
 * kills by id, owner or handle, owners that disappear, and changes made from inside callbacks.
 * Setters and callbacks capture locals by reference, so those locals must outlive the tweens that
 * use them.
 */
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"

namespace slots {
namespace {

class TweenTest : public ::testing::Test {
  protected:
    Tweens tweens_;
    Owner owner_;
    std::vector<std::string> log_;

    // Gives a callback that appends its text to log_ when it fires, so the order of entries in
    // log_ is the order of firing.
    std::function<void()> note(std::string what) {
        return [this, what = std::move(what)] { log_.push_back(what); };
    }
};

TEST_F(TweenTest, ValueMovesWithItsEasingAndCompletesOnce) {
    float value = -1.0f;
    int setterCalls = 0;
    tweens_
        .to(owner_, 0.0f, 10.0f, 1.0, Ease::Linear,
            [&](float v) {
                value = v;
                ++setterCalls;
            })
        .onComplete(note("done"));
    tweens_.advance(0.25);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // This overshoots the end by 0.25: the value must stop at 10 and not run on to 12.5.
    tweens_.advance(1.0);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(log_, (std::vector<std::string>{"done"}));

    // A finished tween no longer writes: the property is free for whoever sets it next.
    const int callsWhenDone = setterCalls;
    // The value is moved away from the end value, so a late write would be seen in the value as
    // well as in the call count.
    value = 3.0f;
    tweens_.advance(1.0);
    EXPECT_EQ(setterCalls, callsWhenDone);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_EQ(tweens_.runningTweens(), 0u);
}

TEST_F(TweenTest, ChainedSettersShapeTheTween) {
    Vec2 position{-1.0f, -1.0f};
    int setterCalls = 0;
    tweens_
        .to(owner_, Vec2{0.0f, 0.0f}, Vec2{100.0f, 50.0f}, 1.0, Ease::Linear,
            [&](Vec2 p) {
                position = p;
                ++setterCalls;
            })
        .delay(0.2)
        .loops(3, LoopType::Yoyo)
        .onComplete(note("landed"))
        .id("coin_fly");
    tweens_.advance(0.1);
    EXPECT_EQ(setterCalls, 0);  // still in its delay
    EXPECT_TRUE(tweens_.isTweening("coin_fly"));
    // In total 0.7 has passed; less the delay of 0.2, the first loop is at 0.5, which gives (50,
    // 25).
    tweens_.advance(0.6);  // half-way out
    EXPECT_FLOAT_EQ(position.x, 50.0f);
    EXPECT_FLOAT_EQ(position.y, 25.0f);
    // Now 1.45 has passed, or 1.25 after the delay, so the second loop runs backwards from 100 and
    // stands at 75. The delay is taken once: a second one would still hold x at 100.
    tweens_.advance(0.75);  // a quarter of the way back
    EXPECT_FLOAT_EQ(position.x, 75.0f);
    tweens_.advance(10.0);  // the third loop ends where the first did
    EXPECT_EQ(position, (Vec2{100.0f, 50.0f}));
    EXPECT_EQ(log_, (std::vector<std::string>{"landed"}));
    EXPECT_FALSE(tweens_.isTweening("coin_fly"));
}

TEST_F(TweenTest, LoopsRestartOrPlayBackwards) {
    struct Case {
        const char* what;
        LoopType type;
        int loops;
        Ease ease;
        double at;
        float expected;
    };
    // Each loop lasts 1 second. At 1.25 the second loop is a quarter through: yoyo evaluates the
    // curve at 0.75 and gives 0.75 squared, 0.5625, while restart evaluates it at 0.25 and gives
    // 0.0625. At 1001.25 the loop with index 1001 is odd, so it runs backwards.
    const Case cases[] = {
        {"restart, inside the second loop", LoopType::Restart, 3, Ease::Linear, 1.25, 0.25f},
        {"restart, inside the third loop", LoopType::Restart, 3, Ease::Linear, 2.75, 0.75f},
        {"restart, after the end", LoopType::Restart, 3, Ease::Linear, 50.0, 1.0f},
        {"yoyo, on the way back", LoopType::Yoyo, 2, Ease::Linear, 1.25, 0.75f},
        {"yoyo, even loops end at the start", LoopType::Yoyo, 2, Ease::Linear, 50.0, 0.0f},
        {"yoyo, odd loops end at the end", LoopType::Yoyo, 3, Ease::Linear, 50.0, 1.0f},
        // Backwards means the same curve played in reverse, not the curve restarted from the far end.
        {"yoyo mirrors the easing", LoopType::Yoyo, 2, Ease::InQuad, 1.25, 0.5625f},
        {"restart keeps the easing", LoopType::Restart, 2, Ease::InQuad, 1.25, 0.0625f},
        {"endless yoyo after many loops", LoopType::Yoyo, -1, Ease::Linear, 1001.25, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tweens local;
        float value = -1.0f;
        int completions = 0;
        local.to(owner_, 0.0f, 1.0f, 1.0, c.ease, [&](float v) { value = v; })
            .loops(c.loops, c.type)
            .onComplete([&] { ++completions; });
        // The whole time passes in a single call, so several loop ends can be crossed in one jump.
        local.advance(c.at);
        EXPECT_NEAR(value, c.expected, 1e-5f);
        // A loop count of -1 means endless, so such a tween must not complete however late it is.
        const bool ended = c.loops > 0 && c.at >= c.loops;
        EXPECT_EQ(completions, ended ? 1 : 0);
    }
}

TEST_F(TweenTest, SequenceRunsItsStepsInOrderEvenInOneJump) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    auto seq = Tween::sequence();
    seq.append(Tween::to(0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { a = v; }).onComplete(note("a done")))
        .appendCallback([&] {
            log_.push_back("callback sees a=" + std::to_string(static_cast<int>(a)) +
                           " b=" + std::to_string(static_cast<int>(b)));
        })
        .append(Tween::to(0.0f, 2.0f, 1.0, Ease::Linear, [&](float v) { b = v; }).onComplete(note("b done")))
        .join(Tween::to(0.0f, 3.0f, 0.5, Ease::Linear, [&](float v) { c = v; }).onComplete(note("c done")))
        .appendInterval(0.5)
        .appendCallback(note("after the pause"))
        .onComplete(note("sequence done"));
    // a fills 0 to 1, b and c both start at 1, and c ends at 1.5 inside b's span, so joining it
    // adds nothing. The pause then runs from 2 to 2.5.
    EXPECT_DOUBLE_EQ(seq.duration(), 2.5);
    tweens_.play(owner_, seq);

    tweens_.advance(100.0);
    // Although the jump covers everything, events come in timeline order: c ends at 1.5 and so
    // reports before b, which was added first but ends at 2. The callback at 1 sees a finished and
    // b untouched.
    EXPECT_EQ(log_, (std::vector<std::string>{"a done", "callback sees a=1 b=0", "c done", "b done",
                                             "after the pause", "sequence done"}));
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_FLOAT_EQ(c, 3.0f);
}

TEST_F(TweenTest, SequenceStepsRunSideBySideWhenJoinedOrInserted) {
    float a = 0.0f;
    float b = 0.0f;
    tweens_.sequence(owner_)
        .append(Tween::to(0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { a = v; }))
        .insert(0.5, Tween::to(0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { b = v; }))
        .insertCallback(0.25, note("quarter"));
    // b was inserted at 0.5, so at 0.75 it is a quarter through while a is at three quarters.
    tweens_.advance(0.75);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(log_, (std::vector<std::string>{"quarter"}));
    EXPECT_EQ(tweens_.runningSequences(), 1u);
    // b ends at 1.5, half a second after a. The sequence lasts until its latest step is over, not
    // just its appended ones.
    tweens_.advance(0.75);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(tweens_.runningSequences(), 0u);
}

TEST_F(TweenTest, LoopingSequenceRepeatsItsCallbacksAndRestartsItsValues) {
    float a = 0.0f;
    int ticks = 0;
    tweens_.sequence(owner_)
        .append(Tween::to(0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { a = v; }))
        .appendCallback([&] { ++ticks; })
        .appendInterval(1.0)
        .loops(3)
        .onComplete(note("done"));
    // One loop takes 2 seconds, the tween plus the pause. The callback is due at 1, 3 and 5, so
    // 4.5 has passed two of them and leaves a halfway through its third run.
    tweens_.advance(4.5);  // into the third loop
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_TRUE(log_.empty());
    tweens_.advance(10.0);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(log_, (std::vector<std::string>{"done"}));
}

TEST_F(TweenTest, YoyoSequencePlaysBackwardsWithoutRepeatingCallbacks) {
    float a = 0.0f;
    int calls = 0;
    tweens_.sequence(owner_)
        .appendCallback([&] { ++calls; })
        .append(Tween::to(0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { a = v; }))
        .loops(2, LoopType::Yoyo);
    // The callback sits at time 0 and fires on the way out. The backward loop returns to that
    // point by the end, yet the count must stay at 1.
    tweens_.advance(1.25);
    EXPECT_FLOAT_EQ(a, 0.75f);
    tweens_.advance(5.0);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, KillByIdStopsThoseTweensWithOrWithoutCompleting) {
    float first = 0.0f;
    float second = 0.0f;
    float other = 0.0f;
    tweens_.to(owner_, 0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { first = v; })
        .id("coin_fly")
        .onComplete(note("first done"));
    tweens_.sequence(owner_)
        .append(Tween::to(0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { second = v; }))
        .appendCallback(note("second's callback"))
        .id("coin_fly")
        .onComplete(note("second done"));
    tweens_.to(owner_, 0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { other = v; }).id("glow");
    tweens_.advance(0.5);

    // The result counts one tween and one sequence; the tween inside the sequence is not counted
    // by itself.
    EXPECT_EQ(tweens_.kill("coin_fly"), 2);
    tweens_.advance(1.0);
    EXPECT_FLOAT_EQ(first, 0.5f);
    EXPECT_FLOAT_EQ(second, 0.5f);
    EXPECT_FLOAT_EQ(other, 1.0f);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(tweens_.kill("coin_fly"), 0);

    tweens_.to(owner_, 0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { first = v; })
        .id("coin_fly")
        .onComplete(note("first done"));
    tweens_.sequence(owner_)
        .append(Tween::to(0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { second = v; }))
        .appendCallback(note("second's callback"))
        .id("coin_fly")
        .onComplete(note("second done"));
    tweens_.advance(0.5);
    // With true, both jump to their end values, and callbacks still ahead in the sequence run
    // before its own completion. The two finish in the order they were started.
    EXPECT_EQ(tweens_.kill("coin_fly", true), 2);
    EXPECT_FLOAT_EQ(first, 1.0f);
    EXPECT_FLOAT_EQ(second, 1.0f);
    EXPECT_EQ(log_, (std::vector<std::string>{"first done", "second's callback", "second done"}));
}

TEST_F(TweenTest, KillByOwnerLeavesOtherOwnersAlone) {
    Owner other;
    float mine = 0.0f;
    float theirs = 0.0f;
    tweens_.to(owner_, 0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { mine = v; }).onComplete(note("mine done"));
    tweens_.to(other, 0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { theirs = v; })
        .onComplete(note("theirs done"));
    tweens_.advance(0.5);
    // Only the tween of owner_ is finished; the other stays at 0.5 and goes on from there.
    EXPECT_EQ(tweens_.kill(owner_, true), 1);
    EXPECT_FLOAT_EQ(mine, 1.0f);
    EXPECT_EQ(log_, (std::vector<std::string>{"mine done"}));
    tweens_.advance(0.25);
    EXPECT_FLOAT_EQ(theirs, 0.75f);

    // Without true the value stays where it was, and "theirs done" is not logged.
    EXPECT_EQ(tweens_.kill(other), 1);
    tweens_.advance(1.0);
    EXPECT_FLOAT_EQ(theirs, 0.75f);
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(TweenTest, KilledFromAnotherTweensCallbackItStopsInTheSameTick) {
    float victim = 0.0f;
    tweens_.to(owner_, 0.0f, 1.0f, 0.5, Ease::Linear, [](float) {}).onComplete([&] { tweens_.kill("victim"); });
    tweens_.to(owner_, 0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { victim = v; }).id("victim");
    tweens_.advance(0.25);
    // The first tween completes in this call and kills the second before its turn comes, so the
    // victim keeps the 0.25 written by the earlier advance. This depends on tweens being advanced
    // in the order they were started.
    tweens_.advance(0.5);
    EXPECT_FLOAT_EQ(victim, 0.25f);
}

TEST_F(TweenTest, NothingFiresIntoAnOwnerThatIsGone) {
    auto popup = std::make_unique<Owner>();
    float value = 0.0f;
    int setterCalls = 0;
    tweens_
        .to(*popup, 0.0f, 1.0f, 1.0, Ease::Linear,
            [&](float v) {
                value = v;
                ++setterCalls;
            })
        .onComplete(note("popup tween done"));
    tweens_.sequence(*popup).appendInterval(1.0).appendCallback(note("popup callback"));
    tweens_.advance(0.5);
    const int callsBefore = setterCalls;
    // Destroying the owner is the only signal given; no kill is called. The next advance must drop
    // the tween and the sequence without calling their setter or callbacks.
    popup.reset();
    tweens_.advance(5.0);
    EXPECT_EQ(setterCalls, callsBefore);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(tweens_.runningTweens() + tweens_.runningSequences(), 0u);
}

TEST_F(TweenTest, OwnerDestroyedByACallbackStopsItsSequenceAtThatPoint) {
    auto popup = std::make_unique<Owner>();
    // All three callbacks are due at time 0, so one advance would reach them all. The owner has to
    // be checked again after each callback, or the third one and the completion would still run.
    tweens_.sequence(*popup)
        .appendCallback(note("first"))
        .appendCallback([&] { popup.reset(); })
        .appendCallback(note("after the owner went"))
        .onComplete(note("done"));
    tweens_.advance(1.0);
    EXPECT_EQ(log_, (std::vector<std::string>{"first"}));
}

TEST_F(TweenTest, TweensStartedFromCallbacksBeginAtTheNextAdvance) {
    // The setters keep references to the elements, so the vector must not be resized while the
    // tweens run.
    std::vector<float> values(64, -1.0f);
    tweens_.to(owner_, 0.0f, 1.0f, 0.5, Ease::Linear, [](float) {}).onComplete([&] {
        // Many at once, so the running list grows while it is being walked.
        for (float& v : values) tweens_.to(owner_, 0.0f, 1.0f, 1.0, Ease::Linear, [&v](float x) { v = x; });
    });
    // The first tween ends at 0.5 with 0.25 left in this call. The new tweens get none of that
    // rest: their setters have not run, so the values are still -1.
    tweens_.advance(0.75);
    EXPECT_FLOAT_EQ(values.front(), -1.0f);
    tweens_.advance(0.25);
    for (float v : values) EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST_F(TweenTest, HandleKillCompletesInOrderAndIsHarmlessWhenRepeated) {
    float value = 0.0f;
    auto handle = tweens_.to(owner_, 0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { value = v; })
                      .loops(2, LoopType::Yoyo)
                      .onComplete(note("done"));
    tweens_.advance(0.5);
    EXPECT_TRUE(handle.active());
    handle.kill(true);
    EXPECT_FLOAT_EQ(value, 0.0f);  // the end of the second, backward loop
    EXPECT_FALSE(handle.active());
    // Killing again through a handle that is no longer active must not log a second "done", and
    // neither may an empty handle do anything.
    handle.kill(true);
    TweenHandle().kill(true);
    EXPECT_EQ(log_, (std::vector<std::string>{"done"}));
}

TEST_F(TweenTest, KilledFromItsOwnCallbackItStopsOrPlaysOnToTheEnd) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "not completing");
        log_.clear();
        float value = 0.0f;
        // The handle is declared before the sequence is built because the callback captures it by
        // reference and reads it when it fires, after the assignment below.
        TweenHandle handle;
        handle = tweens_.sequence(owner_)
                     .appendCallback(note("first"))
                     .appendInterval(1.0)
                     .appendCallback([&] {
                         log_.push_back("killer");
                         handle.kill(complete);
                     })
                     .append(Tween::to(0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { value = v; }))
                     .appendCallback(note("last"))
                     .onComplete(note("done"));
        // The killer fires at 1.0 with 0.2 left in this call. Without completion that rest must
        // not reach the tween, so the value stays at 0; with completion the remaining steps play
        // out in order, up to "done".
        tweens_.advance(1.2);
        tweens_.advance(5.0);
        if (complete) {
            EXPECT_EQ(log_, (std::vector<std::string>{"first", "killer", "last", "done"}));
            EXPECT_FLOAT_EQ(value, 1.0f);
        } else {
            EXPECT_EQ(log_, (std::vector<std::string>{"first", "killer"}));
            EXPECT_FLOAT_EQ(value, 0.0f);
        }
        EXPECT_FALSE(handle.active());
    }
}

TEST(TweenCapacity, BeyondCapacityEveryTweenStillRunsAndCompletes) {
    // Messages are kept outside the Tweens object, so older ones are cleared first; otherwise the
    // search for "capacity" could match text from another test.
    log::clearMessages();
    Tweens tweens(2, 1);
    Owner owner;
    int completions = 0;
    for (int i = 0; i < 3; ++i) {
        tweens.to(owner, 0.0f, 1.0f, 1.0, Ease::Linear, [](float) {}).onComplete([&] { ++completions; });
    }
    // Three tweens and two sequences each exceed their capacity by one. The message is expected
    // before any time passes, so it comes from starting them and not from advance.
    for (int i = 0; i < 2; ++i) tweens.sequence(owner).appendInterval(1.0).onComplete([&] { ++completions; });
    EXPECT_NE(log::lastMessages().find("capacity"), std::string::npos);
    tweens.advance(2.0);
    EXPECT_EQ(completions, 5);
}

}  // namespace
}  // namespace slots
