#pragma once

#include <functional>
#include <string_view>

namespace slots {

// The way a feature offers a rewarded ad: "request_watch_rewarded_ad" with its placement, then the
// ad; when it was watched, onSuccess (the feature counts the ad and grants its reward) and then
// "watch_rewarded_ad_success". Exactly one of onSuccess and onFailed runs.
void requestRewardedAd(std::string_view placement, std::function<void()> onSuccess,
                       std::function<void()> onFailed = {});
// The free coins of the shop report their request and their success under different placements.
void requestRewardedAd(std::string_view requestPlacement, std::string_view successPlacement,
                       std::function<void()> onSuccess, std::function<void()> onFailed = {});

}  // namespace slots
