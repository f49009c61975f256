/*
 * Calls the tutorial and rating functions that fillTutorialServices puts into a SpinServices and
 * checks that each reports back when it is done. The machine waits for that callback, so the tests
 * count its calls: one too few would hold the game up, one too many would resume it twice. Windows
 * are looked up by name on the overlay or the scene, operated directly, and given time through
 * run(), which steps the frame loop and the stage together.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/scene/stage.hpp"
#include "platform/store/memory_preferences.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/popup_rating.hpp"
#include "shell/rating_helper.hpp"
#include "shell/tutorial_director.hpp"
#include "shell/tutorial_free_pp.hpp"
#include "slot/spin_services.hpp"
#include "spin/tutorial_services.hpp"

namespace slots {
namespace {

// The machine's tutorial and rating services on the game's stage, with its global overlay.
class TutorialServices : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        // A clock set by hand keeps the day from changing in the middle of a test, which the
        // rating's once-a-day check depends on.
        clock_->setLocal(2026, 3, 14, 12);
        RatingHelper::init();
        canvas_ = std::make_unique<CanvasGlobal>(stage().overlayLayer());
        fillTutorialServices(services_);
    }
    void TearDown() override {
        stage().sceneLayer().destroyChildren();
        canvas_.reset();
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }
    void run(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        // The last step is cut to the time left, and the small bound keeps a rounding remainder
        // from adding an extra, nearly empty frame.
        for (double t = seconds; t > 1e-9; t -= frame) {
            const double dt = std::min(frame, t);
            frameLoop().step(dt);
            stage().advance(static_cast<float>(dt));
        }
    }

    ScopedManualWallClock clock_;
    std::unique_ptr<CanvasGlobal> canvas_;
    SpinServices services_;
};

TEST_F(TutorialServices, TutorialsShowWhereTheyBelongAndEndOnce) {
    const struct {
        const char* name;
        bool onOverlay;
    } cases[] = {{kTutorialWinLine, true}, {kTutorialIngame, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int ended = 0;
        services_.showTutorial(c.name, [&] { ++ended; });
        // The two tutorials have different parents, so finding the node here also proves it was
        // put in the right place.
        Node& parent = c.onOverlay ? canvas_->globalCanvas() : stage().sceneLayer();
        auto* tutorial = dynamic_cast<TutorialDirector*>(parent.child(c.name));
        ASSERT_NE(tutorial, nullptr);
        tutorial->skipTuts();
        // A second skip while the first is still closing must not report the end again. After 0.6
        // s the node is gone and the count is still one.
        tutorial->skipTuts();
        run(0.6);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(parent.child(c.name), nullptr);
    }
    int missing = 0;
    // For an unknown name the callback comes during the call itself, with no frames run.
    services_.showTutorial("TutorialNowhere", [&] { ++missing; });
    EXPECT_EQ(missing, 1) << "a tutorial without a template does not hold the machine up";
}

TEST_F(TutorialServices, FreeCashTutorialHandsBackToTheMachineOnItsButton) {
    int ended = 0;
    services_.showTutorial(TutorialFreePP::kTypeName, [&] { ++ended; });
    auto* popup = dynamic_cast<TutorialFreePP*>(canvas_->cached(TutorialFreePP::kTypeName));
    ASSERT_NE(popup, nullptr);
    run(0.5);
    // The button reports back at once; the count is checked without another frame.
    popup->onClickButton();
    EXPECT_EQ(ended, 1);
}

TEST_F(TutorialServices, TheRatingShowsOnlyWhileTheDayAllowsIt) {
    ASSERT_TRUE(services_.ratingAllowed());
    int closed = 0;
    services_.showRating([&] { ++closed; });
    auto* popup = dynamic_cast<PopupRating*>(canvas_->cached(PopupRating::kTypeName));
    ASSERT_NE(popup, nullptr);
    // Showing the window already uses up the day, before it is closed. The later request therefore
    // opens nothing and calls back immediately, taking the count to two without run().
    EXPECT_FALSE(services_.ratingAllowed());
    popup->close();
    run(0.6);
    EXPECT_EQ(closed, 1);
    services_.showRating([&] { ++closed; });
    EXPECT_EQ(closed, 2) << "refused today: the machine goes on at once";
}

}  // namespace
}  // namespace slots
