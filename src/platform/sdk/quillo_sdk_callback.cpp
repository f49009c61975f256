/*
 * Routes a named SDK message with its JSON text to the banner, interstitial or rewarded listener
 * that QuilloSDKAd holds, or to AttributionHelper. Most ad messages share one path, which parses
 * the payload and passes on the unit id and callback info. Nothing is queued here, so a listener
 * has to be registered before its message arrives.
 */
#include "platform/sdk/quillo_sdk_callback.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/sdk/attribution_helper.hpp"
#include "platform/sdk/quillo_payloads.hpp"
#include "platform/sdk/quillo_sdk_ad.hpp"

namespace slots {

namespace {

// The payload is parsed before the listener is checked, so it is read even when nobody is
// registered. The callers pass generic lambdas, which lets one helper serve all three listener
// types.
template <typename Listener, typename Call>
void forwardAd(const std::shared_ptr<Listener>& listener, std::string_view jsonText, Call call) {
    const QuilloAdCallbackInfo info = QuilloAdCallbackInfo::parse(jsonText);
    if (listener) call(*listener, info);
}

}  // namespace

void QuilloSDKCallback::onMessage(std::string_view message, std::string_view jsonText) {
    log::debug("QuilloSDKCallback " + std::string(message) + " " + std::string(jsonText));
    auto& ad = QuilloSDKAd::instance();

    // Names are compared exactly, case included. The two messages that name no ad format,
    // onAdImpress and onAdClick, belong to the banner listener.
    if (message == "onAdImpress") {
        forwardAd(ad.bannerListener(), jsonText,
                  [](auto& l, const auto& i) { l.onAdImpress(i.unitId, i.callbackInfo); });
    } else if (message == "onAdClick") {
        forwardAd(ad.bannerListener(), jsonText,
                  [](auto& l, const auto& i) { l.onAdClick(i.unitId, i.callbackInfo); });
    } else if (message == "onInterstitialAdShow") {
        forwardAd(ad.interstitialListener(), jsonText,
                  [](auto& l, const auto& i) { l.onInterstitialAdShow(i.unitId, i.callbackInfo); });
    } else if (message == "onInterstitialAdClose") {
        forwardAd(ad.interstitialListener(), jsonText,
                  [](auto& l, const auto& i) { l.onInterstitialAdClose(i.unitId, i.callbackInfo); });
    } else if (message == "onInterstitialAdClick") {
        forwardAd(ad.interstitialListener(), jsonText,
                  [](auto& l, const auto& i) { l.onInterstitialAdClick(i.unitId, i.callbackInfo); });
    } else if (message == "onRewardedVideoAdPlayStart") {
        forwardAd(ad.rewardedListener(), jsonText,
                  [](auto& l, const auto& i) { l.onRewardedVideoAdPlayStart(i.unitId, i.callbackInfo); });
    } else if (message == "onRewardedVideoAdPlayClosed") {
        forwardAd(ad.rewardedListener(), jsonText,
                  [](auto& l, const auto& i) { l.onRewardedVideoAdPlayClosed(i.unitId, i.callbackInfo); });
    } else if (message == "onRewardedVideoAdPlayClicked") {
        forwardAd(ad.rewardedListener(), jsonText,
                  [](auto& l, const auto& i) { l.onRewardedVideoAdPlayClicked(i.unitId, i.callbackInfo); });
    } else if (message == "onReward") {
        forwardAd(ad.rewardedListener(), jsonText,
                  [](auto& l, const auto& i) { l.onReward(i.unitId, i.callbackInfo); });
    } else if (message == "onRewardedVideoAdPlayFail") {
        // A failure is read as a code and a message instead of callback info, so it cannot go
        // through forwardAd.
        const QuilloAdCallbackFailInfo info = QuilloAdCallbackFailInfo::parse(jsonText);
        if (auto listener = ad.rewardedListener()) {
            listener->onRewardedVideoAdPlayFail(info.unitId, info.code, info.message);
        }
    } else if (message == "setAttributionInfo") {
        // Needs no ad listener: the parsed info goes straight to the helper.
        AttributionHelper::instance().setAttributionInfo(AttributionInfo::parse(jsonText));
    } else {
        // The payload of an unknown message is not parsed; its text appears only in the debug line
        // above.
        log::warn("QuilloSDKCallback: unknown message " + std::string(message));
    }
}

}  // namespace slots
