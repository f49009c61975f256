/*
 * Assembles event names and parameters and passes them to the analytics service. The named events
 * funnel into the logEventToFirebaseAnalytic overloads, and each overload checks for availability
 * itself before it touches the service. The one piece of shared state is the installed function
 * that answers for "rdm_enabled"; it is asked again for each event that carries the value.
 */
#include "ads/analytic_helper.hpp"

#include <string>

namespace slots {

namespace {

// The function-local static is built on first use, so a source can be installed at any point of
// start-up. It is returned by reference because setRdmEnabledSource assigns through it.
std::function<bool()>& rdmEnabledSource() {
    static std::function<bool()> source;
    return source;
}

std::string rdmEnabled() {
    const auto& source = rdmEnabledSource();
    // The emptiness test has to come first: calling an empty std::function throws
    // std::bad_function_call.
    return source && source() ? "True" : "False";
}

void logRdmEnabledEvent(std::string_view name) {
    // The value is worked out before the availability check inside the call, so the source runs
    // even when the event is then dropped. The temporary string lives until the call returns,
    // which is long enough for the view made from it.
    AnalyticHelper::logEventToFirebaseAnalytic(name, "rdm_enabled", rdmEnabled());
}

}  // namespace

void AnalyticHelper::logEventToFirebaseAnalytic(std::string_view name, std::string_view parameterName,
                                                std::string_view parameterValue) {
    if (!analytics::available()) return;
    analyticsService().logEvent(name, {{std::string(parameterName), std::string(parameterValue)}});
}

void AnalyticHelper::logEventToFirebaseAnalytic(std::string_view name, const AnalyticsParams& parameters) {
    if (!analytics::available()) return;
    analyticsService().logEvent(name, parameters);
}

void AnalyticHelper::logEventToFirebaseAnalytic(std::string_view name) {
    if (!analytics::available()) return;
    analyticsService().logEvent(name, {});
}

void AnalyticHelper::setUserProperty(std::string_view name, std::string_view property) {
    if (!analytics::available()) return;
    analyticsService().setUserProperty(name, property);
}

void AnalyticHelper::logEventShowAd(std::string_view service, std::string_view format) {
    logEventToFirebaseAnalytic("show_ad",
                               {{"service", std::string(service)}, {"format", std::string(format)}});
}

void AnalyticHelper::logEventLoadAdFailed(std::string_view service, std::string_view format,
                                          std::string_view error) {
    logEventToFirebaseAnalytic(
        "load_ad_failed",
        {{"service", std::string(service)}, {"format", std::string(format)}, {"error", std::string(error)}});
}

void AnalyticHelper::logEventRequestWatchRewardedAd(std::string_view itemId) {
    logEventToFirebaseAnalytic("request_watch_rewarded_ad", "item_id", itemId);
}

void AnalyticHelper::logEventWatchRewardedAdSuccess(std::string_view itemId) {
    logEventToFirebaseAnalytic("watch_rewarded_ad_success", "item_id", itemId);
}

void AnalyticHelper::logEventSignDailyReward() {
    logRdmEnabledEvent("sign_daily_reward");
}

void AnalyticHelper::logEventClaimOnlineReward() {
    logRdmEnabledEvent("claim_online_reward");
}

void AnalyticHelper::logEventOpen3DayMission() {
    logRdmEnabledEvent("open_3day_mission");
}

void AnalyticHelper::logEventRedeemStamp(Currency currency) {
    // This event carries two parameters, so it builds its own list instead of going through
    // logRdmEnabledEvent, which sends only one.
    logEventToFirebaseAnalytic(
        "redeem_stamp", {{"item_id", std::string(currencyName(currency))}, {"rdm_enabled", rdmEnabled()}});
}

void AnalyticHelper::logEvenUnboxNewStamp() {
    logEventToFirebaseAnalytic("unbox_new_stamp");
}

void AnalyticHelper::logEvenSpinMiniSlot() {
    logEventToFirebaseAnalytic("spin_mini_slot");
}

void AnalyticHelper::logEventDropBallPlinko() {
    logRdmEnabledEvent("drop_ball_plinko");
}

void AnalyticHelper::logEventScratchedCard() {
    logRdmEnabledEvent("scratched_card");
}

void AnalyticHelper::setUserCountry(std::string_view countryCode) {
    // Skipping an empty code keeps a country set earlier from being overwritten with nothing.
    if (!countryCode.empty()) setUserProperty("user_country", countryCode);
}

void AnalyticHelper::setUserLanguage(std::string_view languageCode) {
    if (!languageCode.empty()) setUserProperty("user_language", languageCode);
}

void AnalyticHelper::setRdmEnabledSource(std::function<bool()> source) {
    // Replaces any earlier source; installing an empty function brings the value back to "False".
    rdmEnabledSource() = std::move(source);
}

}  // namespace slots
