#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>

#include "redeem/redeem_config.hpp"
#include "redeem/unsettled_cash_outs.hpp"

namespace slots {

class RedeemSdk;

// Cash-out requests ("reviews"). Each request keeps its own callbacks and item until its answer or
// failure arrives, so two requests in flight can never debit or report for each other.
//
// Every request carries a request id and is written down (UnsettledCashOuts) before it leaves. Only
// the server's answer settles it: accepted debits the balance, refused drops it. A request cut off
// (killed game, timeout, unreadable answer) stays written down and is sent again with the same id
// when the service opens, when the player tries the same cash-out again, and before any other new
// one; the server answers a repeated id with its first answer, so a cash-out the server took is
// debited exactly once.
class RedeemCallbackManager {
  public:
    using ReviewSuccessDelegate = std::function<void(const std::string& reviewId, int timestamp)>;
    using ReviewFailDelegate = std::function<void(long code, const std::string& message)>;
    // Told when a request sent in an earlier attempt is settled: `tag` is the one given at sending.
    using SettlementHandler = std::function<void(const std::string& tag, bool accepted)>;

    // The code and message of a new cash-out refused because an earlier one still has no answer.
    static constexpr long kEarlierUnsettled = -3;
    static constexpr const char* kEarlierUnsettledMessage =
        "an earlier cash-out is still being checked, please try again later";
    // ... and because it cannot be written down before it leaves (nothing can be saved).
    static constexpr long kNotSaved = -4;
    static constexpr const char* kNotSavedMessage = "your progress cannot be saved right now, please try again later";

    explicit RedeemCallbackManager(RedeemSdk& sdk) : rdmSdk(sdk) {}

    void sendReviewByItem(const std::string& email, const std::string& paypalAccount, const RedeemItem& item,
                          ReviewSuccessDelegate onSuccess, ReviewFailDelegate onFail,
                          const std::string& settlementTag = {});

    // Sends again every written-down request that is not in flight (but `except`); `done(true)` once
    // all of them are settled, `done(false)` when one is still without an answer.
    void settleUnsettled(std::function<void(bool allSettled)> done = nullptr, const std::string& except = {});

    static void setSettlementHandler(SettlementHandler handler);

    [[nodiscard]] std::size_t requestsInFlight() const { return inFlight_.size(); }

    RedeemSdk& rdmSdk;

  private:
    enum class Outcome { Accepted, Refused, Unknown };
    struct Answer {
        Outcome outcome = Outcome::Unknown;
        std::string reviewId;
        int timestamp = 0;
        long code = 0;
        std::string message;
    };
    using AnswerHandler = std::function<void(const Answer&)>;

    void post(const UnsettledCashOut& request, AnswerHandler then);
    [[nodiscard]] Answer settle(const std::optional<std::string>& text, const UnsettledCashOut& request);

    std::set<std::string> inFlight_;  // request ids
    std::set<std::string> settling_;  // the ones among them sent again to be settled
};

}  // namespace slots
