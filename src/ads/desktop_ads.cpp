#include "ads/desktop_ads.hpp"

#include <memory>

#include "ads/desktop_ad_overlay.hpp"
#include "platform/analytics/jsonl_analytics.hpp"
#include "platform/sdk/desktop_sdk.hpp"
#include "platform/sdk/quillo_sdk.hpp"
#include "platform/sdk/quillo_sdk_bridge.hpp"

namespace slots {

bool startDesktopAds(const DesktopAdsSwitches& switches, Node& overlayLayer, std::string& error) {
    DesktopSdkOptions options = DesktopSdkOptions::fromEnvironment();
    if (!switches.fill.empty() && !options.setFill(switches.fill)) {
        error = "--ads-fill: expected always, never or a rate from 0 to 1, not " + switches.fill;
        return false;
    }
    if (!switches.showFail.empty() && !options.setShowFailures(switches.showFail)) {
        error = "--ads-show-fail: expected never, every-other or always, not " + switches.showFail;
        return false;
    }
    if (switches.loadSeconds) {
        if (*switches.loadSeconds < 0) {
            error = "--ads-load-seconds: must not be negative";
            return false;
        }
        options.loadSeconds = switches.loadSeconds;
    }
    options.closeEarly = options.closeEarly || switches.closeEarly;
    options.autoClose = options.autoClose || switches.autoClose;
    setAnalyticsStdout(switches.analyticsStdout);

    QuilloSDKBridgeFactory::setPlatform(std::make_shared<DesktopQuilloSdk>(options));
    DesktopAdOverlay::install(overlayLayer);
    QuilloSDK::instance().init();
    return true;
}

}  // namespace slots
