#include "redeem/rdm_callback_manager.hpp"

#include <limits>

#include "platform/core/json.hpp"
#include "platform/device/device.hpp"
#include "redeem/rdm_achievement_manager.hpp"
#include "redeem/rdm_base.hpp"
#include "redeem/rdm_sdk.hpp"
#include "redeem/rdm_store.hpp"

namespace slots {

namespace {
// What the player sees when an answer cannot be read; the log has the details.
constexpr long kUnreadableAnswer = -2;
constexpr const char* kUnreadableMessage = "review answer could not be read";

// The amount as the shortest decimal that reads back as the same float ("0.3", not 0.30000001...).
Json amountNumber(float value) {
    return RdmBase::ParseDouble(RdmBase::FloatToStirng(value)).value_or(0.0);
}
}  // namespace

void RdmCallbackManager::SendReviewByItem(const std::string& email, const std::string& paypalAccount,
                                          const RdmItem& item, ReviewSuccessDelegate onSuccess,
                                          ReviewFailDelegate onFail) {
    OrderedJson cashInfo;
    cashInfo["amount"] = amountNumber(RdmAchievementManager::GetCash(item.currency));
    cashInfo["paypalAccount"] = paypalAccount;
    cashInfo["email"] = email;
    cashInfo["itemName"] = item.name;
    cashInfo["itemValue"] = amountNumber(item.value);
    cashInfo["itemCurrency"] = item.currency;
    OrderedJson achievement = OrderedJson::object();
    for (const auto& [key, value] : RdmStore::GetAll()) achievement[key] = value;

    OrderedJson body;
    body["gameId"] = rdmSdk.initInfo.gameId;
    body["packageName"] = device().identity().identifier;
    body["system"] = RdmBase::GetSystem();
    body["deviceId"] = rdmSdk.initInfo.deviceId;
    body["idfa"] = rdmSdk.initInfo.idfa;
    body["cashInfo"] = std::move(cashInfo);
    body["achievement"] = std::move(achievement);
    const std::string text = body.dump();
    const std::string url = RdmSdk::CASH_URL();
    // The log keeps the request's shape but not the player's e-mail or payout account.
    OrderedJson logged = body;
    logged["cashInfo"]["paypalAccount"] = "***";
    logged["cashInfo"]["email"] = "***";
    RdmBase::Log(url + " : " + logged.dump());

    ++inFlight_;
    RdmBase::HttpPostJson(
        rdmSdk.host(), url, text, RdmBase::TransportKey(),
        [this, item, onSuccess, onFail](const std::optional<std::string>& answer) {
            --inFlight_;
            onAnswer(answer, item, onSuccess, onFail);
        },
        [this, onFail](long code, const std::string& error) {
            --inFlight_;
            if (onFail) onFail(code, error);
        });
}

void RdmCallbackManager::onAnswer(const std::optional<std::string>& text, const RdmItem& item,
                                  const ReviewSuccessDelegate& onSuccess, const ReviewFailDelegate& onFail) {
    const auto unreadable = [&](const std::string& why) {
        RdmBase::Log("review answer rejected: " + why);
        if (onFail) onFail(kUnreadableAnswer, kUnreadableMessage);
    };
    if (!text) return unreadable("it does not decrypt");
    RdmBase::Log(*text);
    const Json doc = Json::parse(*text, nullptr, false);
    if (!doc.is_object()) return unreadable("not a JSON object");
    const auto success = doc.find("isSuccess");
    if (success == doc.end() || !success->is_boolean()) return unreadable("isSuccess is not a boolean");

    if (!success->get<bool>()) {
        const auto msgIt = doc.find("msg");
        const std::string msg = msgIt != doc.end() && msgIt->is_string() ? msgIt->get<std::string>() : "";
        RdmBase::Log("review is not pass right now. reason:" + msg);
        if (onFail) onFail(-1, "review is not pass right now." + msg);
        return;
    }
    const auto data = doc.find("data");
    if (data == doc.end() || !data->is_object()) return unreadable("data is not an object");
    const auto reviewId = data->find("reviewId");
    if (reviewId == data->end() || !reviewId->is_string() || reviewId->get<std::string>().empty()) {
        return unreadable("data.reviewId is not a text");
    }
    const auto timestamp = data->find("timestamp");
    if (timestamp == data->end() || !timestamp->is_number_integer()) {
        return unreadable("data.timestamp is not an integer");
    }
    // Unsigned values above the signed range arrive as number_unsigned; read both through int64.
    const bool fits =
        timestamp->is_number_unsigned()
            ? timestamp->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : timestamp->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  timestamp->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return unreadable("data.timestamp does not fit in 32 bits");

    const std::string id = reviewId->get<std::string>();
    RdmAchievementManager::SubCash(item.currency, item.value);
    RdmAchievementManager::AddReviewId(id);
    RdmStore::Save();
    if (onSuccess) onSuccess(id, static_cast<int>(timestamp->get<std::int64_t>()));
}

}  // namespace slots
