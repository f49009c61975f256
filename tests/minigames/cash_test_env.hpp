#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../redeem/redeem_test_env.hpp"
#include "ads/ad_manager.hpp"
#include "minigames/popup_card_reward.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/tween.hpp"
#include "platform/crypto/aes.hpp"
#include "platform/scene/stage.hpp"
#include "redeem/rdm_api.hpp"
#include "redeem/rdm_currency_helper.hpp"
#include "redeem/rdm_helper.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"

namespace slots::testing {

// Every PayPal event draws exactly 1.00 (a doubled offer credits half of it per step); the first
// PayPal item is worth 500 and asks for 3 ads in delivery, the second has no ad condition.
inline const char* kCashConfig = R"({"isSuccess":true,"data":{"mulit_currency":[
  {"currency":"PayPal","is_float":"1",
   "item_configs":[{"item_name":"PP 500","value":"500",
                    "item_conditions":[{"name":"show_ad_number","param":"3","op":">="}]},
                   {"item_name":"PP 800","value":"800","item_conditions":[]}],
   "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"EvDirect"},
                {"name":"event_with_rate","pick_condition":"ad","param":"100","event":"EvAd"},
                {"name":"event_with_rate","pick_condition":"double","param":"100","event":"EvDouble"},
                {"name":"event_with_rate","pick_condition":"nopop","param":"100","event":"EvNopop"}],
   "cash_rule":{"name":"cost_total","params":[{"param":"0,1,1"}]}},
  {"currency":"Amazon","is_float":"1",
   "item_configs":[{"item_name":"AM 10","value":"10","item_conditions":[]}],
   "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"EvDirect"}],
   "cash_rule":{"name":"cost_total","params":[{"param":"0,1,1"}]}}]}})";

// The reward service opened on a scripted network, the cash switch on, the global overlay on a stage
// with the game's own popup templates, and rewarded ads that succeed at once unless switched off.
class CashFixture : public ::testing::Test {
protected:
    CashFixture() : http(installScriptedHttp()) {}

    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        AdManager::reset();
        AdManager::setToastHook([this](const std::string& message, double) { toasts.push_back(message); });
        setAdsAvailable(true);
        RdmHelper::resetForTests();
        canvas = std::make_unique<CanvasGlobal>(stage.overlayLayer());
        PopupCardReward::install();
        openService();
    }

    void TearDown() override {
        canvas.reset();
        RdmCurrencyHelper::setCashCard({});
        RdmHelper::resetForTests();
        AdManager::reset();
        AdManager::setEditorMode(false);
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }

    void openService(const char* config = kCashConfig) {
        RdmSdk::Create();
        RdmApi::Init({"slots", "android", "idfa-1", "0.1.0", "device-1", "organic", "com.luckyreels.slots"}, nullptr,
                     nullptr);
        for (const auto& sent : http.outstanding()) {
            if (sent.request.url.ends_with("/mulitConfigV2_1")) {
                http.answer(sent.id, 200, aes::encryptToBase64(kTestKey, config).text);
            }
        }
        http.poll();
        ASSERT_EQ(RdmApi::GetRdmStatus(), RdmStatus::RDM_OPEN);
        RdmHelper::reInit();
    }

    static void setAdsAvailable(bool on) { AdManager::setEditorMode(on); }

    // Frames of 1/60 s, as the game runs them.
    void run(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double dt = left < frame ? left : frame;
            frameLoop().step(dt);
            stage.advance(static_cast<float>(dt));
        }
    }

    [[nodiscard]] PopupCardReward* card() const {
        auto* popup = dynamic_cast<PopupCardReward*>(canvas->cached(PopupCardReward::kTypeName));
        return popup != nullptr && popup->state() == Popup::State::Open ? popup : nullptr;
    }

    // A cash-out answer of the server.
    void answerSubmit(bool accepted, const std::string& message = "Account under review") {
        ASSERT_FALSE(http.outstanding().empty());
        const std::string body = accepted ? R"({"isSuccess":true,"data":{"reviewId":"r1","timestamp":1798050000}})"
                                          : R"({"isSuccess":false,"msg":")" + message + R"("})";
        http.answer(http.outstanding().back().id, 200, aes::encryptToBase64(kTestKey, body).text);
        http.poll();
    }

    RedeemTestEnv env;
    ScriptedHttpClient& http;
    Stage stage;
    std::unique_ptr<CanvasGlobal> canvas;
    std::vector<std::string> toasts;
};

}  // namespace slots::testing
