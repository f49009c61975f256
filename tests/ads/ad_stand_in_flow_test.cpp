#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.hpp"
#include "ads/ad_placements.hpp"
#include "ads/rewarded_ad_request.hpp"
#include "ads_test_support.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/sdk/desktop_sdk.hpp"
#include "platform/sdk/quillo_sdk.hpp"
#include "platform/sdk/quillo_sdk_bridge.hpp"

namespace slots {
namespace {

using testing::AdEvents;
using testing::AnalyticsCapture;
using testing::event;

// The whole desktop chain on the virtual clock: the game's configuration file, the stand-in SDK
// behind the bridge, its messages, the SDK's ad adapter and the ad manager.
class StandInFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        resetQuilloSdk();
        AdManager::reset();
        paths::setAssetsDir(SLOTS_ASSETS_DIR);
        // A directory of its own keeps the data of one test from another; TearDown() deletes it
        // last, after manager and SDK are reset.
        dataDir_ = testing::uniqueTempDir("ad_stand_in_flow_test");
        std::filesystem::create_directories(dataDir_);
        paths::setDataDir(dataDir_);
    }
    void TearDown() override {
        AdManager::reset();
        resetQuilloSdk();
        scheduler().clear();
        std::filesystem::remove_all(dataDir_);
    }

    DesktopQuilloSdk& start(DesktopSdkOptions options) {
        auto sdk = std::make_shared<DesktopQuilloSdk>(options);
        QuilloSDKBridgeFactory::setPlatform(sdk);
        AdManager::setToastHook([this](const std::string& message, double) { toasts_.push_back(message); });
        AdManager::setRewardedWatchedHook([this] { ++watchAdProgress_; });
        QuilloSDK::instance().init();
        AdManager::startupInit();
        run(5);
        return *sdk;
    }

    static DesktopSdkOptions fill(const char* mode) {
        DesktopSdkOptions options;
        // A mode that setFill() does not accept fails the test here and not later as a puzzling ad
        // result.
        EXPECT_TRUE(options.setFill(mode));
        return options;
    }

    void run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30) scheduler().advance(1.0 / 30);
    }

    void offerReward() {
        requestRewardedAd(
            ad_placement::kAddWild, [this] { ++granted_; }, [this] { ++refused_; });
    }

    std::filesystem::path dataDir_;
    AnalyticsCapture analytics_;
    AdEvents adEvents_;
    std::vector<std::string> toasts_;
    int watchAdProgress_ = 0;
    int granted_ = 0;
    int refused_ = 0;
};

// The two runs bracket the 15 s ad: no grant after 14 s, one after 16 s. Hide comes with the
// reward and does not wait for the close. The whole event list is compared, so a second success
// event would fail the test too.
TEST_F(StandInFlow, AWatchedAdGrantsTheRewardOnlyAtItsEnd) {
    start(fill("always"));
    ASSERT_TRUE(AdManager::isRewardedAdReady());
    offerReward();
    EXPECT_EQ(adEvents_.seen, std::vector<std::string>{"Show"});
    run(14);
    EXPECT_EQ(granted_, 0) << "the configured ad plays 15 s";
    run(2);
    EXPECT_EQ(granted_, 1);
    EXPECT_EQ(refused_, 0);
    EXPECT_EQ(watchAdProgress_, 1);
    EXPECT_EQ(adEvents_.seen, (std::vector<std::string>{"Show", "Hide"}));
    run(20);
    EXPECT_EQ(granted_, 1) << "the close after the reward changes nothing";
    EXPECT_EQ(analytics_.events(), (std::vector<Json>{
                                      event("request_watch_rewarded_ad", {{"item_id", "add_wild"}}),
                                      event("show_ad", {{"service", "QuilloSDK"}, {"format", "Rewarded"}}),
                                      event("watch_rewarded_ad_success", {{"item_id", "add_wild"}}),
                                  }));
}

// The request is logged even though no ad can be shown; a refusal adds neither show_ad nor a
// success event.
TEST_F(StandInFlow, NeverFillShowsTheToastAndGrantsNothing) {
    start(fill("never"));
    offerReward();
    run(30);
    EXPECT_EQ(toasts_, std::vector<std::string>{"No more ads are available, please try again later!"});
    EXPECT_EQ(granted_, 0);
    EXPECT_EQ(refused_, 1);
    EXPECT_TRUE(adEvents_.seen.empty());
    EXPECT_EQ(analytics_.events(),
              std::vector<Json>{event("request_watch_rewarded_ad", {{"item_id", "add_wild"}})});
}

// Hide has to follow a refusal as well, or whatever reacted to Show would stay as it was.
TEST_F(StandInFlow, AnAdClosedBeforeItsRewardFailsAndBringsTheSoundBack) {
    auto options = fill("always");
    options.closeEarly = true;
    start(options);
    offerReward();
    run(30);
    EXPECT_EQ(granted_, 0);
    EXPECT_EQ(refused_, 1);
    EXPECT_EQ(watchAdProgress_, 0);
    EXPECT_EQ(adEvents_.seen, (std::vector<std::string>{"Show", "Hide"}));
    EXPECT_FALSE(AdManager::isRewardedShowing());
}

// Each round runs 20 s, longer than the 15 s ad, so it has ended before the next request. A round
// that raised neither count would read "pending". Failed shows send Show and Hide too, so 4 rounds
// give 4 * 2 = 8 events.
TEST_F(StandInFlow, EveryOtherShowFailingAlternatesRewardAndRefusal) {
    auto options = fill("always");
    ASSERT_TRUE(options.setShowFailures("every-other"));
    start(options);
    std::vector<std::string> results;
    for (int i = 0; i < 4; ++i) {
        const int grantedBefore = granted_;
        const int refusedBefore = refused_;
        offerReward();
        run(20);
        results.push_back(granted_ > grantedBefore   ? "granted"
                          : refused_ > refusedBefore ? "refused"
                                                    : "pending");
    }
    EXPECT_EQ(results, (std::vector<std::string>{"granted", "refused", "granted", "refused"}));
    EXPECT_EQ(adEvents_.seen.size(), 8u);
}

// This presenter does nothing, so the ad is not closed from the screen. After 60 s the reward is
// granted and Hide sent, yet closeAd() returning true shows that the ad was still open. Closing it
// then grants nothing more.
TEST_F(StandInFlow, OnScreenTheRewardComesAtTheEndAndTheAdWaitsForItsClose) {
    auto& sdk = start(fill("always"));
    struct Screen final : DesktopAdPresenter {
        void present(std::shared_ptr<const AdPlayback>) override {}
        void dismiss() override {}
        void setBannerVisible(bool, BannerPos) override {}
    };
    auto screen = std::make_shared<Screen>();
    sdk.setPresenter(screen);
    offerReward();
    run(60);
    EXPECT_EQ(granted_, 1) << "the reward comes at the end even while the ad waits for its close button";
    EXPECT_EQ(adEvents_.seen, (std::vector<std::string>{"Show", "Hide"}));
    EXPECT_TRUE(sdk.closeAd());
    run(1);
    EXPECT_EQ(granted_, 1);
}

// The five seconds of start() end well before the manager's own first interstitial load at 30 s,
// so readiness here does not depend on that load. The two show_ad events are one for the
// interstitial and one for the banner.
TEST_F(StandInFlow, InterstitialsAndBannersComeFromTheStandIn) {
    start(fill("always"));
    ASSERT_TRUE(AdManager::isInterstitialAdReady());
    int finished = 0;
    AdManager::showInterstitialAd([&] { ++finished; });
    run(10);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(adEvents_.seen, (std::vector<std::string>{"Show", "Hide"}));

    int bannerShown = 0;
    AdManager::loadAndShowBannerAd([&] { ++bannerShown; });
    run(1);
    EXPECT_EQ(bannerShown, 1);
    EXPECT_TRUE(AdManager::isBannerAdLoaded());
    EXPECT_EQ(analytics_.named("show_ad").size(), 2u);
}

// The listener is set before start(), which initialises the SDK and runs the clock, so it is in
// place when the answer comes. A second call would add a second entry and fail the comparison.
TEST_F(StandInFlow, TheStartUpGetsTheAttributionOnce) {
    std::vector<std::string> networks;
    QuilloSDK::setAttributionInfoListener(
        [&](const AttributionInfo& info) { networks.push_back(info.network); });
    start(fill("always"));
    EXPECT_EQ(networks, std::vector<std::string>{"Organic"});
}

}  // namespace
}  // namespace slots
