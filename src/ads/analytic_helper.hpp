#pragma once

#include <functional>
#include <string_view>

#include "platform/analytics/analytics_service.hpp"
#include "progress/currency.hpp"

namespace slots {

// Turns the game's moments into analytics events. It owns the event names, parameter names and
// values; callers only say that the moment happened. Until the analytics service has reported itself
// available every call does nothing: events are dropped, never queued.
class AnalyticHelper {
  public:
    static void logEventToFirebaseAnalytic(std::string_view name, std::string_view parameterName,
                                           std::string_view parameterValue);
    static void logEventToFirebaseAnalytic(std::string_view name, const AnalyticsParams& parameters);
    static void logEventToFirebaseAnalytic(std::string_view name);
    static void setUserProperty(std::string_view name, std::string_view property);

    static void logEventShowAd(std::string_view service, std::string_view format);
    static void logEventLoadAdFailed(std::string_view service, std::string_view format,
                                     std::string_view error);
    static void logEventRequestWatchRewardedAd(std::string_view itemId);
    static void logEventWatchRewardedAdSuccess(std::string_view itemId);
    static void logEventSignDailyReward();
    static void logEventClaimOnlineReward();
    static void logEventOpen3DayMission();
    static void logEventRedeemStamp(Currency currency);
    static void logEvenUnboxNewStamp();
    static void logEvenSpinMiniSlot();
    static void logEventDropBallPlinko();
    static void logEventScratchedCard();

    // The two user properties of the country detection; an empty code sets nothing.
    static void setUserCountry(std::string_view countryCode);
    static void setUserLanguage(std::string_view languageCode);

    // Where the "rdm_enabled" value comes from: the redeem switch, read at the moment of sending.
    // The redeem layer installs it at start-up; without it the value is "False".
    static void setRdmEnabledSource(std::function<bool()> source);
};

}  // namespace slots
