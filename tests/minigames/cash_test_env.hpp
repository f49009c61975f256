/*
 * Sets up the cash reward tests: global state is reset before and after each test, and in between
 * a cash service runs on scripted HTTP answers. SetUp resets first, then builds the canvas on the
 * stage's overlay layer, installs the reward popup and opens the service. A test then moves time
 * with run(), picks up the offered reward through card() and answers a cash-out with
 * answerSubmit(). Derived fixtures that override SetUp or TearDown have to call these ones too.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../redeem/cash_service.hpp"
#include "ads/ad_manager.hpp"
#include "minigames/popup_card_reward.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/tweens.hpp"
#include "platform/crypto/aes.hpp"
#include "platform/scene/stage.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"

namespace slots::testing {

// The reward service opened on a scripted network, the cash switch on, the global overlay on a stage
// with the game's own popup templates, and rewarded ads that succeed at once unless switched off.
class CashFixture : public ::testing::Test {
protected:
    CashFixture() : http_(installScriptedHttp()) {}

    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        AdManager::reset();
        AdManager::setToastHook([this](const std::string& message, double) { toasts_.push_back(message); });
        setAdsAvailable(true);
        RedeemHelper::resetForTests();
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
        PopupCardReward::install();
        openService();
    }

    void TearDown() override {
        canvas_.reset();
        RedeemCurrencyHelper::setCashCard({});
        RedeemHelper::resetForTests();
        AdManager::reset();
        AdManager::setEditorMode(false);
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }

    void openService(const char* config = kCashConfig) {
        openCashService(http_, config);
        // A failed ASSERT leaves only this helper, so the caller carries on with the failure
        // recorded.
        ASSERT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open);
    }

    static void setAdsAvailable(bool on) { AdManager::setEditorMode(on); }

    // Frames of 1/60 s, as the game runs them.
    void run(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        // The last step is shortened to fit: run(0.02) makes one full frame and one of about
        // 0.0033 s. The 1e-9 limit keeps a rounding remainder from adding another frame.
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double dt = left < frame ? left : frame;
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }

    [[nodiscard]] PopupCardReward* card() const {
        // The canvas can hold a popup that is not open, so being cached is not enough; the state
        // decides.
        auto* popup = dynamic_cast<PopupCardReward*>(canvas_->cached(PopupCardReward::kTypeName));
        return popup != nullptr && popup->state() == Popup::State::Open ? popup : nullptr;
    }

    void answerSubmit(bool accepted, const std::string& message = "Account under review") {
        answerCashOut(http_, accepted, message);
    }

    RedeemTestEnv env_;
    ScriptedHttpClient& http_;
    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
    std::vector<std::string> toasts_;
};

}  // namespace slots::testing
