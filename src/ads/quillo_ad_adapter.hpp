#pragma once

#include <memory>

#include "ads/ad_adapter.hpp"
#include "platform/sdk/quillo_sdk_listeners.hpp"

namespace slots {

// The adapter over the native ad SDK. The SDK loads its ads by itself, so the adapter never reports
// a load failure; it turns the SDK's listener calls into the manager's statuses. Make it with
// std::make_shared: it registers itself with the SDK as a weakly held listener.
class QuilloAdAdapter final : public AdAdapter,
                              public QuilloSDKInterstitialAdListener,
                              public QuilloSDKRewardedVideoListener,
                              public QuilloSDKBannerAdListener,
                              public std::enable_shared_from_this<QuilloAdAdapter> {
  public:
    void initInterstitial(AdStatusHandler handler) override;
    [[nodiscard]] bool isInterstitialReady() override;
    void loadInterstitial() override;
    void showInterstitial() override;
    void initRewarded(AdStatusHandler handler) override;
    [[nodiscard]] bool isRewardedReady() override;
    void loadRewarded() override;
    void showRewarded() override;
    void displayBanner() override;
    void hideBanner() override;
    void initBanner(AdStatusHandler handler) override;
    void loadAndShowBanner() override;

    void onInterstitialAdShow(const std::string& unitId, const CallbackInfo& callbackInfo) override;
    void onInterstitialAdClose(const std::string& unitId, const CallbackInfo& callbackInfo) override;
    void onInterstitialAdClick(const std::string& unitId, const CallbackInfo& callbackInfo) override;
    void onRewardedVideoAdPlayStart(const std::string& unitId, const CallbackInfo& callbackInfo) override;
    void onRewardedVideoAdPlayFail(const std::string& unitId, const std::string& code,
                                   const std::string& message) override;
    void onRewardedVideoAdPlayClosed(const std::string& unitId, const CallbackInfo& callbackInfo) override;
    void onRewardedVideoAdPlayClicked(const std::string& unitId, const CallbackInfo& callbackInfo) override;
    void onReward(const std::string& unitId, const CallbackInfo& callbackInfo) override;
    void onAdImpress(const std::string& unitId, const CallbackInfo& callbackInfo) override;
    void onAdClick(const std::string& unitId, const CallbackInfo& callbackInfo) override;

    [[nodiscard]] bool isInited() const { return isInited_; }

  private:
    void registerWithSdk();

    bool isInited_ = false;
};

}  // namespace slots
