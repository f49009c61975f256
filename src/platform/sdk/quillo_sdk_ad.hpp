#pragma once

#include <memory>
#include <string_view>

#include "platform/sdk/quillo_sdk_bridge.hpp"
#include "platform/sdk/quillo_sdk_listeners.hpp"

namespace slots {

// The SDK's ad front: readiness and show calls go to the bridge unchanged, and the listeners hear
// the SDK's ad messages. Listeners are held weakly, so an adapter the ad manager let go of is
// simply no longer told anything.
class BridgeAdapterInterface {
  public:
    explicit BridgeAdapterInterface(QuilloSDKBridge& bridge) : bridge_(bridge) {}

    [[nodiscard]] bool hasInterstitial() { return bridge_.hasInterstitial(); }
    void showInterstitial(std::string_view scene) { bridge_.showInterstitial(scene); }
    [[nodiscard]] bool hasReward() { return bridge_.hasReward(); }
    void showReward(std::string_view scene) { bridge_.showReward(scene); }
    void showOrReShowBanner(BannerPos pos) { bridge_.showOrReShowBanner(pos); }
    void hideBanner() { bridge_.hideBanner(); }

    void setQuilloSdkBannerAdListener(std::weak_ptr<QuilloSDKBannerAdListener> listener) {
        bannerListener_ = std::move(listener);
    }
    void setQuilloSdkInterstitialAdListener(std::weak_ptr<QuilloSDKInterstitialAdListener> listener) {
        interstitialListener_ = std::move(listener);
    }
    void setQuilloSdkRewardedVideoListener(std::weak_ptr<QuilloSDKRewardedVideoListener> listener) {
        rewardedListener_ = std::move(listener);
    }

    [[nodiscard]] std::shared_ptr<QuilloSDKBannerAdListener> bannerListener() const {
        return bannerListener_.lock();
    }
    [[nodiscard]] std::shared_ptr<QuilloSDKInterstitialAdListener> interstitialListener() const {
        return interstitialListener_.lock();
    }
    [[nodiscard]] std::shared_ptr<QuilloSDKRewardedVideoListener> rewardedListener() const {
        return rewardedListener_.lock();
    }

  private:
    QuilloSDKBridge& bridge_;
    std::weak_ptr<QuilloSDKBannerAdListener> bannerListener_;
    std::weak_ptr<QuilloSDKInterstitialAdListener> interstitialListener_;
    std::weak_ptr<QuilloSDKRewardedVideoListener> rewardedListener_;
};

class QuilloSDKAd {
  public:
    // Created on first use around the run's bridge.
    static BridgeAdapterInterface& instance();
    static void reset();
};

}  // namespace slots
