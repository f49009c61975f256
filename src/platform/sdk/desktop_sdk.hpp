#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/json.hpp"
#include "platform/core/owner.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/sdk/ad_playback.hpp"
#include "platform/sdk/desktop_sdk_options.hpp"
#include "platform/sdk/native_bridge_class.hpp"
#include "platform/sdk/quillo_payloads.hpp"
#include "platform/sdk/quillo_sdk_bridge.hpp"

namespace slots {

// What puts the stand-in's ads on the screen. Without one (headless runs, tests) ads play unseen
// and close themselves at their end.
class DesktopAdPresenter {
  public:
    virtual ~DesktopAdPresenter() = default;
    virtual void present(std::shared_ptr<const AdPlayback> playback) = 0;
    virtual void dismiss() = 0;
    virtual void setBannerVisible(bool visible, BannerPos pos) = 0;
};

// The desktop's own ad SDK, behind the same bridge as the phone's: it answers the bridge's calls,
// loads ads by itself with the configured fill rate and latency, plays them, and reports through the
// same messages and payloads, delivered on the main thread by the scheduler (never inside the call
// that caused them). Its configuration is the text the game hands to "init", read from
// "QuilloSDKConfig.json".
class DesktopQuilloSdk final : public NativeBridgeClass {
  public:
    explicit DesktopQuilloSdk(DesktopSdkOptions options = {});

    Json callStatic(std::string_view method, const Json& args) override;

    void setPresenter(std::weak_ptr<DesktopAdPresenter> presenter);
    // The close button of the shown ad; false when there is none or it may not be closed yet.
    bool closeAd();

    [[nodiscard]] std::shared_ptr<const AdPlayback> playback() const { return playback_; }
    [[nodiscard]] bool initialised() const { return initialised_; }
    [[nodiscard]] bool bannerVisible() const { return bannerVisible_; }
    [[nodiscard]] const DesktopSdkOptions& options() const { return options_; }

    // The receiver the messages go to; the game's is "NativeInternalObject".
    static constexpr std::string_view kReceiver = "NativeInternalObject";

  private:
    struct FormatConfig {
        std::string unitId;
        double fillRate = 1.0;
        double loadSeconds = 2.0;
        double retrySeconds = 10.0;
        double durationSeconds = 10.0;
        double closeableAfterSeconds = 5.0;
    };
    struct Inventory {
        std::string name;
        FormatConfig config;
        bool loaded = false;
        TaskId loadTask = 0;
    };

    void init(std::string_view configText);
    void readConfig(const Json& config);
    void startLoading(Inventory& inventory);
    void showFullScreen(PlaybackFormat format, std::string_view scene);
    void tickPlayback(double dt);
    void finishPlayback();
    bool nextShowFails();
    void showBanner(BannerPos pos);
    void hideBanner();
    [[nodiscard]] std::string staticInfoText();
    [[nodiscard]] Json adInfo(const Inventory& inventory) const;
    void send(std::string_view message, Json payload);

    DesktopSdkOptions options_;
    Random random_;
    bool initialised_ = false;
    bool paused_ = false;
    bool hasActivity_ = false;
    std::string network_ = "DesktopAds";
    std::string scene_;
    Json staticInfo_ = Json::object();
    AttributionInfo attribution_;
    double attributionDelay_ = 1.0;
    Inventory interstitial_{.name = "interstitial"};
    Inventory rewarded_{.name = "rewarded"};
    Inventory banner_{.name = "banner"};
    int shows_ = 0;
    std::shared_ptr<AdPlayback> playback_;
    TaskId playbackTask_ = 0;
    bool bannerWanted_ = false;
    bool bannerVisible_ = false;
    BannerPos bannerPos_ = BannerPos::Bottom;
    std::weak_ptr<DesktopAdPresenter> presenter_;
    Owner owner_;
};

}  // namespace slots
