#include "ads/quillo_ad_adapter.hpp"

#include "platform/sdk/quillo_sdk_ad.hpp"

namespace slots {

namespace {
// The SDK's placement name for every show of this game.
constexpr std::string_view kScene = "test";
}  // namespace

void QuilloAdAdapter::registerWithSdk() {
    if (isInited_) return;
    isInited_ = true;
    auto& sdk = QuilloSDKAd::instance();
    const auto self = shared_from_this();
    sdk.setQuilloSdkBannerAdListener(std::static_pointer_cast<QuilloSDKBannerAdListener>(self));
    sdk.setQuilloSdkInterstitialAdListener(std::static_pointer_cast<QuilloSDKInterstitialAdListener>(self));
    sdk.setQuilloSdkRewardedVideoListener(std::static_pointer_cast<QuilloSDKRewardedVideoListener>(self));
}

void QuilloAdAdapter::initInterstitial(AdStatusHandler handler) {
    // The base class takes the handler before registration, so registering through this call
    // cannot set off a callback ahead of it.
    AdAdapter::initInterstitial(std::move(handler));
    registerWithSdk();
}

void QuilloAdAdapter::initRewarded(AdStatusHandler handler) {
    AdAdapter::initRewarded(std::move(handler));
    registerWithSdk();
}

void QuilloAdAdapter::initBanner(AdStatusHandler handler) {
    AdAdapter::initBanner(std::move(handler));
    registerWithSdk();
}

bool QuilloAdAdapter::isInterstitialReady() {
    return QuilloSDKAd::instance().hasInterstitial();
}

void QuilloAdAdapter::loadInterstitial() {
    // Starts no load; it only confirms an ad the SDK already holds. When none is ready, or no
    // handler is set, nothing is reported, so a caller must not wait for an answer to every load.
    if (isInterstitialReady() && interstitialCallback_) reportInterstitial(AdStatus::LoadSucceeded);
}

void QuilloAdAdapter::showInterstitial() {
    QuilloSDKAd::instance().showInterstitial(kScene);
}

bool QuilloAdAdapter::isRewardedReady() {
    return QuilloSDKAd::instance().hasReward();
}

void QuilloAdAdapter::loadRewarded() {
    // Follows the same rule as loadInterstitial: silence means that no ad is ready yet.
    if (isRewardedReady() && rewardedCallback_) reportRewarded(AdStatus::LoadSucceeded);
}

void QuilloAdAdapter::showRewarded() {
    QuilloSDKAd::instance().showReward(kScene);
}

void QuilloAdAdapter::loadAndShowBanner() {
    QuilloSDKAd::instance().showOrReShowBanner(BannerPos::Bottom);
}

void QuilloAdAdapter::displayBanner() {
    QuilloSDKAd::instance().showOrReShowBanner(BannerPos::Bottom);
}

void QuilloAdAdapter::hideBanner() {
    QuilloSDKAd::instance().hideBanner();
}

// The start of an interstitial sends no status; the manager hears of it only when it closes.
void QuilloAdAdapter::onInterstitialAdShow(const std::string&, const CallbackInfo&) {}

void QuilloAdAdapter::onInterstitialAdClose(const std::string&, const CallbackInfo&) {
    reportInterstitial(AdStatus::Closed);
}

void QuilloAdAdapter::onInterstitialAdClick(const std::string&, const CallbackInfo&) {}

void QuilloAdAdapter::onRewardedVideoAdPlayStart(const std::string&, const CallbackInfo&) {}

void QuilloAdAdapter::onRewardedVideoAdPlayFail(const std::string&, const std::string&,
                                                const std::string& message) {
    // Only the message travels on; the unit id and the error code are dropped.
    reportRewarded(AdStatus::ShowFailed, message);
}

void QuilloAdAdapter::onRewardedVideoAdPlayClosed(const std::string&, const CallbackInfo&) {
    // Closed says nothing about the reward, which arrives as a separate Rewarded status from
    // onReward. Code that pays the player must look for that one.
    reportRewarded(AdStatus::Closed);
}

void QuilloAdAdapter::onRewardedVideoAdPlayClicked(const std::string&, const CallbackInfo&) {}

void QuilloAdAdapter::onReward(const std::string&, const CallbackInfo&) {
    reportRewarded(AdStatus::Rewarded);
}

void QuilloAdAdapter::onAdImpress(const std::string&, const CallbackInfo&) {
    reportBanner(AdStatus::ShowSucceeded);
}

void QuilloAdAdapter::onAdClick(const std::string&, const CallbackInfo&) {}

}  // namespace slots
