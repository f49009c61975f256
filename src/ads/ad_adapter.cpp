/*
 * Keeps one status handler per ad format and passes an adapter's reports on to it. Registering
 * again replaces the earlier handler, and a report for a format with no handler is dropped.
 */
#include "ads/ad_adapter.hpp"

namespace slots {

namespace {
void report(const AdStatusHandler& handler, AdStatus status, const std::optional<std::string>& message) {
    if (!handler) return;
    // The reference points at the adapter's own member. Clearing that member during the call would
    // destroy the closure that is running, along with its captures.
    const AdStatusHandler copy = handler;
    copy(status, message);
}
}  // namespace

void AdAdapter::destroy() {
    interstitialCallback_ = nullptr;
    rewardedCallback_ = nullptr;
    bannerCallback_ = nullptr;
}

void AdAdapter::initInterstitial(AdStatusHandler handler) {
    interstitialCallback_ = std::move(handler);
}
void AdAdapter::initRewarded(AdStatusHandler handler) {
    rewardedCallback_ = std::move(handler);
}
void AdAdapter::initBanner(AdStatusHandler handler) {
    bannerCallback_ = std::move(handler);
}

void AdAdapter::reportInterstitial(AdStatus status, std::optional<std::string> message) {
    report(interstitialCallback_, status, message);
}
void AdAdapter::reportRewarded(AdStatus status, std::optional<std::string> message) {
    report(rewardedCallback_, status, message);
}
void AdAdapter::reportBanner(AdStatus status, std::optional<std::string> message) {
    report(bannerCallback_, status, message);
}

}  // namespace slots
