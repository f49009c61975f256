/*
 * Wraps a rewarded ad in its pair of analytics events. The shorter overload passes its placement
 * twice to the longer one, which logs the request before asking the manager for the ad.
 */
#include "ads/rewarded_ad_request.hpp"

#include <string>

#include "ads/ad_manager.hpp"
#include "ads/analytic_helper.hpp"

namespace slots {

void requestRewardedAd(std::string_view placement, std::function<void()> onSuccess,
                       std::function<void()> onFailed) {
    requestRewardedAd(placement, placement, std::move(onSuccess), std::move(onFailed));
}

void requestRewardedAd(std::string_view requestPlacement, std::string_view successPlacement,
                       std::function<void()> onSuccess, std::function<void()> onFailed) {
    AnalyticHelper::logEventRequestWatchRewardedAd(requestPlacement);
    // The success placement is copied into a string because the callback may run after the
    // caller's text has gone.
    AdManager::showRewardedVideoValidated(
        [onSuccess = std::move(onSuccess), success = std::string(successPlacement)] {
            if (onSuccess) onSuccess();
            AnalyticHelper::logEventWatchRewardedAdSuccess(success);
        },
        std::move(onFailed));
}

}  // namespace slots
