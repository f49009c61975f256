/*
 * Drives the tutorials by touches, skip buttons and simulated time, and checks which steps count,
 * what is visible and when a tutorial removes itself. A fixture adds a tutorial to the stage and
 * records its completed steps and endings through callbacks. Later tests cover the stored flags
 * that let a tutorial appear a single time and the free-cash tutorial, which hands over to another
 * popup. Waits matter throughout: touches are ignored during the first second and while a step
 * fades in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/frame_loop.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/stage.hpp"
#include "platform/store/memory_preferences.hpp"
#include "platform/store/preferences.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/tutorial_director.hpp"
#include "shell/tutorial_flags.hpp"
#include "shell/tutorial_free_pp.hpp"

namespace slots {
namespace {

// Steps "step_0" ... with a skip button on each, and a guide character.
std::unique_ptr<Node> steps(int count) {
    auto content = std::make_unique<Node>("content");
    for (int i = 0; i < count; ++i) {
        // The names carry the step order, and the count decides how many steps a tutorial gets.
        auto& step = content->emplaceChild<Node>("step_" + std::to_string(i));
        step.emplaceChild<Button>("skip");
    }
    content->emplaceChild<Node>("npc");
    return content;
}

class Tutorials : public ::testing::Test {
  protected:
    // The scheduler, the tweens and the back-key handlers are shared by the whole process, so
    // leftovers are cleared before a test as well as after it.
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
    }
    // Tutorials are destroyed before the canvas and the shared state. The redeem hook is static
    // and may refer to a finished test's variables, so it is reset. The flush comes last, to
    // release nodes whose destruction was put off.
    void TearDown() override {
        stage_.sceneLayer().destroyChildren();
        canvas_.reset();
        TutorialFreePP::open24hRedeem = nullptr;
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }
    void run(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        for (double left = seconds; left > 1e-9; left -= frame) {
            // The last frame is shortened, so the time that passes adds up to the requested
            // seconds.
            const double dt = std::min(frame, left);
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }
    template <class T, class... Args>
    T& add(Args&&... args) {
        // The stage owns the tutorial. The returned reference is good only until the tutorial ends
        // and removes itself, so tests must stop using it then.
        auto& tutorial = stage_.sceneLayer().addChild(std::make_unique<T>(std::forward<Args>(args)...));
        tutorial.setOnCompleteAStep([this](int i) { completed_.push_back(i); });
        tutorial.setOnTutEndedOrSkipped([this] { ++ended_; });
        return tutorial;
    }
    // Touches the tutorial's full-screen area and lets the frames run.
    void touch(TutorialDirector& tutorial, double after = 0.0) {
        tutorial.touchReceiver().onPress(PointerEvent{});
        if (after > 0) run(after);
    }
    // Collects the indexes of the steps whose group is visible; a finished fade should leave
    // exactly one.
    [[nodiscard]] static std::vector<int> visibleSteps(const TutorialDirector& tutorial) {
        std::vector<int> shown;
        for (std::size_t i = 0; i < tutorial.tutorialItems().size(); ++i)
            if (tutorial.tutorialItems()[i].canvasGroup->visible()) shown.push_back(static_cast<int>(i));
        return shown;
    }

    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
    std::vector<int> completed_;
    int ended_ = 0;
};

TEST_F(Tutorials, TouchesAdvanceOneStepAtATimeAfterTheFirstSecond) {
    auto& tutorial = add<TutorialDirector>("T", steps(3));
    EXPECT_EQ(visibleSteps(tutorial), std::vector<int>{0});
    touch(tutorial, 0.5);
    EXPECT_TRUE(completed_.empty()) << "the touch that brought the tutorial up is not an answer";
    // Brings the total to 1.1 s, just past the first second.
    run(0.6);
    touch(tutorial);
    touch(tutorial);
    run(0.2);
    touch(tutorial);
    // Three touches within 0.2 s complete step 0 once; the other two fall into the fade and do not
    // reach step 1.
    EXPECT_EQ(completed_, std::vector<int>{0}) << "touches during the fade-in count once";
    run(0.5);
    EXPECT_EQ(visibleSteps(tutorial), std::vector<int>{1});
    touch(tutorial, 0.7);
    touch(tutorial, 0.2);
    EXPECT_EQ(completed_, (std::vector<int>{0, 1, 2}));
    // The last step is complete, but the closing fade still runs; the end is reported within the
    // next 0.4 s.
    EXPECT_EQ(ended_, 0);
    run(0.4);
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(stage_.sceneLayer().children().empty());
}

TEST_F(Tutorials, FirstGameTutorialLeavesOutTheCashStepWithoutCash) {
    // Without cash, index 1 is left out and the others keep their own numbers, so the callbacks
    // report 0, 2, 3.
    const struct {
        bool cash;
        std::vector<int> order;
    } cases[] = {{true, {0, 1, 2, 3}}, {false, {0, 2, 3}}};
    for (const auto& c : cases) {
        completed_.clear();
        ended_ = 0;
        const bool cash = c.cash;
        auto& tutorial = add<TutorialFirstGameRedeem>(kTutorialLobbyRdm, steps(4), [cash] { return cash; });
        run(1.1);
        std::vector<int> seen{tutorial.currentIndex()};
        // Five rounds are more than the longest case needs, so a tutorial that stops advancing
        // fails the test instead of hanging it.
        for (int i = 0; i < 5 && ended_ == 0; ++i) {
            touch(tutorial, 0.7);
            // ended_ is tested first because the tutorial may be gone once it is set. The second
            // test keeps the last index from being noted twice during the closing fade.
            if (ended_ == 0 && !tutorial.ended()) seen.push_back(tutorial.currentIndex());
        }
        run(0.6);
        EXPECT_EQ(completed_, c.order) << (c.cash ? "cash on" : "cash off");
        EXPECT_EQ(seen, c.order);
        EXPECT_EQ(ended_, 1);
    }
}

TEST_F(Tutorials, SkipEndsOnceAndLaterTouchesDoNothing) {
    auto& tutorial = add<TutorialDirector>("T", steps(3));
    run(1.1);
    // Skipping completes no step, and the touch and the second skip that follow must not report
    // another ending.
    tutorial.tutorialItems()[0].buttonSkip->onTap(PointerEvent{});
    touch(tutorial);
    tutorial.skipTuts();
    EXPECT_TRUE(completed_.empty());
    run(0.6);
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(stage_.sceneLayer().children().empty());
}

TEST_F(Tutorials, GuideCharacterTurnsAfterTheFirstStepAndShrinksAfterTheThird) {
    auto& tutorial = add<TutorialIngame>(kTutorialIngame, steps(4));
    Node* npc = tutorial.npcTransform();
    ASSERT_NE(npc, nullptr);
    // A negative x scale mirrors the character, so the sign tells which way it faces.
    EXPECT_LT(npc->scale().x, 0);
    run(1.1);
    touch(tutorial, 0.4);
    // The turn comes between 0.4 s and 0.6 s after the first touch.
    EXPECT_LT(npc->scale().x, 0);
    run(0.2);
    EXPECT_GT(npc->scale().x, 0);
    touch(tutorial, 0.7);
    EXPECT_FLOAT_EQ(npc->scale().x, 1);
    touch(tutorial, 0.35);
    // It shrinks to 0.01 and not to zero.
    EXPECT_NEAR(npc->scale().x, 0.01f, 1e-4f);
}

TEST_F(Tutorials, FlagIsWrittenBeforeTheTutorialShows) {
    auto& parent = stage_.sceneLayer().emplaceChild<Node>("screen");
    // The flag is set when the tutorial is scheduled, not half a second later when it appears, and
    // the return value says whether it was scheduled.
    EXPECT_TRUE(scheduleFirstTutorial(TutorialFlags::kLuckySpin, parent, kTutorialLuckySpin, 0.5));
    EXPECT_EQ(prefs().getInt(TutorialFlags::kLuckySpin), 1);
    EXPECT_TRUE(parent.children().empty());
    // The player leaves before it appears: it is never shown again.
    parent.destroy();
    run(0.6);
    auto& next = stage_.sceneLayer().emplaceChild<Node>("screen");
    // The flag outlives the first screen, so a new parent gets nothing.
    EXPECT_FALSE(scheduleFirstTutorial(TutorialFlags::kLuckySpin, next, kTutorialLuckySpin, 0.5));
    run(0.6);
    EXPECT_TRUE(next.children().empty());

    EXPECT_TRUE(scheduleFirstTutorial(TutorialFlags::kIngame, next, kTutorialIngame, 0.5));
    run(0.6);
    ASSERT_EQ(next.children().size(), 1u);
    // The name passed in decides which tutorial class is built.
    EXPECT_NE(dynamic_cast<TutorialIngame*>(next.children()[0].get()), nullptr);
}

TEST_F(Tutorials, FreeCashTutorialLeadsIntoTheCashOutOnceAndIgnoresTheBackKey) {
    canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
    std::function<void()> redeemClosed;
    int redeemOpened = 0;
    // Stands in for the cash-out popup: it keeps the closing callback, so the test decides when
    // that popup closes.
    TutorialFreePP::open24hRedeem = [&](std::function<void()> closed) {
        ++redeemOpened;
        redeemClosed = std::move(closed);
    };
    int closed = 0;
    ASSERT_TRUE(showTutorialFreePPOnce([&] { ++closed; }));
    EXPECT_EQ(prefs().getInt(TutorialFlags::kFreePP), 1);
    auto* tutorial = dynamic_cast<TutorialFreePP*>(canvas_->cached(TutorialFreePP::kTypeName));
    ASSERT_NE(tutorial, nullptr);
    BackPressHandler::onBackKey();
    run(0.6);
    // The back key was pressed right after opening, yet the popup finishes opening and stays.
    EXPECT_EQ(tutorial->state(), Popup::State::Open);

    tutorial->onClickButton();
    EXPECT_EQ(redeemOpened, 1);
    run(0.6);
    EXPECT_EQ(closed, 0) << "the tutorial waits for the cash-out popup";
    redeemClosed();
    // The caller's callback runs only when the cash-out popup closes, and the tutorial leaves the
    // cache at the same time.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(canvas_->cached(TutorialFreePP::kTypeName), nullptr) << "the tutorial is not kept";

    // With the flag set, the call returns false and does not run the callback, so a caller that
    // needs to go on must check the result.
    EXPECT_FALSE(showTutorialFreePPOnce([&] { ++closed; }));
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace slots
