#include "redeem/redeem_api.hpp"

#include <limits>

#include "platform/core/json.hpp"
#include "redeem/redeem_achievement_manager.hpp"
#include "redeem/redeem_base.hpp"
#include "redeem/redeem_store.hpp"

namespace slots {

namespace {
RedeemSdk* openSdk() {
    RedeemSdk* sdk = RedeemSdk::getInstance();
    return sdk != nullptr && RedeemSdk::rdmStatus() == RedeemStatus::Open ? sdk : nullptr;
}

constexpr long kUnreadableAnswer = -2;
}  // namespace

void RedeemApi::init(const InitInfo& initInfo, RedeemSdk::OpenRedeemSuccess openRdmSuccess,
                  RedeemSdk::OpenRedeemFail openRdmFail) {
    RedeemSdk::create().init(initInfo, std::move(openRdmSuccess), std::move(openRdmFail));
}

RedeemStatus RedeemApi::getRedeemStatus() {
    return RedeemSdk::rdmStatus();
}

CanShowResult RedeemApi::showCollectWithEvent(const std::string& currency, const std::string& eventName) {
    RedeemSdk* sdk = openSdk();
    if (sdk == nullptr) return CanShowResult::fail("rdmsdk is not init");
    if (!sdk->rdmPopManager) return CanShowResult::fail("rdmPopManager is null");
    return sdk->rdmPopManager->canShow(currency, eventName);
}

std::optional<ValueLimit> RedeemApi::amountRange(const std::string& currency, const std::string& eventName) {
    RedeemSdk* sdk = openSdk();
    if (sdk == nullptr || !sdk->rdmPopManager) return std::nullopt;
    return sdk->rdmPopManager->amountRange(currency, eventName);
}

void RedeemApi::collectCash(const CanShowResult& result) {
    if (RedeemSdk::getInstance() == nullptr) return;
    // A refusal carries no currency and no amount; crediting it would be a no-op at best.
    if (!result.canShow || !result.currency) return;
    addCashWithType(result.coinRuleType, result.value, *result.currency);
}

void RedeemApi::addCashWithType(CoinRuleType coinRuleType, float value, const std::string& currency) {
    if (RedeemSdk::getInstance() == nullptr) return;
    RedeemAchievementManager::addCashWithType(coinRuleType, value, currency);
    RedeemStore::save();
}

float RedeemApi::getCash(const std::string& currency) {
    if (RedeemSdk::getInstance() == nullptr) return 0;
    return RedeemAchievementManager::getCash(currency);
}

int RedeemApi::getDayActive() {
    return RedeemSdk::getInstance() ? RedeemStore::getInt(RedeemAchievementManager::kActiveDay, 0) : 0;
}

void RedeemApi::setLevel(int level) {
    if (RedeemSdk::getInstance()) RedeemStore::setInt(RedeemAchievementManager::kCpLevel, level);
}

int RedeemApi::getLevel() {
    return RedeemSdk::getInstance() ? RedeemStore::getInt(RedeemAchievementManager::kCpLevel, 0) : 0;
}

void RedeemApi::setTollgate(int value) {
    if (RedeemSdk::getInstance()) RedeemStore::setInt(RedeemAchievementManager::kCpTollgate, value);
}

int RedeemApi::getTollgate() {
    return RedeemSdk::getInstance() ? RedeemStore::getInt(RedeemAchievementManager::kCpTollgate, 0) : 0;
}

void RedeemApi::incShowAdNumber() {
    if (RedeemSdk::getInstance()) RedeemStore::addInt(RedeemAchievementManager::kShowAdNumber, 1);
}

int RedeemApi::getShowAdNumber() {
    return RedeemSdk::getInstance() ? RedeemStore::getInt(RedeemAchievementManager::kShowAdNumber, 0) : 0;
}

std::optional<std::vector<std::string>> RedeemApi::getAllCurrency() {
    RedeemSdk* sdk = openSdk();
    if (sdk == nullptr || !sdk->rdmConfig) return std::nullopt;
    return sdk->rdmConfig->getAllCurrency();
}

const std::vector<RedeemItem>* RedeemApi::getAllItems(const std::string& currency) {
    RedeemSdk* sdk = openSdk();
    if (sdk == nullptr || !sdk->rdmConfig) return nullptr;
    return sdk->rdmConfig->getAllItems(currency);
}

const RedeemItem* RedeemApi::getRedeemItemByIndex(const std::string& currency, std::size_t index) {
    const auto* items = getAllItems(currency);
    if (items == nullptr || index >= items->size()) return nullptr;
    return &(*items)[index];
}

void RedeemApi::sendReviewByItem(const std::string& email, const std::string& paypalAccount, const RedeemItem& item,
                              RedeemCallbackManager::ReviewSuccessDelegate onSuccess,
                              RedeemCallbackManager::ReviewFailDelegate onFail,
                              const std::string& settlementTag) {
    RedeemSdk* sdk = openSdk();
    if (sdk == nullptr) return;
    sdk->rdmCallbackManager->sendReviewByItem(email, paypalAccount, item, std::move(onSuccess),
                                              std::move(onFail), settlementTag);
}

void RedeemApi::sendReviewWithAllAmount(const std::string& email, const std::string& paypalAccount,
                                     const std::string& currency,
                                     RedeemCallbackManager::ReviewSuccessDelegate onSuccess,
                                     RedeemCallbackManager::ReviewFailDelegate onFail,
                                     const std::string& settlementTag) {
    RedeemItem item;
    item.currency = currency;
    item.name = "AllAmount";
    item.value = getCash(currency);
    sendReviewByItem(email, paypalAccount, item, std::move(onSuccess), std::move(onFail), settlementTag);
}

void RedeemApi::getTimestampFromNetwork(const Owner& host, GetTimestampSuccess onSuccess,
                                     GetTimestampFail onFail) {
    RedeemBase::httpGet(
        host, RedeemSdk::timeUrl(),
        [onSuccess, onFail](const std::string& text) {
            const auto bad = [&](const std::string& why) {
                RedeemBase::log("timestamp answer rejected: " + why);
                if (onFail) onFail(kUnreadableAnswer, why);
            };
            const Json doc = Json::parse(text, nullptr, false);
            if (!doc.is_object()) return bad("not a JSON object");
            const auto ts = doc.find("timestamp");
            if (ts == doc.end() || !ts->is_number_integer()) return bad("timestamp is not an integer");
            // Milliseconds; the seconds must be a positive 32-bit number.
            constexpr std::int64_t kMaxMillis =
                static_cast<std::int64_t>(std::numeric_limits<int>::max()) * 1000 + 999;
            const bool tooLarge =
                ts->is_number_unsigned() && ts->get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxMillis);
            if (tooLarge || ts->get<std::int64_t>() < 1000 || ts->get<std::int64_t>() > kMaxMillis) {
                return bad("timestamp " + ts->dump() + " is out of range");
            }
            if (onSuccess) onSuccess(static_cast<int>(ts->get<std::int64_t>() / 1000));
        },
        [onFail](long code, const std::string& error) {
            if (onFail) onFail(code, error);
        });
}

}  // namespace slots
