#include "redeem/rdm_api.hpp"

#include <limits>

#include "platform/core/json.hpp"
#include "redeem/rdm_achievement_manager.hpp"
#include "redeem/rdm_base.hpp"
#include "redeem/rdm_store.hpp"

namespace slots {

namespace {
RdmSdk* openSdk() {
    RdmSdk* sdk = RdmSdk::getInstance();
    return sdk != nullptr && RdmSdk::rdmStatus() == RdmStatus::RdmOpen ? sdk : nullptr;
}

// Failure code for an answer that arrived but could not be used. Being negative, it cannot be
// mistaken for an HTTP status.
constexpr long kUnreadableAnswer = -2;
}  // namespace

void RdmApi::init(const InitInfo& initInfo, RdmSdk::OpenRdmSuccess openRdmSuccess,
                  RdmSdk::OpenRdmFail openRdmFail) {
    RdmSdk::create().init(initInfo, std::move(openRdmSuccess), std::move(openRdmFail));
}

RdmStatus RdmApi::getRdmStatus() {
    return RdmSdk::rdmStatus();
}

CanShowResult RdmApi::showCollectWithEvent(const std::string& currency, const std::string& eventName) {
    RdmSdk* sdk = openSdk();
    if (sdk == nullptr) return CanShowResult::fail("rdmsdk is not init");
    if (!sdk->rdmPopManager) return CanShowResult::fail("rdmPopManager is null");
    return sdk->rdmPopManager->canShow(currency, eventName);
}

std::optional<ValueLimit> RdmApi::amountRange(const std::string& currency, const std::string& eventName) {
    RdmSdk* sdk = openSdk();
    if (sdk == nullptr || !sdk->rdmPopManager) return std::nullopt;
    return sdk->rdmPopManager->amountRange(currency, eventName);
}

void RdmApi::collectCash(const CanShowResult& result) {
    if (RdmSdk::getInstance() == nullptr) return;
    // A refusal carries no currency and no amount; crediting it would be a no-op at best.
    if (!result.canShow || !result.currency) return;
    addCashWithType(result.coinRuleType, result.value, *result.currency);
}

void RdmApi::addCashWithType(CoinRuleType coinRuleType, float value, const std::string& currency) {
    if (RdmSdk::getInstance() == nullptr) return;
    RdmAchievementManager::addCashWithType(coinRuleType, value, currency);
    RdmStore::save();
}

float RdmApi::getCash(const std::string& currency) {
    if (RdmSdk::getInstance() == nullptr) return 0;
    return RdmAchievementManager::getCash(currency);
}

int RdmApi::getDayActive() {
    return RdmSdk::getInstance() ? RdmStore::getInt(RdmAchievementManager::kActiveDay, 0) : 0;
}

void RdmApi::setLevel(int level) {
    if (RdmSdk::getInstance()) RdmStore::setInt(RdmAchievementManager::kCpLevel, level);
}

int RdmApi::getLevel() {
    return RdmSdk::getInstance() ? RdmStore::getInt(RdmAchievementManager::kCpLevel, 0) : 0;
}

void RdmApi::setTollgate(int value) {
    if (RdmSdk::getInstance()) RdmStore::setInt(RdmAchievementManager::kCpTollgate, value);
}

int RdmApi::getTollgate() {
    return RdmSdk::getInstance() ? RdmStore::getInt(RdmAchievementManager::kCpTollgate, 0) : 0;
}

void RdmApi::incShowAdNumber() {
    if (RdmSdk::getInstance()) RdmStore::addInt(RdmAchievementManager::kShowAdNumber, 1);
}

int RdmApi::getShowAdNumber() {
    return RdmSdk::getInstance() ? RdmStore::getInt(RdmAchievementManager::kShowAdNumber, 0) : 0;
}

std::optional<std::vector<std::string>> RdmApi::getAllCurrency() {
    RdmSdk* sdk = openSdk();
    if (sdk == nullptr || !sdk->rdmConfig) return std::nullopt;
    return sdk->rdmConfig->getAllCurrency();
}

const std::vector<RdmItem>* RdmApi::getAllItems(const std::string& currency) {
    RdmSdk* sdk = openSdk();
    if (sdk == nullptr || !sdk->rdmConfig) return nullptr;
    return sdk->rdmConfig->getAllItems(currency);
}

const RdmItem* RdmApi::getRdmItemByIndex(const std::string& currency, std::size_t index) {
    const auto* items = getAllItems(currency);
    if (items == nullptr || index >= items->size()) return nullptr;
    return &(*items)[index];
}

void RdmApi::sendReviewByItem(const std::string& email, const std::string& paypalAccount, const RdmItem& item,
                              RdmCallbackManager::ReviewSuccessDelegate onSuccess,
                              RdmCallbackManager::ReviewFailDelegate onFail,
                              const std::string& settlementTag) {
    RdmSdk* sdk = openSdk();
    if (sdk == nullptr) return;
    sdk->rdmCallbackManager->sendReviewByItem(email, paypalAccount, item, std::move(onSuccess),
                                              std::move(onFail), settlementTag);
}

void RdmApi::sendReviewWithAllAmount(const std::string& email, const std::string& paypalAccount,
                                     const std::string& currency,
                                     RdmCallbackManager::ReviewSuccessDelegate onSuccess,
                                     RdmCallbackManager::ReviewFailDelegate onFail,
                                     const std::string& settlementTag) {
    RdmItem item;
    item.currency = currency;
    item.name = "AllAmount";
    item.value = getCash(currency);
    sendReviewByItem(email, paypalAccount, item, std::move(onSuccess), std::move(onFail), settlementTag);
}

void RdmApi::getTimestampFromNetwork(const Owner& host, GetTimestampSuccess onSuccess,
                                     GetTimestampFail onFail) {
    RdmBase::httpGet(
        host, RdmSdk::timeUtl(),
        [onSuccess, onFail](const std::string& text) {
            const auto bad = [&](const std::string& why) {
                RdmBase::log("timestamp answer rejected: " + why);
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
