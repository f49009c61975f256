#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ads/ad_types.hpp"

namespace slots {

// The handler an adapter reports a format's status to, with an error message or none.
using AdStatusHandler = std::function<void(AdStatus status, const std::optional<std::string>& message)>;

// What the ad manager drives any ad service through. The base does nothing and is never ready.
class AdAdapter {
  public:
    AdAdapter() = default;
    AdAdapter(const AdAdapter&) = delete;
    AdAdapter& operator=(const AdAdapter&) = delete;
    virtual ~AdAdapter() = default;

    // Forgets all three handlers: the adapter reports nothing any more.
    virtual void destroy();
    virtual void initInterstitial(AdStatusHandler handler);
    [[nodiscard]] virtual bool isInterstitialReady() { return false; }
    virtual void loadInterstitial() {}
    virtual void showInterstitial() {}
    virtual void initRewarded(AdStatusHandler handler);
    [[nodiscard]] virtual bool isRewardedReady() { return false; }
    virtual void loadRewarded() {}
    virtual void showRewarded() {}
    virtual void displayBanner() {}
    virtual void hideBanner() {}
    virtual void initBanner(AdStatusHandler handler);
    virtual void loadAndShowBanner() {}

  protected:
    // Each report goes through a copy, so a handler may destroy the adapter's handlers while it runs.
    void reportInterstitial(AdStatus status, std::optional<std::string> message = std::nullopt);
    void reportRewarded(AdStatus status, std::optional<std::string> message = std::nullopt);
    void reportBanner(AdStatus status, std::optional<std::string> message = std::nullopt);

    AdStatusHandler interstitialCallback_;
    AdStatusHandler rewardedCallback_;
    AdStatusHandler bannerCallback_;
};

}  // namespace slots
