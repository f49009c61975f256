/*
 * Sends each AnalyticHelper event to a real analytics file and compares the JSON lines that
 * arrive. Every test starts by building an AnalyticsCapture, which installs the service and sets
 * whether it is available; the helper's static calls then write through it, and events() or
 * named() read the file back. The source of the rdm_enabled parameter is state shared by the whole
 * process, so the tests that need it set it themselves and the fixture empties it afterwards.
 */
#include "ads/analytic_helper.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ad_placements.hpp"
#include "ads_test_support.hpp"

namespace slots {
namespace {

using testing::AnalyticsCapture;
using testing::event;

class AnalyticHelperTest : public ::testing::Test {
  protected:
    // The sources set below capture this fixture, while the helper's static setting outlives it.
    // Without emptying it here, an event sent later could call into a destroyed fixture.
    void TearDown() override { AnalyticHelper::setRdmEnabledSource({}); }
    bool rdmEnabled_ = true;
};

TEST_F(AnalyticHelperTest, EachGameMomentWritesItsEventWithItsParameters) {
    AnalyticsCapture capture;
    AnalyticHelper::setRdmEnabledSource([this] { return rdmEnabled_; });
    const struct {
        const char* name;
        std::function<void()> moment;
        // Compared as a whole object, so a surplus or missing parameter fails just as a wrong
        // value does. An event without parameters is expected to carry an empty params object, not
        // to lack the key.
        Json expected;
    } cases[] = {
        {"show ad", [] { AnalyticHelper::logEventShowAd("QuilloSDK", "Rewarded"); },
         event("show_ad", {{"service", "QuilloSDK"}, {"format", "Rewarded"}})},
        {"load failed", [] { AnalyticHelper::logEventLoadAdFailed("QuilloSDK", "Banner", "no fill"); },
         event("load_ad_failed", {{"service", "QuilloSDK"}, {"format", "Banner"}, {"error", "no fill"}})},
        {"request", [] { AnalyticHelper::logEventRequestWatchRewardedAd(ad_placement::kFlyingGift); },
         event("request_watch_rewarded_ad", {{"item_id", "flying_gift"}})},
        {"success", [] { AnalyticHelper::logEventWatchRewardedAdSuccess(ad_placement::kPending24h); },
         event("watch_rewarded_ad_success", {{"item_id", "24h_pending"}})},
        {"daily", [] { AnalyticHelper::logEventSignDailyReward(); },
         event("sign_daily_reward", {{"rdm_enabled", "True"}})},
        {"online", [] { AnalyticHelper::logEventClaimOnlineReward(); },
         event("claim_online_reward", {{"rdm_enabled", "True"}})},
        {"mission", [] { AnalyticHelper::logEventOpen3DayMission(); },
         event("open_3day_mission", {{"rdm_enabled", "True"}})},
        {"stamp paypal", [] { AnalyticHelper::logEventRedeemStamp(Currency::PayPal); },
         event("redeem_stamp", {{"item_id", "PayPal"}, {"rdm_enabled", "True"}})},
        {"stamp phone", [] { AnalyticHelper::logEventRedeemStamp(Currency::IPhone13); },
         event("redeem_stamp", {{"item_id", "iPhone13"}, {"rdm_enabled", "True"}})},
        {"unbox", [] { AnalyticHelper::logEvenUnboxNewStamp(); }, event("unbox_new_stamp")},
        {"mini slot", [] { AnalyticHelper::logEvenSpinMiniSlot(); }, event("spin_mini_slot")},
        {"plinko", [] { AnalyticHelper::logEventDropBallPlinko(); },
         event("drop_ball_plinko", {{"rdm_enabled", "True"}})},
        {"scratch", [] { AnalyticHelper::logEventScratchedCard(); },
         event("scratched_card", {{"rdm_enabled", "True"}})},
    };
    for (const auto& c : cases) {
        // All cases share one growing file, so each measures from the count it finds: the first
        // goes from 0 to 1, the second from 1 to 2.
        const auto before = capture.events().size();
        c.moment();
        const auto all = capture.events();
        // This has to stop the test, because back() on an empty list is undefined. The exact count
        // also catches a moment that writes two lines.
        ASSERT_EQ(all.size(), before + 1) << c.name;
        EXPECT_EQ(all.back(), c.expected) << c.name;
    }
}

// The file is read only after all three sends, so each line must hold the flag as it was when its
// own event went out: false, then true, then no source at all.
TEST_F(AnalyticHelperTest, RdmEnabledIsReadWhenTheEventIsSent) {
    AnalyticsCapture capture;
    AnalyticHelper::setRdmEnabledSource([this] { return rdmEnabled_; });
    rdmEnabled_ = false;
    AnalyticHelper::logEventScratchedCard();
    rdmEnabled_ = true;
    AnalyticHelper::logEventScratchedCard();
    // With no source the flag is written as "False", although rdmEnabled_ is still true at this
    // point.
    AnalyticHelper::setRdmEnabledSource({});
    AnalyticHelper::logEventScratchedCard();
    const auto all = capture.named("scratched_card");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]["params"]["rdm_enabled"], "False");
    EXPECT_EQ(all[1]["params"]["rdm_enabled"], "True");
    EXPECT_EQ(all[2]["params"]["rdm_enabled"], "False");
}

// The service is installed but not available, so an event and a user property are both lost. They
// are not queued: making the service available writes nothing, and neither does the next event
// bring them back.
TEST_F(AnalyticHelperTest, EventsBeforeTheServiceIsAvailableAreDroppedForGood) {
    AnalyticsCapture capture(false);
    AnalyticHelper::logEvenSpinMiniSlot();
    AnalyticHelper::setUserCountry("DE");
    analytics::setAvailable(true);
    EXPECT_TRUE(capture.events().empty());
    AnalyticHelper::logEventDropBallPlinko();
    // If the two early calls had been kept and flushed with this event, the count would be 3.
    EXPECT_EQ(capture.events().size(), 1u);
}

// Four calls leave two lines, since an empty code writes nothing. These lines have "user_property"
// and "value" where events have "name" and "params", so named() would not find them and events()
// is used.
TEST_F(AnalyticHelperTest, UserPropertiesSkipEmptyCodes) {
    AnalyticsCapture capture;
    AnalyticHelper::setUserCountry("");
    AnalyticHelper::setUserLanguage("");
    AnalyticHelper::setUserCountry("BR");
    AnalyticHelper::setUserLanguage("pt");
    const auto all = capture.events();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (Json{{"user_property", "user_country"}, {"value", "BR"}}));
    EXPECT_EQ(all[1], (Json{{"user_property", "user_language"}, {"value", "pt"}}));
}

}  // namespace
}  // namespace slots
