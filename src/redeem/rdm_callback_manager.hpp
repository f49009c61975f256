#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "redeem/rdm_config.hpp"

namespace slots {

class RdmSdk;

// Cash-out requests ("reviews"). Each request keeps its own callbacks and item until its answer or
// failure arrives, so two requests in flight can never debit or report for each other.
class RdmCallbackManager {
  public:
    using ReviewSuccessDelegate = std::function<void(const std::string& reviewId, int timestamp)>;
    using ReviewFailDelegate = std::function<void(long code, const std::string& message)>;

    explicit RdmCallbackManager(RdmSdk& sdk) : rdmSdk(sdk) {}

    void SendReviewByItem(const std::string& email, const std::string& paypalAccount, const RdmItem& item,
                          ReviewSuccessDelegate onSuccess, ReviewFailDelegate onFail);

    [[nodiscard]] std::size_t requestsInFlight() const { return inFlight_; }

    RdmSdk& rdmSdk;

  private:
    void onAnswer(const std::optional<std::string>& text, const RdmItem& item,
                  const ReviewSuccessDelegate& onSuccess, const ReviewFailDelegate& onFail);

    std::size_t inFlight_ = 0;
};

}  // namespace slots
