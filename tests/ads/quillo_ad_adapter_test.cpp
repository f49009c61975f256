/*
 * Checks the adapter between the game's ad statuses and the Quillo SDK in both directions. SDK
 * messages are fed in through QuilloSDKCallback::onMessage and come out at the handler of their
 * format, which notes them in heard_. Calls on the adapter go out to a RecordingPlatform, which
 * keeps their names and arguments and gives the answers a test has set. A format reports only
 * after its init call, so most tests begin with initAll().
 */
#include "ads/quillo_ad_adapter.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/quillo_sdk.hpp"
#include "platform/sdk/quillo_sdk_ad.hpp"
#include "platform/sdk/quillo_sdk_bridge.hpp"
#include "platform/sdk/quillo_sdk_callback.hpp"
#include "platform/sdk/recording_platform.hpp"

namespace slots {
namespace {

// What each format's handler heard, as "Format:Status:message".
class QuilloAdAdapterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetQuilloSdk();
        // Set before a test makes any adapter call, so that those calls are recorded here.
        QuilloSDKBridgeFactory::setPlatform(platform_);
    }
    void TearDown() override { resetQuilloSdk(); }

    // The handler keeps this fixture and the bare format pointer, so pass a string literal. A
    // status without a message is noted with "-", as in "I:Closed:-", which sets it apart from an
    // empty message.
    AdStatusHandler recorder(const char* format) {
        return [this, format](AdStatus status, const std::optional<std::string>& message) {
            heard_.push_back(std::string(format) + ":" + std::string(adStatusName(status)) + ":" +
                             message.value_or("-"));
        };
    }
    void initAll() {
        adapter_->initInterstitial(recorder("I"));
        adapter_->initRewarded(recorder("R"));
        adapter_->initBanner(recorder("B"));
    }

    std::shared_ptr<testing::RecordingPlatform> platform_ = std::make_shared<testing::RecordingPlatform>();
    std::shared_ptr<QuilloAdAdapter> adapter_ = std::make_shared<QuilloAdAdapter>();
    std::vector<std::string> heard_;
};

// An empty expected list means the message is known to the SDK but must reach no handler. The
// whole list is compared, so a message that also reached another format would fail. Only the
// failure carries a text, taken from the "message" field of its payload and not from its code.
TEST_F(QuilloAdAdapterTest, TurnsTheSdkMessagesIntoStatusesOfTheirFormat) {
    initAll();
    EXPECT_TRUE(adapter_->isInited());
    const std::string info = R"({"unitId":"u","callbackInfo":{}})";
    const struct {
        const char* message;
        std::string payload;
        std::vector<std::string> expected;
    } cases[] = {
        {"onInterstitialAdClose", info, {"I:Closed:-"}},
        {"onRewardedVideoAdPlayFail",
         R"({"unitId":"u","code":"5","message":"video broke"})",
         {"R:ShowFailed:video broke"}},
        {"onRewardedVideoAdPlayClosed", info, {"R:Closed:-"}},
        {"onReward", info, {"R:Rewarded:-"}},
        {"onAdImpress", info, {"B:ShowSucceeded:-"}},
        {"onInterstitialAdShow", info, {}},
        {"onInterstitialAdClick", info, {}},
        {"onRewardedVideoAdPlayStart", info, {}},
        {"onRewardedVideoAdPlayClicked", info, {}},
        {"onAdClick", info, {}},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty list, or it would also see the statuses of the cases
        // before it.
        heard_.clear();
        QuilloSDKCallback::onMessage(c.message, c.payload);
        EXPECT_EQ(heard_, c.expected) << c.message;
    }
}

// Only the rewarded format has a handler, so interstitial and banner messages go nowhere. After
// destroy() the rewarded handler is silent too.
TEST_F(QuilloAdAdapterTest, AFormatWithoutHandlerHearsNothing) {
    adapter_->initRewarded(recorder("R"));
    QuilloSDKCallback::onMessage("onInterstitialAdClose", "{}");
    QuilloSDKCallback::onMessage("onAdImpress", "{}");
    EXPECT_TRUE(heard_.empty());
    adapter_->destroy();
    QuilloSDKCallback::onMessage("onReward", "{}");
    EXPECT_TRUE(heard_.empty());
}

// When the SDK has no ad yet, a load reports nothing at all, not even a failure. Once the SDK
// answers that it has one, the success is reported during the load call, without any message from
// the SDK.
TEST_F(QuilloAdAdapterTest, ALoadReportsSuccessOnlyWhenTheSdkAlreadyHasTheAd) {
    initAll();
    adapter_->loadInterstitial();
    adapter_->loadRewarded();
    EXPECT_TRUE(heard_.empty());
    platform_->answers["hasInterstitial"] = true;
    platform_->answers["hasReward"] = true;
    adapter_->loadInterstitial();
    adapter_->loadRewarded();
    EXPECT_EQ(heard_, (std::vector<std::string>{"I:LoadSucceeded:-", "R:LoadSucceeded:-"}));
}

TEST_F(QuilloAdAdapterTest, ShowsGoToTheSdkWithTheGamesPlacement) {
    initAll();
    adapter_->showInterstitial();
    adapter_->showRewarded();
    adapter_->loadAndShowBanner();
    adapter_->displayBanner();
    adapter_->hideBanner();
    // Loading and displaying a banner both end in showOrReShowBanner, so that name appears twice.
    EXPECT_EQ(platform_->methods(),
              (std::vector<std::string>{"showInterstitial", "showReward", "showOrReShowBanner",
                                        "showOrReShowBanner", "hideBanner"}));
    // The indexes follow the order above: 1 is showReward, 2 the first showOrReShowBanner.
    EXPECT_EQ(platform_->calls[1].args, Json::array({"test"}));
    EXPECT_EQ(platform_->calls[2].args, Json::array({1}));
}

// The adapter goes away without destroy() being called first. A message that arrives later must
// neither throw nor reach the handlers it held.
TEST_F(QuilloAdAdapterTest, AnAdapterLetGoOfHearsNothingAndBreaksNothing) {
    initAll();
    adapter_.reset();
    EXPECT_NO_THROW(QuilloSDKCallback::onMessage("onReward", "{}"));
    EXPECT_TRUE(heard_.empty());
}

}  // namespace
}  // namespace slots
