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

    [[nodiscard]] bool HasInterstitial() { return bridge_.HasInterstitial(); }
    void ShowInterstitial(std::string_view scene) { bridge_.ShowInterstitial(scene); }
    [[nodiscard]] bool HasReward() { return bridge_.HasReward(); }
    void ShowReward(std::string_view scene) { bridge_.ShowReward(scene); }
    void ShowOrReShowBanner(BannerPos pos) { bridge_.ShowOrReShowBanner(pos); }
    void HideBanner() { bridge_.HideBanner(); }

    void SetQuilloSDKBannerAdListener(std::weak_ptr<QuilloSDKBannerAdListener> listener) {
        bannerListener_ = std::move(listener);
    }
    void SetQuilloSDKInterstitialAdListener(std::weak_ptr<QuilloSDKInterstitialAdListener> listener) {
        interstitialListener_ = std::move(listener);
    }
    void SetQuilloSDKRewardedVideoListener(std::weak_ptr<QuilloSDKRewardedVideoListener> listener) {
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
