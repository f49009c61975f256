#include "redeem/rdm_api.hpp"

#include <limits>

#include "platform/core/json.hpp"
#include "redeem/rdm_achievement_manager.hpp"
#include "redeem/rdm_base.hpp"
#include "redeem/rdm_store.hpp"

namespace slots {

namespace {
RdmSdk* openSdk() {
    RdmSdk* sdk = RdmSdk::GetInstance();
    return sdk != nullptr && RdmSdk::rdmStatus() == RdmStatus::RDM_OPEN ? sdk : nullptr;
}

constexpr long kUnreadableAnswer = -2;
}  // namespace

void RdmApi::Init(const InitInfo& initInfo, RdmSdk::OpenRdmSuccess openRdmSuccess,
                  RdmSdk::OpenRdmFail openRdmFail) {
    RdmSdk::Create().Init(initInfo, std::move(openRdmSuccess), std::move(openRdmFail));
}

RdmStatus RdmApi::GetRdmStatus() {
    return RdmSdk::rdmStatus();
}

CanShowResult RdmApi::ShowCollectWithEvent(const std::string& currency, const std::string& eventName) {
    RdmSdk* sdk = openSdk();
    if (sdk == nullptr) return CanShowResult::Fail("rdmsdk is not init");
    if (!sdk->rdmPopManager) return CanShowResult::Fail("rdmPopManager is null");
    return sdk->rdmPopManager->CanShow(currency, eventName);
}

std::optional<ValueLimit> RdmApi::amountRange(const std::string& currency, const std::string& eventName) {
    RdmSdk* sdk = openSdk();
    if (sdk == nullptr || !sdk->rdmPopManager) return std::nullopt;
    return sdk->rdmPopManager->amountRange(currency, eventName);
}

void RdmApi::CollectCash(const CanShowResult& result) {
    if (RdmSdk::GetInstance() == nullptr) return;
    // A refusal carries no currency and no amount; crediting it would be a no-op at best.
    if (!result.canShow || !result.currency) return;
    AddCashWithType(result.coinRuleType, result.value, *result.currency);
}

void RdmApi::AddCashWithType(CoinRuleType coinRuleType, float value, const std::string& currency) {
    if (RdmSdk::GetInstance() == nullptr) return;
    RdmAchievementManager::AddCashWithType(coinRuleType, value, currency);
    RdmStore::Save();
}

float RdmApi::GetCash(const std::string& currency) {
    if (RdmSdk::GetInstance() == nullptr) return 0;
    return RdmAchievementManager::GetCash(currency);
}

int RdmApi::GetDayActive() {
    return RdmSdk::GetInstance() ? RdmStore::GetInt(RdmAchievementManager::ACTIVE_DAY, 0) : 0;
}

void RdmApi::SetLevel(int level) {
    if (RdmSdk::GetInstance()) RdmStore::SetInt(RdmAchievementManager::CP_LEVEL, level);
}

int RdmApi::GetLevel() {
    return RdmSdk::GetInstance() ? RdmStore::GetInt(RdmAchievementManager::CP_LEVEL, 0) : 0;
}

void RdmApi::SetTollgate(int value) {
    if (RdmSdk::GetInstance()) RdmStore::SetInt(RdmAchievementManager::CP_TOLLGATE, value);
}

int RdmApi::GetTollgate() {
    return RdmSdk::GetInstance() ? RdmStore::GetInt(RdmAchievementManager::CP_TOLLGATE, 0) : 0;
}

void RdmApi::IncShowAdNumber() {
    if (RdmSdk::GetInstance()) RdmStore::AddInt(RdmAchievementManager::SHOW_AD_NUMBER, 1);
}

int RdmApi::GetShowAdNumber() {
    return RdmSdk::GetInstance() ? RdmStore::GetInt(RdmAchievementManager::SHOW_AD_NUMBER, 0) : 0;
}

std::optional<std::vector<std::string>> RdmApi::GetAllCurrency() {
    RdmSdk* sdk = openSdk();
    if (sdk == nullptr || !sdk->rdmConfig) return std::nullopt;
    return sdk->rdmConfig->GetAllCurrency();
}

const std::vector<RdmItem>* RdmApi::GetAllItems(const std::string& currency) {
    RdmSdk* sdk = openSdk();
    if (sdk == nullptr || !sdk->rdmConfig) return nullptr;
    return sdk->rdmConfig->GetAllItems(currency);
}

const RdmItem* RdmApi::GetRdmItemByIndex(const std::string& currency, std::size_t index) {
    const auto* items = GetAllItems(currency);
    if (items == nullptr || index >= items->size()) return nullptr;
    return &(*items)[index];
}

void RdmApi::SendReviewByItem(const std::string& email, const std::string& paypalAccount, const RdmItem& item,
                              RdmCallbackManager::ReviewSuccessDelegate onSuccess,
                              RdmCallbackManager::ReviewFailDelegate onFail,
                              const std::string& settlementTag) {
    RdmSdk* sdk = openSdk();
    if (sdk == nullptr) return;
    sdk->rdmCallbackManager->SendReviewByItem(email, paypalAccount, item, std::move(onSuccess),
                                              std::move(onFail), settlementTag);
}

void RdmApi::SendReviewWithAllAmount(const std::string& email, const std::string& paypalAccount,
                                     const std::string& currency,
                                     RdmCallbackManager::ReviewSuccessDelegate onSuccess,
                                     RdmCallbackManager::ReviewFailDelegate onFail,
                                     const std::string& settlementTag) {
    RdmItem item;
    item.currency = currency;
    item.name = "AllAmount";
    item.value = GetCash(currency);
    SendReviewByItem(email, paypalAccount, item, std::move(onSuccess), std::move(onFail), settlementTag);
}

void RdmApi::GetTimestampFromNetwork(const Owner& host, GetTimestampSuccess onSuccess,
                                     GetTimestampFail onFail) {
    RdmBase::HttpGET(
        host, RdmSdk::TIME_UTL(),
        [onSuccess, onFail](const std::string& text) {
            const auto bad = [&](const std::string& why) {
                RdmBase::Log("timestamp answer rejected: " + why);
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
