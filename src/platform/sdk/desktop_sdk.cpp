#include "platform/sdk/desktop_sdk.hpp"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/sdk/native_receivers.hpp"

namespace slots {

namespace {

// A missing key falls back silently; a wrong type or a negative number falls back with a warning,
// so callers get a value of at least 0 as long as their fallback is one.
double readNumber(const Json& object, const char* key, double fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number() || it->get<double>() < 0.0) {
        log::warn(std::string("QuilloSDKConfig.json: \"") + key + "\" must be a number of at least 0");
        return fallback;
    }
    return it->get<double>();
}

std::string readText(const Json& object, const char* key, std::string fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string()) {
        log::warn(std::string("QuilloSDKConfig.json: \"") + key + "\" must be text");
        return fallback;
    }
    return it->get<std::string>();
}

std::string hexId(Random& random) {
    std::ostringstream out;
    out << std::hex << random.next();
    return out.str();
}

// A device id that stays the same across runs, as a phone's would: the reward server keys the
// player's cash-out records by it.
std::string installDeviceId() {
    const auto file = paths::dataDir() / "sdk_device_id";
    {
        // The inner block closes this reader before the same file is opened for writing below.
        std::ifstream in(file);
        std::string id;
        if (in >> id && !id.empty()) return id;
    }
    Random random(std::random_device{}());
    std::string id = "desktop-" + hexId(random);
    std::ofstream out(file, std::ios::trunc);
    out << id << '\n';
    // With an error code the call does not throw, so a file system that refuses the permissions
    // does not stop the id from being used.
    std::error_code ec;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    if (!out) log::warn("QuilloSDK: cannot keep the device id in " + file.string());
    return id;
}

}  // namespace

DesktopQuilloSdk::DesktopQuilloSdk(DesktopSdkOptions options) : options_(options), random_(options.seed) {
    // What is not named here keeps the FormatConfig default, such as a fill rate of 1.0 and a
    // retry after 10 seconds. readConfig() later uses these values as its fallbacks.
    interstitial_.config = {
        .unitId = "desktop_interstitial", .durationSeconds = 6.0, .closeableAfterSeconds = 3.0};
    rewarded_.config = {.unitId = "desktop_rewarded", .durationSeconds = 15.0, .closeableAfterSeconds = 5.0};
    banner_.config = {.unitId = "desktop_banner", .loadSeconds = 1.0};
}

void DesktopQuilloSdk::setPresenter(std::weak_ptr<DesktopAdPresenter> presenter) {
    presenter_ = std::move(presenter);
}

Json DesktopQuilloSdk::callStatic(std::string_view method, const Json& args) {
    const auto textArg = [&args]() -> std::string {
        return args.is_array() && !args.empty() && args[0].is_string() ? args[0].get<std::string>()
                                                                       : std::string();
    };
    if (method == "setActivity") {
        hasActivity_ = true;
    } else if (method == "init") {
        init(textArg());
    } else if (method == "onPause") {
        paused_ = true;
    } else if (method == "onResume") {
        paused_ = false;
    } else if (method == "log") {
        log::debug("QuilloSDK log " + textArg());
    } else if (method == "getStaticInfo") {
        return staticInfoText();
    } else if (method == "hasInterstitial") {
        return initialised_ && interstitial_.loaded && !playback_;
    } else if (method == "hasReward") {
        return initialised_ && rewarded_.loaded && !playback_;
    } else if (method == "showInterstitial") {
        showFullScreen(PlaybackFormat::Interstitial, textArg());
    } else if (method == "showReward") {
        showFullScreen(PlaybackFormat::Rewarded, textArg());
    } else if (method == "showOrReShowBanner") {
        const bool top =
            args.is_array() && !args.empty() && args[0].is_number_integer() && args[0].get<int>() == 0;
        showBanner(top ? BannerPos::Top : BannerPos::Bottom);
    } else if (method == "hideBanner") {
        hideBanner();
    } else {
        log::warn("QuilloSDK stand-in: no method " + std::string(method));
    }
    return nullptr;
}

void DesktopQuilloSdk::init(std::string_view configText) {
    // A second init is ignored, so the attribution and the first loads are scheduled once.
    if (initialised_) return;
    if (!hasActivity_) log::warn("QuilloSDK stand-in: init without an activity");
    // With exceptions turned off, broken text gives a discarded value, which the check below
    // catches.
    const Json config = Json::parse(configText, nullptr, false);
    if (config.is_discarded() || !config.is_object()) {
        log::warn("QuilloSDKConfig.json is not a JSON object; the stand-in uses its defaults");
    } else {
        readConfig(config);
    }
    initialised_ = true;
    log::info("QuilloSDK stand-in ready: fill " +
              (options_.fillRate ? std::to_string(*options_.fillRate) : std::string("as configured")));

    // Applied after readConfig(), so the option beats the configured delay.
    if (options_.attributionDelaySeconds) attributionDelay_ = *options_.attributionDelaySeconds;
    scheduler().after(owner_, attributionDelay_,
                      [this] { send("setAttributionInfo", attribution_.toJson()); });
    startLoading(interstitial_);
    startLoading(rewarded_);
    startLoading(banner_);
}

void DesktopQuilloSdk::readConfig(const Json& config) {
    network_ = readText(config, "network", network_);
    if (const auto it = config.find("staticInfo"); it != config.end() && it->is_object()) staticInfo_ = *it;

    if (const auto it = config.find("attribution"); it != config.end() && it->is_object()) {
        const Json& a = *it;
        attributionDelay_ = readNumber(a, "delaySeconds", attributionDelay_);
        attribution_.attrid = readText(a, "attrid", "");
        attribution_.network = readText(a, "network", "");
        attribution_.campaign = readText(a, "campaign", "");
        attribution_.adgroup = readText(a, "adgroup", "");
        attribution_.creative = readText(a, "creative", "");
    }

    const auto ads = config.find("ads");
    if (ads == config.end() || !ads->is_object()) return;
    // Each inventory's name doubles as its key under "ads". A format without an object there keeps
    // its defaults, and within an object each missing field keeps its own.
    for (Inventory* inventory : {&interstitial_, &rewarded_, &banner_}) {
        const auto it = ads->find(inventory->name);
        if (it == ads->end() || !it->is_object()) continue;
        FormatConfig& c = inventory->config;
        c.unitId = readText(*it, "unitId", c.unitId);
        // A rate of 1.5 is cut to 1.0, while -0.2 never gets to the clamp: readNumber() warns and
        // returns the earlier rate.
        c.fillRate = std::clamp(readNumber(*it, "fillRate", c.fillRate), 0.0, 1.0);
        c.loadSeconds = readNumber(*it, "loadSeconds", c.loadSeconds);
        c.retrySeconds = readNumber(*it, "retrySeconds", c.retrySeconds);
        c.durationSeconds = readNumber(*it, "durationSeconds", c.durationSeconds);
        c.closeableAfterSeconds = readNumber(*it, "closeableAfterSeconds", c.closeableAfterSeconds);
    }
}

void DesktopQuilloSdk::startLoading(Inventory& inventory) {
    // loadTask holds either the running load or the wait for a retry, so a format has at most one
    // of them at a time and calling this again is harmless.
    if (inventory.loaded || scheduler().pending(inventory.loadTask)) return;
    // The option replaces the load time alone; the retry wait still comes from the configuration.
    const double latency = options_.loadSeconds.value_or(inventory.config.loadSeconds);
    inventory.loadTask = scheduler().after(owner_, latency, [this, &inventory] {
        inventory.loadTask = 0;
        const double rate = options_.fillRate.value_or(inventory.config.fillRate);
        // The first test makes a rate of 0 a sure no-fill and skips the random draw.
        if (rate > 0.0 && random_.unit() < rate) {
            inventory.loaded = true;
            log::debug("QuilloSDK stand-in: " + inventory.name + " ad loaded");
            // A banner asked for before it was loaded appears now, at the position asked for last.
            if (&inventory == &banner_ && bannerWanted_) showBanner(bannerPos_);
            return;
        }
        log::debug("QuilloSDK stand-in: no fill for " + inventory.name);
        // Like a real SDK, it keeps trying by itself after a no-fill.
        inventory.loadTask = scheduler().after(owner_, inventory.config.retrySeconds, [this, &inventory] {
            // Cleared before startLoading(), whose pending check would otherwise look at the id of
            // the task that is running right now.
            inventory.loadTask = 0;
            startLoading(inventory);
        });
    });
}

bool DesktopQuilloSdk::nextShowFails() {
    // One count serves both formats. With EveryOther the first show plays, the second fails and
    // the third plays, even when interstitials and rewarded ads alternate.
    ++shows_;
    switch (options_.showFailures) {
        case DesktopSdkOptions::ShowFailures::Never:
            return false;
        case DesktopSdkOptions::ShowFailures::EveryOther:
            return shows_ % 2 == 0;
        case DesktopSdkOptions::ShowFailures::Always:
            return true;
    }
    return false;
}

void DesktopQuilloSdk::showFullScreen(PlaybackFormat format, std::string_view scene) {
    const bool rewarded = format == PlaybackFormat::Rewarded;
    Inventory& inventory = rewarded ? rewarded_ : interstitial_;

    // The first reason that applies is reported. nextShowFails() has to stay last because it
    // counts: shows refused for another reason must not shift the every-other pattern. A failure
    // leaves inventory.loaded as it was, so an ad that failed to play can be shown again without a
    // new load.
    std::string failure;
    if (!initialised_) {
        failure = "the SDK is not initialised";
    } else if (playback_) {
        failure = "another ad is showing";
    } else if (!inventory.loaded) {
        failure = "no ad is loaded";
    } else if (nextShowFails()) {
        failure = "the ad failed to play";
    }
    if (!failure.empty()) {
        log::info("QuilloSDK stand-in: " + inventory.name + " show failed: " + failure);
        if (rewarded) {
            send("onRewardedVideoAdPlayFail",
                 QuilloAdCallbackFailInfo{.unitId = inventory.config.unitId, .code = "-1", .message = failure}
                     .toJson());
        } else {
            // The SDK has no failure message for interstitials; it reports the ad as closed at once,
            // so the game is never left waiting behind an ad that never came.
            send("onInterstitialAdClose", adInfo(inventory));
        }
        return;
    }

    // adInfo() reports this scene as the placement of every message built from now on, banner ones
    // included, until another full-screen ad starts.
    scene_ = scene;
    // Must be cleared before the startLoading() at the end, which returns at once for a loaded
    // inventory. The next ad then loads while this one plays.
    inventory.loaded = false;
    playback_ =
        std::make_shared<AdPlayback>(format, inventory.config.unitId, inventory.config.durationSeconds,
                                     inventory.config.closeableAfterSeconds);
    send(rewarded ? "onRewardedVideoAdPlayStart" : "onInterstitialAdShow", adInfo(inventory));
    if (auto presenter = presenter_.lock()) presenter->present(playback_);
    playbackTask_ = scheduler().eachFrame(owner_, [this](double dt) { tickPlayback(dt); });
    startLoading(inventory);
}

void DesktopQuilloSdk::tickPlayback(double dt) {
    // While paused the ad's clock stands still, so it neither earns a reward nor closes by itself.
    if (!playback_ || paused_) return;
    const bool rewarded = playback_->format() == PlaybackFormat::Rewarded;
    // Closes on the frame that would reach the middle: a rewarded ad of 15 seconds ends at about
    // 7.5, before its reward. This goes straight to finishPlayback(), so the closeable time does
    // not hold it back.
    if (options_.closeEarly && playback_->elapsed() + dt >= playback_->duration() / 2) {
        log::info("QuilloSDK stand-in: the ad was closed before its end");
        finishPlayback();
        return;
    }
    // advance() returns true on one frame only, which keeps the reward to one per ad. It is queued
    // before the closed message that finishPlayback() may queue on this same frame.
    if (playback_->advance(dt) && rewarded) send("onReward", adInfo(rewarded_));
    // With a presenter and no autoClose, a finished ad stays up until closeAd(). A presenter
    // destroyed in the middle of an ad counts as none, so the ad cannot stay open for want of a
    // close button.
    if (playback_->watchedToEnd() && (options_.autoClose || presenter_.expired())) finishPlayback();
}

bool DesktopQuilloSdk::closeAd() {
    // requestClose() also marks the playback as closed, which a presenter still holding it can
    // read.
    if (!playback_ || !playback_->requestClose()) return false;
    finishPlayback();
    return true;
}

void DesktopQuilloSdk::finishPlayback() {
    if (!playback_) return;
    // Read before the reset below, because the choice of the closing message needs it.
    const bool rewarded = playback_->format() == PlaybackFormat::Rewarded;
    // When the call comes from tickPlayback(), this cancels the very task that is running.
    scheduler().cancel(playbackTask_);
    playbackTask_ = 0;
    // Released before dismiss(), so a presenter that asks during that call already finds no ad
    // showing.
    playback_.reset();
    if (auto presenter = presenter_.lock()) presenter->dismiss();
    send(rewarded ? "onRewardedVideoAdPlayClosed" : "onInterstitialAdClose",
         adInfo(rewarded ? rewarded_ : interstitial_));
}

void DesktopQuilloSdk::showBanner(BannerPos pos) {
    bannerWanted_ = true;
    bannerPos_ = pos;
    // The wish and the position are stored above even when nothing can be shown yet; the load
    // callback picks them up. A banner stays loaded once filled, so later calls show it at once.
    if (!initialised_ || !banner_.loaded) return;
    bannerVisible_ = true;
    if (auto presenter = presenter_.lock()) presenter->setBannerVisible(true, pos);
    // Sent on every successful call, also when the banner was already visible and only moved.
    send("onAdImpress", adInfo(banner_));
}

void DesktopQuilloSdk::hideBanner() {
    // Cleared before the visibility check, so hiding a banner that is still loading keeps it from
    // popping up later.
    bannerWanted_ = false;
    if (!bannerVisible_) return;
    bannerVisible_ = false;
    if (auto presenter = presenter_.lock()) presenter->setBannerVisible(false, bannerPos_);
}

std::string DesktopQuilloSdk::staticInfoText() {
    // Passing through text and parse() turns absent fields into empty ones, which the lines below
    // fill in; configured values stay.
    StaticInfo info = StaticInfo::parse(staticInfo_.dump());
    if (info.platform.empty()) info.platform = "desktop";
    if (info.deviceid.empty()) info.deviceid = installDeviceId();
    if (info.sessionId.empty()) {
        // Drawn once per process, so repeated calls report the same session, even across several
        // SDK objects.
        static const std::string session = [] {
            Random random(std::random_device{}());
            return hexId(random);
        }();
        info.sessionId = session;
    }
    if (info.network.empty()) info.network = "wifi";
    return info.toJson().dump();
}

Json DesktopQuilloSdk::adInfo(const Inventory& inventory) const {
    // The ad source joins network and format, for example "DesktopAds-rewarded" with the default
    // network.
    return QuilloAdCallbackInfo{.unitId = inventory.config.unitId,
                                .callbackInfo = {.network = network_,
                                                 .placementId = scene_,
                                                 .adsourceId = network_ + "-" + inventory.name}}
        .toJson();
}

void DesktopQuilloSdk::send(std::string_view message, Json payload) {
    // As on the phone, an answer never arrives inside the call that caused it.
    scheduler().after(owner_, 0.0, [name = std::string(message), text = payload.dump()] {
        native_receivers::send(kReceiver, name, text);
    });
}

}  // namespace slots
