/*
 * Runs ads through one lazily created manager that holds an adapter slot for each format. The
 * first call schedules adapter selection; from then on requests go down to the adapters and their
 * status reports come back through the handlers built in handlerFor. Results that run game
 * callbacks or replace an adapter are queued on the scheduler under owner_ instead of being
 * handled inside the report. A load failure advances that format's factor and selects again.
 * Settings sit in a separate Hooks object, so they can be set before the manager exists.
 */
#include "ads/ad_manager.hpp"

#include <climits>
#include <utility>

#include "ads/analytic_helper.hpp"
#include "ads/quillo_ad_adapter.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "shell/bus_events.hpp"
#include "shell/canvas_global.hpp"

namespace slots {

namespace {

// Kept outside AdManager so that the setters don't create it. The factory, toast, watched hook and
// editor flag are read at each use, while the priorities are copied once, when the adapters are
// first selected.
struct Hooks {
    AdManager::AdapterFactory factory;
    AdManager::ToastHook toast;
    std::function<void()> rewardedWatched;
    int interstitialPriority = AdManager::kDefaultInterstitialPriority;
    int rewardedPriority = AdManager::kDefaultRewardedPriority;
    int bannerPriority = AdManager::kDefaultBannerPriority;
    bool editor = false;
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

// Held by pointer so that reset() can destroy the manager and the next instance() can build
// another.
std::unique_ptr<AdManager>& manager() {
    static std::unique_ptr<AdManager> one;
    return one;
}

// A factory that is set decides for every service: a null from it is final and does not fall back
// to the default adapter.
std::shared_ptr<AdAdapter> createAdapter(AdService service) {
    if (hooks().factory) return hooks().factory(service);
    if (service == AdService::QuilloSDK) return std::make_shared<QuilloAdAdapter>();
    return nullptr;
}

// Tries the hook first, then the global overlay, and with neither present writes the message to
// the log.
void showToast(const std::string& message, double seconds) {
    if (hooks().toast) {
        hooks().toast(message, seconds);
    } else if (CanvasGlobal* overlay = CanvasGlobal::instance()) {
        overlay->showToast(message, seconds);
    } else {
        log::info("toast: " + message);
    }
}

void rewardedWatched() {
    if (hooks().rewardedWatched) hooks().rewardedWatched();
}

const char* serviceLogPrefix(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "\tinter service = ";
        case AdFormat::Rewarded:
            return "\trewarded service = ";
        case AdFormat::Banner:
            return "\tbanner service = ";
    }
    return "";
}

}  // namespace

// init() only schedules work, so the slots stay without adapters until kAdapterSelectDelay has
// passed. Calls made before that find no ad ready.
AdManager& AdManager::instance() {
    auto& one = manager();
    if (!one) {
        one = std::make_unique<AdManager>();
        one->init();
    }
    return *one;
}

void AdManager::reset() {
    manager().reset();
    hooks() = Hooks{};
}

// Zero delay still goes through the scheduler, so game callbacks and adapter teardown need not run
// in the middle of the adapter's own report.
void AdManager::later(std::function<void()> fn) {
    scheduler().after(owner_, 0.0, std::move(fn));
}

// Returns a reference, so callers change the slot in place. The last return only serves values
// outside the enum.
AdManager::Format& AdManager::slot(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return interstitial_;
        case AdFormat::Rewarded:
            return rewarded_;
        case AdFormat::Banner:
            return banner_;
    }
    return interstitial_;
}

void AdManager::startupInit() {
    instance();
}

void AdManager::init() {
    if (initialized_) return;
    initialized_ = true;
    // The delay leaves start-up code time to call setPriorities; once copied here, later changes
    // do not reach this manager. Only the rewarded ad is loaded straight away, and the first
    // automatic interstitial load waits for the longer timer below.
    scheduler().after(owner_, kAdapterSelectDelay, [this] {
        interstitial_.priority = hooks().interstitialPriority;
        rewarded_.priority = hooks().rewardedPriority;
        banner_.priority = hooks().bannerPriority;
        initAdapter(AdFormat::Interstitial);
        initAdapter(AdFormat::Rewarded);
        initAdapter(AdFormat::Banner);
        doLoadRewarded();
    });
    scheduler().after(owner_, kInterstitialReloadDelay, [this] {
        if (!isLoadingInterstitial_ && !interstitialReady()) doLoadInterstitial();
    });
}

void AdManager::initAdapter(AdFormat format) {
    Format& x = slot(format);
    // Dividing by the factor and taking the remainder picks one decimal digit. With priority 213,
    // factors 1, 10 and 100 give services 3, 1 and 2, and 1000 gives 0, meaning none. A zero
    // inside the number also ends the search: 103 tries 3 and then stops. Factor 0 marks a format
    // whose digits have run out and must not reach the division.
    const int id = x.factor > 0 ? (x.priority / x.factor) % 10 : 0;
    if (id <= 0) {
        x.adapter = nullptr;
        return;
    }
    const auto service = static_cast<AdService>(id);
    // Digits above the last known service get no adapter. That leaves the format empty, since only
    // a load failure moves on to the next digit.
    std::shared_ptr<AdAdapter> adapter =
        id <= static_cast<int>(AdService::QuilloSDK) ? createAdapter(service) : nullptr;
    if (!adapter) {
        x.adapter = nullptr;
        return;
    }
    x.serviceName = std::string(adServiceName(service));

    // Formats served by the same service share one adapter object.
    const auto shareOrder = [&]() -> std::pair<Format*, Format*> {
        switch (format) {
            case AdFormat::Interstitial:
                return {&rewarded_, &banner_};
            case AdFormat::Rewarded:
                return {&interstitial_, &banner_};
            case AdFormat::Banner:
                return {&interstitial_, &rewarded_};
        }
        return {nullptr, nullptr};
    }();
    // On a match the adapter just created is dropped in favour of the one in use. With priorities
    // 3, 3, 3, and an adapter available for service 3, the rewarded and banner slots both end up
    // with the interstitial's object.
    for (Format* other : {shareOrder.first, shareOrder.second}) {
        if (other->adapter && other->serviceName == x.serviceName) {
            adapter = other->adapter;
            break;
        }
    }
    x.adapter = adapter;

    // Registration must follow the sharing step, so that the handler remembers the adapter that
    // was kept and not the one dropped.
    switch (format) {
        case AdFormat::Interstitial:
            adapter->initInterstitial(handlerFor(format, adapter));
            break;
        case AdFormat::Rewarded:
            adapter->initRewarded(handlerFor(format, adapter));
            break;
        case AdFormat::Banner:
            adapter->initBanner(handlerFor(format, adapter));
            break;
    }
    log::debug(serviceLogPrefix(format) + x.serviceName);
}

// The adapter stores this handler, so the handler holds it weakly; a strong pointer would form a
// cycle and keep the adapter alive for good.
AdStatusHandler AdManager::handlerFor(AdFormat format, const std::shared_ptr<AdAdapter>& adapter) {
    // The handler knows which adapter it was registered with: a load failure destroys that one, not
    // whatever the format holds by the time the report is handled.
    return [this, format, alive = owner_.ref(), reporter = std::weak_ptr<AdAdapter>(adapter)](
               AdStatus status, const std::optional<std::string>& message) {
        // An adapter is shared and can outlive the manager, so this check has to come before any
        // use of this.
        if (!alive.alive()) return;
        if (status == AdStatus::LoadFailed) {
            // The message is copied because the reference may be gone when the queued task runs.
            later([this, format, reporter, text = message.value_or("")] {
                onLoadFailed(format, reporter, text);
            });
            return;
        }
        switch (format) {
            case AdFormat::Interstitial:
                interstitialCallback(status, message);
                break;
            case AdFormat::Rewarded:
                rewardedCallback(status, message);
                break;
            case AdFormat::Banner:
                bannerCallback(status, message);
                break;
        }
    };
}

bool AdManager::interstitialReady() const {
    return interstitial_.adapter && interstitial_.adapter->isInterstitialReady();
}

bool AdManager::rewardedReady() const {
    return rewarded_.adapter && rewarded_.adapter->isRewardedReady();
}

void AdManager::doLoadInterstitial() {
    if (!interstitial_.adapter || isLoadingInterstitial_) return;
    // Raised before the call, because an adapter may report LoadSucceeded from inside it. Set
    // afterwards, the flag would stay up and block further loads.
    isLoadingInterstitial_ = true;
    interstitial_.adapter->loadInterstitial();
}

void AdManager::doLoadRewarded() {
    if (rewarded_.adapter) rewarded_.adapter->loadRewarded();
}

void AdManager::onLoadFailed(AdFormat format, const std::weak_ptr<AdAdapter>& reporter,
                             const std::string& message) {
    Format& x = slot(format);
    // Logged first, as initAdapter below may overwrite serviceName with the next service.
    AnalyticHelper::logEventLoadAdFailed(x.serviceName, adFormatName(format), message);

    // An adapter still serving another format stays in use.
    if (const auto failing = reporter.lock()) {
        // Adds up the slots holding the failing adapter. If all three share it and fail in turn,
        // moving to other adapters, the count goes 3, 2, 1 and only the last failure destroys it.
        const int holders = (interstitial_.adapter == failing) + (rewarded_.adapter == failing) +
                            (banner_.adapter == failing);
        if (holders <= 1) {
            failing->destroy();
            // A destroyed adapter reports nothing more, so a rewarded ad it was showing ends here.
            if (format == AdFormat::Rewarded && rewardedShowing_) rewardedResult(false);
        }
    }
    // The flag has to drop before the reload at the end, or doLoadInterstitial would return at
    // once.
    if (format == AdFormat::Interstitial) isLoadingInterstitial_ = false;
    if (format == AdFormat::Banner) {
        isLoadingBanner_ = false;
        isLoadedBanner_ = false;
    }

    x.adapter = nullptr;
    // Guards the multiplication against overflow. With a 32-bit int, 100,000,000 may still grow to
    // 1,000,000,000, but the next failure sets 0, which initAdapter reads as no service.
    if (x.factor <= INT_MAX / 10) {
        x.factor *= 10;
    } else {
        x.factor = 0;  // past the last digit: no service is left
    }
    initAdapter(format);

    // Full-screen formats load from their new adapter at once. The banner does not: its pending
    // callback is dropped without being run, and the new adapter waits for the next
    // loadAndShowBannerAd.
    switch (format) {
        case AdFormat::Interstitial:
            doLoadInterstitial();
            break;
        case AdFormat::Rewarded:
            doLoadRewarded();
            break;
        case AdFormat::Banner:
            bannerAdPresentCallback_ = nullptr;
            break;
    }
}

// A load success only clears the flag, so it is handled directly. The endings run game callbacks
// and are queued; a close also books the next load.
void AdManager::interstitialCallback(AdStatus status, const std::optional<std::string>&) {
    switch (status) {
        case AdStatus::LoadSucceeded:
            isLoadingInterstitial_ = false;
            break;
        case AdStatus::ShowFailed:
            later([this] { finishInterstitial(); });
            break;
        case AdStatus::Closed:
            later([this] {
                finishInterstitial();
                reloadInterstitialLater();
            });
            break;
        default:
            break;
    }
}

void AdManager::reloadInterstitialLater() {
    scheduler().after(owner_, kInterstitialReloadDelay, [this] {
        // Tested when the timer fires, since a caller may have started or completed a load during
        // the delay.
        if (!isLoadingInterstitial_ && !interstitialReady()) doLoadInterstitial();
    });
}

void AdManager::finishInterstitial() {
    // Emptied before it runs, so a callback that shows another interstitial can store a new one
    // without it being wiped here.
    auto callback = std::exchange(interstitialAdFinishCallback_, nullptr);
    if (callback) callback();
    AdActionEvent::trigger(AdAction::Hide);
}

void AdManager::rewardedCallback(AdStatus status, const std::optional<std::string>& message) {
    switch (status) {
        case AdStatus::ShowFailed:
            log::info("rewarded ad failed to show: " + message.value_or(""));
            later([this] { rewardedResult(false); });
            break;
        case AdStatus::Rewarded:
            later([this] { rewardedResult(true); });
            break;
        case AdStatus::Closed:
            // Closed before its reward: the player walked away, which is a failure, not a wait.
            // After a reward or a failure there is nothing left to finish.
            later([this] {
                // Tested when the task runs, not when the report arrives, because a reward
                // reported just before the close may still be queued at that moment.
                if (!rewardedShowing_) return;
                log::info("rewarded ad closed before its reward");
                rewardedResult(false);
            });
            break;
        default:
            break;
    }
}

void AdManager::rewardedResult(bool watched) {
    // Only the first result of a show counts: a second report can neither pay twice nor fail a
    // reward that was already granted.
    if (!rewardedShowing_) return;
    // Flag and callback are both cleared before the caller runs, so a callback that starts another
    // rewarded ad keeps its own state.
    rewardedShowing_ = false;
    auto callback = std::exchange(rewardedAdFinishCallback_, nullptr);
    if (callback) callback(watched);
    AdActionEvent::trigger(AdAction::Hide);
    if (watched) rewardedWatched();
}

// Analytics counts a banner once it is really shown, whereas the full-screen formats are logged
// right after the adapter is asked to show.
void AdManager::bannerCallback(AdStatus status, const std::optional<std::string>&) {
    if (status != AdStatus::ShowSucceeded) return;
    later([this] {
        isLoadingBanner_ = false;
        isLoadedBanner_ = true;
        auto callback = std::exchange(bannerAdPresentCallback_, nullptr);
        if (callback) callback();
        AnalyticHelper::logEventShowAd(banner_.serviceName, adFormatName(AdFormat::Banner));
    });
}

bool AdManager::isInterstitialAdReady() {
    return instance().interstitialReady();
}

void AdManager::loadInterstitialAd() {
    instance().doLoadInterstitial();
}

// With no ad ready the callback runs immediately, inside this call, and neither Show nor Hide is
// raised, so the caller's flow goes on either way.
void AdManager::showInterstitialAd(std::function<void()> finishCallback) {
    AdManager& m = instance();
    if (!m.interstitialReady()) {
        if (finishCallback) finishCallback();
        return;
    }
    AdActionEvent::trigger(AdAction::Show);
    // Stored before the adapter is called, so the callback is in place for whatever that call
    // reports.
    m.interstitialAdFinishCallback_ = std::move(finishCallback);
    m.interstitial_.adapter->showInterstitial();
    AnalyticHelper::logEventShowAd(m.interstitial_.serviceName, adFormatName(AdFormat::Interstitial));
}

bool AdManager::isRewardedAdReady() {
    // In editor mode the short circuit answers without creating the manager.
    return hooks().editor || instance().rewardedReady();
}

void AdManager::loadRewardedAd() {
    instance().doLoadRewarded();
}

void AdManager::showRewardedVideo(std::function<void(bool)> callback) {
    AdManager& m = instance();
    if (hooks().editor) {
        if (callback) callback(true);
        rewardedWatched();
        return;
    }
    // Returns without running the callback. A caller that needs an answer in every case goes
    // through showRewardedVideoValidated.
    if (!m.rewardedReady()) return;

    if (m.rewardedShowing_) {
        // A second show while the first is still out: the first caller is told it failed rather than
        // left waiting, and the screen stays covered, so no second Show is raised.
        if (auto previous = std::exchange(m.rewardedAdFinishCallback_, nullptr)) {
            m.later([previous = std::move(previous)] { previous(false); });
        }
    } else {
        AdActionEvent::trigger(AdAction::Show);
    }
    // Raised before showRewarded, because rewardedResult ignores any result that arrives while the
    // flag is down.
    m.rewardedShowing_ = true;
    m.rewardedAdFinishCallback_ = std::move(callback);
    m.rewarded_.adapter->showRewarded();
    AnalyticHelper::logEventShowAd(m.rewarded_.serviceName, adFormatName(AdFormat::Rewarded));
}

void AdManager::showRewardedVideoValidated(std::function<void()> onSuccess, std::function<void()> onFailed) {
    // Checked first because showRewardedVideo stays silent when no ad is ready; here that case
    // becomes the toast and onFailed.
    if (!isRewardedAdReady()) {
        showToast(std::string(kNoAdsMessage), kToastSeconds);
        if (onFailed) onFailed();
        return;
    }
    showRewardedVideo([onSuccess = std::move(onSuccess), onFailed = std::move(onFailed)](bool watched) {
        if (watched) {
            if (onSuccess) onSuccess();
        } else if (onFailed) {
            onFailed();
        }
    });
}

void AdManager::loadAndShowBannerAd(std::function<void()> onShow) {
    AdManager& m = instance();
    // While a banner is loading, a further request is ignored along with its onShow, and the first
    // caller's callback stays in place.
    if (!m.banner_.adapter || m.isLoadingBanner_) return;
    m.bannerAdPresentCallback_ = std::move(onShow);
    m.isLoadingBanner_ = true;
    m.banner_.adapter->loadAndShowBanner();
}

void AdManager::displayBanner() {
    AdManager& m = instance();
    // Displaying needs a banner that has been shown once since the last load failure, while
    // hideBanner needs only an adapter.
    if (m.isLoadedBanner_ && m.banner_.adapter) m.banner_.adapter->displayBanner();
}

void AdManager::hideBanner() {
    AdManager& m = instance();
    if (m.banner_.adapter) m.banner_.adapter->hideBanner();
}

bool AdManager::isBannerAdLoaded() {
    return instance().isLoadedBanner_;
}

void AdManager::setAdapterFactory(AdapterFactory factory) {
    hooks().factory = std::move(factory);
}

// Takes effect only if called before the delayed selection in init() has run.
void AdManager::setPriorities(int interstitial, int rewarded, int banner) {
    hooks().interstitialPriority = interstitial;
    hooks().rewardedPriority = rewarded;
    hooks().bannerPriority = banner;
}

void AdManager::setToastHook(ToastHook hook) {
    hooks().toast = std::move(hook);
}

void AdManager::setRewardedWatchedHook(std::function<void()> hook) {
    hooks().rewardedWatched = std::move(hook);
}

void AdManager::setEditorMode(bool editor) {
    hooks().editor = editor;
}

// Like the other views below, this goes through instance(), so merely reading the state creates
// the manager.
std::shared_ptr<AdAdapter> AdManager::adapter(AdFormat format) {
    return instance().slot(format).adapter;
}

std::string AdManager::serviceName(AdFormat format) {
    return instance().slot(format).serviceName;
}

// Reads 1, 10, 100 and so on for the digit in use, or 0 once the digits have run out.
int AdManager::factor(AdFormat format) {
    return instance().slot(format).factor;
}

bool AdManager::initialized() {
    return instance().initialized_;
}

bool AdManager::isLoadingInterstitial() {
    return instance().isLoadingInterstitial_;
}

bool AdManager::isLoadingBanner() {
    return instance().isLoadingBanner_;
}

bool AdManager::isRewardedShowing() {
    return instance().rewardedShowing_;
}

}  // namespace slots
