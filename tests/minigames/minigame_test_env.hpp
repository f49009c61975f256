#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "minigames/app_time.hpp"
#include "minigames/mini_game_helper.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/store/memory_preferences.hpp"
#include "progress/coin_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/toast.hpp"

namespace slots::testing {

// Fresh stores, a manual wall clock at noon of 10 March 2026, the app opened `appSeconds` ago, the
// cash switch off and the global overlay on a stage with the game's own templates.
class MiniGameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        RedeemHelper::resetForTests();
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        CoinHelper::initCoins();
        MiniGameHelper::init();
        clock_->setLocal(2026, 3, 10, 12, 0, 0);
        setAppSecondsSource([this] { return appSeconds_; });
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
    }

    void TearDown() override {
        canvas_.reset();
        setAppSecondsSource({});
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }

    // Frames of 1/64 s (exact in binary, so whole seconds add up exactly); the app's own running
    // time moves with them.
    void run(double seconds) {
        constexpr double frame = 1.0 / 64.0;
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double dt = left < frame ? left : frame;
            appSeconds_ += dt;
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }

    [[nodiscard]] std::string toastText() const { return canvas_->toast().textMessage().text(); }

    ScopedManualWallClock clock_;
    double appSeconds_ = 3600;
    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
};

}  // namespace slots::testing
