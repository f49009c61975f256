#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/aes.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_helper.hpp"
#include "redeem_test_env.hpp"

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

// Opens the reward service on the scripted network with `config` and turns the cash switch on.
inline void openCashService(ScriptedHttpClient& http, const char* config = kCashConfig) {
    RedeemSdk::create();
    RedeemApi::init({"slots", "android", "idfa-1", "0.1.0", "device-1", "organic", "com.luckyreels.slots"}, nullptr,
                    nullptr);
    for (const auto& sent : http.outstanding()) {
        if (sent.request.url.ends_with("/mulitConfigV2_1")) {
            http.answer(sent.id, 200, aes::encryptToBase64(kTestKey, config).text);
        }
    }
    http.poll();
    RedeemHelper::reInit();
}

// Answers the cash-out request still waiting: accepted, refused with `message`, or not reached.
enum class CashOutAnswer { Accepted, Refused, NoNetwork };
inline void answerCashOut(ScriptedHttpClient& http, CashOutAnswer answer, const std::string& message = "Account under review") {
    for (const auto& sent : http.outstanding()) {
        if (!sent.request.url.ends_with("/submitV2_1")) continue;
        if (answer == CashOutAnswer::NoNetwork) {
            http.fail(sent.id, "Could not connect to server");
        } else {
            const std::string body = answer == CashOutAnswer::Accepted
                                         ? R"({"isSuccess":true,"data":{"reviewId":"r1","timestamp":1798050000}})"
                                         : R"({"isSuccess":false,"msg":")" + message + R"("})";
            http.answer(sent.id, 200, aes::encryptToBase64(kTestKey, body).text);
        }
    }
    http.poll();
}
inline void answerCashOut(ScriptedHttpClient& http, bool accepted, const std::string& message) {
    answerCashOut(http, accepted ? CashOutAnswer::Accepted : CashOutAnswer::Refused, message);
}

}  // namespace slots::testing
