#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/crypto/aes.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_config_manager.hpp"
#include "redeem/redeem_test_env.hpp"
#include "redeem/unsettled_cash_outs.hpp"

// The reward server's answers, after decryption, driven through the service the way the game meets
// them. The first byte picks the answer:
//   0  the configuration, encrypted; the events it configures are then asked and collected
//   1  the answer to a cash-out of 500 from a balance of 600, encrypted
//   2  the server time (plain text, as the server sends it)
//   3  the configuration as it stands, not encrypted (a wrong key or a proxy's page)
// The rest is the answer. No answer may credit or debit a balance except an accepted cash-out, which
// debits the item's value exactly once.

namespace {

using slots::testing::kTestKey;

constexpr const char* kConfig = R"({"isSuccess":true,"data":{"mulit_currency":[
  {"currency":"PayPal","is_float":"1",
   "item_configs":[{"item_name":"PP 500","value":"500","item_conditions":[]}],
   "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"EvDirect"}],
   "cash_rule":{"name":"cost_total","params":[{"param":"0,1,1"}]}}]}})";

const slots::InitInfo kInfo{"slots", "android", "idfa-1", "0.1.0", "device-1", "organic", "com.luckyreels.slots"};

slots::testing::RedeemTestEnv& env() {
    static slots::testing::RedeemTestEnv instance;
    return instance;
}

// A fresh service whose configuration request gets `body` as its answer.
void openWith(slots::ScriptedHttpClient& http, const std::string& body) {
    std::filesystem::remove(env().dataDir / slots::RedeemConfigManager::kFileName);
    slots::RedeemSdk::destroy();
    slots::RedeemApi::init(kInfo, nullptr, nullptr);
    for (const auto& sent : http.outstanding()) {
        if (sent.request.url.ends_with("/mulitConfigV2_1")) http.answer(sent.id, 200, body);
    }
    http.poll();
}

std::string encrypted(std::string_view plain) {
    return slots::aes::encryptToBase64(kTestKey, plain).text;
}

void askEveryEvent() {
    const auto currencies = slots::RedeemApi::getAllCurrency();
    if (!currencies) return;
    auto* sdk = slots::RedeemSdk::getInstance();
    for (const auto& currency : *currencies) {
        const float before = slots::RedeemApi::getCash(currency);
        if (!std::isfinite(before)) std::abort();
        const auto* config = sdk->rdmConfig->findCurrency(currency);
        for (const auto& rule : config->popRules) {
            const auto result = slots::RedeemApi::showCollectWithEvent(currency, rule.eventName);
            if (result.canShow && (!std::isfinite(result.value) || result.value < 0)) std::abort();
            slots::RedeemApi::collectCash(result);
        }
        (void)slots::RedeemApi::getRedeemItemByIndex(currency, 0);
    }
}

void cashOut(slots::ScriptedHttpClient& http, const std::string& body) {
    openWith(http, encrypted(kConfig));
    if (slots::RedeemApi::getRedeemStatus() != slots::RedeemStatus::Open) std::abort();
    const float start = slots::RedeemApi::getCash("PayPal");
    slots::RedeemApi::addCashWithType(slots::CoinRuleType::Fixed, 600, "PayPal");
    const float funded = slots::RedeemApi::getCash("PayPal");
    int successes = 0;
    int failures = 0;
    slots::RedeemApi::sendReviewByItem(
        "player@example.com", "player@example.com", *slots::RedeemApi::getRedeemItemByIndex("PayPal", 0),
        [&](const std::string&, int) { ++successes; }, [&](long, const std::string&) { ++failures; });
    for (const auto& sent : http.outstanding()) {
        if (sent.request.url.ends_with("/submitV2_1")) http.answer(sent.id, 200, body);
    }
    http.poll();
    const float after = slots::RedeemApi::getCash("PayPal");
    if (successes + failures != 1) std::abort();
    if (successes == 1 ? after != funded - 500 : after != funded) std::abort();
    (void)start;
}

void serverTime(slots::ScriptedHttpClient& http, const std::string& body) {
    slots::Owner host;
    int answers = 0;
    slots::RedeemApi::getTimestampFromNetwork(
        host,
        [&](int seconds) {
            ++answers;
            if (seconds <= 0) std::abort();
        },
        [&](long, const std::string&) { ++answers; });
    for (const auto& sent : http.outstanding()) http.answer(sent.id, 200, body);
    http.poll();
    if (answers != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    env();
    slots::log::setQuiet(true);
    // Each input is a game of its own: nothing left unsettled by an earlier one is asked about again.
    slots::protectedPrefs().deleteKey(slots::UnsettledCashOuts::kKey);
    auto& http = slots::testing::installScriptedHttp();
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            openWith(http, encrypted(body));
            askEveryEvent();
            break;
        case 1:
            cashOut(http, encrypted(body));
            break;
        case 2:
            serverTime(http, body);
            break;
        default:
            openWith(http, body);
            askEveryEvent();
            break;
    }
    slots::RedeemSdk::destroy();
    // Retries wait on game time, which never moves here; their tasks would pile up.
    slots::scheduler().clear();
    slots::log::clearMessages();
    return 0;
}
