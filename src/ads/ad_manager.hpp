#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ad_adapter.hpp"
#include "ads/ad_types.hpp"
#include "platform/core/owner.hpp"

namespace slots {

// The one way the game shows ads. It owns an adapter per format (interstitial, rewarded, banner),
// chosen from a priority number whose decimal digits name the services to try, least significant
// first; a load failure of a format moves it to the next digit. It announces a full-screen ad with
// AdActionEvent Show and its end with Hide (the sound goes quiet meanwhile) and reports shown and
// failed ads to analytics. Callers use the static operations and pass callbacks; the first call of
// any of them creates the manager, which lives for the whole run.
//
// Every showRewardedVideoValidated runs exactly one of its two callbacks: onSuccess when the ad was
// watched to its reward, onFailed when no ad was ready (after the toast), when it failed to show, or
// when it was closed before its reward.
class AdManager {
  public:
    static constexpr int kDefaultInterstitialPriority = 3;
    static constexpr int kDefaultRewardedPriority = 3;
    static constexpr int kDefaultBannerPriority = 3;
    static constexpr std::string_view kNoAdsMessage = "No more ads are available, please try again later!";
    static constexpr double kToastSeconds = 1.5;
    static constexpr double kAdapterSelectDelay = 1.0;
    static constexpr double kInterstitialReloadDelay = 30.0;

    using AdapterFactory = std::function<std::shared_ptr<AdAdapter>(AdService service)>;
    using ToastHook = std::function<void(const std::string& message, double seconds)>;

    static void startupInit();

    [[nodiscard]] static bool isInterstitialAdReady();
    static void loadInterstitialAd();
    static void showInterstitialAd(std::function<void()> finishCallback = {});

    [[nodiscard]] static bool isRewardedAdReady();
    static void loadRewardedAd();
    static void showRewardedVideo(std::function<void(bool)> callback);
    static void showRewardedVideoValidated(std::function<void()> onSuccess,
                                           std::function<void()> onFailed = {});

    static void loadAndShowBannerAd(std::function<void()> onShow = {});
    static void displayBanner();
    static void hideBanner();
    [[nodiscard]] static bool isBannerAdLoaded();

    // What the manager needs from the layers above it and from the build, set at start-up.
    // The adapter of a service (by default a QuilloAdAdapter for QuilloSDK, nothing for the others).
    static void setAdapterFactory(AdapterFactory factory);
    // The priorities the start-up selection applies (3, 3, 3 unless a build mediates more services).
    static void setPriorities(int interstitial, int rewarded, int banner);
    // The refusal toast; by default the global overlay's toast.
    static void setToastHook(ToastHook hook);
    // Runs once for every rewarded ad watched to its reward: the watch-ads mission's progress.
    static void setRewardedWatchedHook(std::function<void()> hook);
    // The development editor: rewarded ads are always ready and succeed at once, unseen.
    static void setEditorMode(bool editor);
    // Ends the manager and its work and forgets the hooks; the next call starts a fresh one.
    static void reset();

    // Read-only views of the state, for tests and the debug log.
    [[nodiscard]] static std::shared_ptr<AdAdapter> adapter(AdFormat format);
    [[nodiscard]] static std::string serviceName(AdFormat format);
    [[nodiscard]] static int factor(AdFormat format);
    [[nodiscard]] static bool initialized();
    [[nodiscard]] static bool isLoadingInterstitial();
    [[nodiscard]] static bool isLoadingBanner();
    [[nodiscard]] static bool isRewardedShowing();

    AdManager() = default;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

  private:
    struct Format {
        AdFormat format;
        std::string serviceName;
        std::shared_ptr<AdAdapter> adapter;
        int factor = 1;
        int priority = 0;
    };

    static AdManager& instance();

    void init();
    Format& slot(AdFormat format);
    void initAdapter(AdFormat format);
    AdStatusHandler handlerFor(AdFormat format, const std::shared_ptr<AdAdapter>& adapter);
    void interstitialCallback(AdStatus status, const std::optional<std::string>& message);
    void rewardedCallback(AdStatus status, const std::optional<std::string>& message);
    void bannerCallback(AdStatus status, const std::optional<std::string>& message);
    void onLoadFailed(AdFormat format, const std::weak_ptr<AdAdapter>& reporter, const std::string& message);
    void finishInterstitial();
    void reloadInterstitialLater();
    void rewardedResult(bool watched);
    void later(std::function<void()> fn);

    void doLoadInterstitial();
    void doLoadRewarded();
    [[nodiscard]] bool interstitialReady() const;
    [[nodiscard]] bool rewardedReady() const;

    bool initialized_ = false;
    Format interstitial_{AdFormat::Interstitial};
    Format rewarded_{AdFormat::Rewarded};
    Format banner_{AdFormat::Banner};
    bool isLoadingInterstitial_ = false;
    std::function<void()> interstitialAdFinishCallback_;
    std::function<void(bool)> rewardedAdFinishCallback_;
    bool rewardedShowing_ = false;
    bool isLoadingBanner_ = false;
    bool isLoadedBanner_ = false;
    std::function<void()> bannerAdPresentCallback_;
    Owner owner_;
};

}  // namespace slots
