#include "redeem/redeem_callback_manager.hpp"

#include <limits>
#include <memory>

#include "platform/core/json.hpp"
#include "platform/device/device.hpp"
#include "redeem/redeem_achievement_manager.hpp"
#include "redeem/redeem_base.hpp"
#include "redeem/redeem_sdk.hpp"
#include "redeem/redeem_store.hpp"

namespace slots {

namespace {
// What the player sees when an answer cannot be read; the log has the details.
constexpr long kUnreadableAnswer = -2;
constexpr const char* kUnreadableMessage = "review answer could not be read";

// The amount as the shortest decimal that reads back as the same float ("0.3", not 0.30000001...).
Json amountNumber(float value) {
    return RedeemBase::parseDouble(RedeemBase::floatToString(value)).value_or(0.0);
}

RedeemCallbackManager::SettlementHandler& settlementHandler() {
    static RedeemCallbackManager::SettlementHandler handler;
    return handler;
}
}  // namespace

void RedeemCallbackManager::setSettlementHandler(SettlementHandler handler) {
    settlementHandler() = std::move(handler);
}

void RedeemCallbackManager::sendReviewByItem(const std::string& email, const std::string& paypalAccount,
                                             const RedeemItem& item, ReviewSuccessDelegate onSuccess,
                                             ReviewFailDelegate onFail, const std::string& settlementTag) {
    // The same cash-out tried again after no answer came is the same request: it goes out again under
    // its first id, so a server that took the first copy does not pay it twice.
    UnsettledCashOut request;
    bool again = false;
    for (auto& waiting : UnsettledCashOuts::all()) {
        if (inFlight_.contains(waiting.requestId)) continue;
        const bool same = settlementTag.empty()
                              ? waiting.tag.empty() && waiting.currency == item.currency &&
                                    waiting.itemName == item.name && waiting.itemValue == item.value
                              : waiting.tag == settlementTag;
        if (same) {
            request = std::move(waiting);
            again = true;
            break;
        }
    }
    if (!again) {
        request.requestId = UnsettledCashOuts::newRequestId();
        request.currency = item.currency;
        request.itemName = item.name;
        request.itemValue = item.value;
        request.tag = settlementTag;
    }
    request.email = email;
    request.paypalAccount = paypalAccount;

    const auto send = [this, request, again, onSuccess, onFail] {
        // The balance as it stands once every earlier request is settled.
        UnsettledCashOut sending = request;
        sending.amount = RedeemAchievementManager::getCash(request.currency);
        UnsettledCashOuts::put(sending);
        // A request that is not written down could be paid by the server and never debited here.
        if (!RedeemStore::save()) {
            if (!again) UnsettledCashOuts::remove(sending.requestId);
            RedeemBase::log("cash-out not sent: it cannot be saved before it leaves");
            if (onFail) onFail(kNotSaved, kNotSavedMessage);
            return;
        }
        post(sending, [onSuccess, onFail](const Answer& answer) {
            if (answer.outcome == Outcome::Accepted) {
                if (onSuccess) onSuccess(answer.reviewId, answer.timestamp);
            } else if (onFail) {
                onFail(answer.code, answer.message);
            }
        });
    };
    // Any other request without an answer may have been taken by the server: settle it first, so
    // the balance this one reports (and the server checks) is the true one.
    settleUnsettled(
        [send, onFail](bool allSettled) {
            if (allSettled) return send();
            RedeemBase::log("cash-out not sent: an earlier one has no answer yet");
            if (onFail) onFail(kEarlierUnsettled, kEarlierUnsettledMessage);
        },
        request.requestId);
}

void RedeemCallbackManager::settleUnsettled(std::function<void(bool allSettled)> done,
                                            const std::string& except) {
    std::vector<UnsettledCashOut> waiting;
    for (auto& request : UnsettledCashOuts::all()) {
        if (!inFlight_.contains(request.requestId) && request.requestId != except) {
            waiting.push_back(std::move(request));
        }
    }
    if (waiting.empty()) {
        // One asked about already (the service just opened) must be answered before a new one goes.
        if (done) done(settling_.empty());
        return;
    }
    struct Progress {
        std::size_t left;
        bool allSettled = true;
        std::function<void(bool)> done;
    };
    auto progress = std::make_shared<Progress>(Progress{waiting.size(), true, std::move(done)});
    for (const auto& request : waiting) {
        RedeemBase::log("asking again about cash-out " + request.requestId);
        settling_.insert(request.requestId);
        post(request, [this, progress, id = request.requestId, tag = request.tag](const Answer& answer) {
            settling_.erase(id);
            if (answer.outcome == Outcome::Unknown) {
                progress->allSettled = false;
            } else if (settlementHandler()) {
                settlementHandler()(tag, answer.outcome == Outcome::Accepted);
            }
            if (--progress->left == 0 && progress->done) progress->done(progress->allSettled);
        });
    }
}

void RedeemCallbackManager::post(const UnsettledCashOut& request, AnswerHandler then) {
    OrderedJson cashInfo;
    cashInfo["amount"] = amountNumber(request.amount);
    cashInfo["paypalAccount"] = request.paypalAccount;
    cashInfo["email"] = request.email;
    cashInfo["itemName"] = request.itemName;
    cashInfo["itemValue"] = amountNumber(request.itemValue);
    cashInfo["itemCurrency"] = request.currency;
    OrderedJson achievement = OrderedJson::object();
    for (const auto& [key, value] : RedeemStore::getAll()) achievement[key] = value;

    OrderedJson body;
    body["gameId"] = rdmSdk.initInfo.gameId;
    body["packageName"] = device().identity().identifier;
    body["system"] = RedeemBase::getSystem();
    body["deviceId"] = rdmSdk.initInfo.deviceId;
    body["idfa"] = rdmSdk.initInfo.idfa;
    body["cashInfo"] = std::move(cashInfo);
    body["achievement"] = std::move(achievement);
    body["requestId"] = request.requestId;
    const std::string text = body.dump();
    const std::string url = RedeemSdk::cashUrl();
    // The log keeps the request's shape but not the player's e-mail or payout account.
    OrderedJson logged = body;
    logged["cashInfo"]["paypalAccount"] = "***";
    logged["cashInfo"]["email"] = "***";
    RedeemBase::log(url + " : " + logged.dump());

    inFlight_.insert(request.requestId);
    const auto unanswered = [this, id = request.requestId] {
        inFlight_.erase(id);
        RedeemBase::log("cash-out " + id + " has no answer; it is asked about again before the next one");
    };
    RedeemBase::httpPostJson(
        rdmSdk.host(), url, text, RedeemBase::transportKey(),
        [this, request, then](const std::optional<std::string>& answer) {
            inFlight_.erase(request.requestId);
            const Answer settled = settle(answer, request);
            if (settled.outcome == Outcome::Unknown) {
                RedeemBase::log("cash-out " + request.requestId + " stays unsettled");
            }
            if (then) then(settled);
        },
        [unanswered, then](long code, const std::string& error) {
            unanswered();
            if (then) then(Answer{Outcome::Unknown, {}, 0, code, error});
        });
}

RedeemCallbackManager::Answer RedeemCallbackManager::settle(const std::optional<std::string>& text,
                                                            const UnsettledCashOut& request) {
    const auto unreadable = [&](const std::string& why) {
        RedeemBase::log("review answer rejected: " + why);
        return Answer{Outcome::Unknown, {}, 0, kUnreadableAnswer, kUnreadableMessage};
    };
    if (!text) return unreadable("it does not decrypt");
    RedeemBase::log(*text);
    const Json doc = Json::parse(*text, nullptr, false);
    if (!doc.is_object()) return unreadable("not a JSON object");
    const auto success = doc.find("isSuccess");
    if (success == doc.end() || !success->is_boolean()) return unreadable("isSuccess is not a boolean");

    if (!success->get<bool>()) {
        const auto msgIt = doc.find("msg");
        const std::string msg = msgIt != doc.end() && msgIt->is_string() ? msgIt->get<std::string>() : "";
        RedeemBase::log("review is not pass right now. reason:" + msg);
        UnsettledCashOuts::remove(request.requestId);
        RedeemStore::save();
        return Answer{Outcome::Refused, {}, 0, -1, "review is not pass right now." + msg};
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
    // The debit, the review id and the end of the written-down request go to disk in one save.
    RedeemAchievementManager::subCash(request.currency, request.itemValue);
    RedeemAchievementManager::addReviewId(id);
    UnsettledCashOuts::remove(request.requestId);
    RedeemStore::save();
    return Answer{Outcome::Accepted, id, static_cast<int>(timestamp->get<std::int64_t>()), 0, {}};
}

}  // namespace slots
