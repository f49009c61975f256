/*
 * Takes DesktopQuilloSdk through whole ad, banner and attribution flows on simulated time. Calls
 * go in by name through callStatic, and answers come back as messages to the
 * "NativeInternalObject" receiver, which the fixture records. Messages arrive on later frames, so
 * a case has to call run() before it looks for them. The usual path is start, run until the ads
 * are loaded, clear the recorded messages, show an ad, run again and compare the order. Cases that
 * need a player's close button install a Presenter and call closeAd() themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/paths.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/sdk/desktop_sdk.hpp"
#include "platform/sdk/native_receivers.hpp"

namespace slots {
namespace {

// A directory of this test process alone: ctest runs the cases of one fixture side by side.
inline std::filesystem::path uniqueTempDir(const std::string& prefix) {
    // The process id separates cases run side by side, and the case name separates those run one
    // after another in the same process.
    return std::filesystem::temp_directory_path() /
           (prefix + "_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Ads of every format load in 1 s and always fill unless a case says otherwise; a rewarded ad plays
// 10 s and may be closed after 4 s, an interstitial plays 4 s and may be closed after 2 s.
constexpr const char* kConfig = R"({
  "network": "TestNet",
  "attribution": {"delaySeconds": 2.0, "attrid": "a1", "network": "Organic"},
  "ads": {
    "interstitial": {"unitId": "inter", "fillRate": 1.0, "loadSeconds": 1.0, "retrySeconds": 3.0,
                     "durationSeconds": 4.0, "closeableAfterSeconds": 2.0},
    "rewarded": {"unitId": "reward", "fillRate": 1.0, "loadSeconds": 1.0, "retrySeconds": 3.0,
                 "durationSeconds": 10.0, "closeableAfterSeconds": 4.0},
    "banner": {"unitId": "banner", "fillRate": 1.0, "loadSeconds": 1.0}
  }
})";

// Stands for the screen. It holds the playback from present() until dismiss(), so an empty pointer
// means that no ad is showing, and the cases read the seconds left and the right to close from it.
class Presenter final : public DesktopAdPresenter {
  public:
    void present(std::shared_ptr<const AdPlayback> p) override { shown = std::move(p); }
    void dismiss() override { shown.reset(); }
    void setBannerVisible(bool visible, BannerPos) override { banner = visible; }
    std::shared_ptr<const AdPlayback> shown;
    bool banner = false;
};

// Collects what the SDK sends. The scheduler, the receivers and the data directory belong to the
// process, so they are set up before a case starts an SDK and cleared after it.
class DesktopSdkFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        native_receivers::clear();
        native_receivers::add("NativeInternalObject", [this](std::string_view message, std::string_view text) {
            // Attribution arrives by its own timer, 2 s after the start with kConfig. Kept in
            // messages_, it would turn up in the middle of the ad sequences that the cases compare
            // exactly.
            if (message == "setAttributionInfo") {
                attributions_.push_back(Json::parse(text));
                return;
            }
            // Both lists grow together, so payloads_[i] belongs to messages_[i]. Clearing only
            // messages_, as many cases do, ends that match; those cases read just
            // payloads_.back().
            messages_.emplace_back(message);
            payloads_.push_back(Json::parse(text));
        });
        dataDir_ = uniqueTempDir("desktop_sdk_flow_test");
        std::filesystem::create_directories(dataDir_);
        paths::setDataDir(dataDir_);
    }
    void TearDown() override {
        scheduler().clear();
        // The receiver's lambda holds a pointer to this fixture, so it must be gone before the
        // fixture is destroyed.
        native_receivers::clear();
        std::filesystem::remove_all(dataDir_);
    }

    // Keeps the start-up order of setActivity before init. The configuration goes in as one text
    // argument, not as a JSON object, which lets a case pass text that cannot be parsed.
    std::unique_ptr<DesktopQuilloSdk> start(DesktopSdkOptions options = {}, const char* config = kConfig) {
        auto sdk = std::make_unique<DesktopQuilloSdk>(options);
        sdk->callStatic("setActivity", Json::array({"desktop"}));
        sdk->callStatic("init", Json::array({config}));
        return sdk;
    }

    // Frames of 1/10 s, so the stand-in's one-frame message delay shows up in the order of things.
    void run(double seconds) {
        // Ten additions of 0.1 give slightly less than 1, so without the tolerance run(1.0) would
        // take an eleventh frame. Lengths between frames round up: run(1.05) takes 11 frames, 1.1
        // s.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) scheduler().advance(0.1);
    }

    static bool has(DesktopQuilloSdk& sdk, const char* method) {
        // An answer that is not the JSON value true, such as null or a text, compares unequal and
        // counts as no.
        return sdk.callStatic(method, Json::array()) == true;
    }

    std::vector<std::string> messages_;
    std::vector<Json> payloads_;
    std::vector<Json> attributions_;
    std::filesystem::path dataDir_;
};

TEST_F(DesktopSdkFlow, AttributionArrivesAfterItsDelay) {
    auto sdk = start();
    run(1.9);
    EXPECT_TRUE(attributions_.empty());
    // Reaches 2.2 s in all: the 2 s delay, the frame on which the message is delivered, and one to
    // spare.
    run(0.3);
    ASSERT_EQ(attributions_.size(), 1u);
    EXPECT_EQ(attributions_[0]["network"], "Organic");
    EXPECT_EQ(attributions_[0]["attrid"], "a1");
}

TEST_F(DesktopSdkFlow, AdsBecomeReadyAfterTheirLoadTimeAndNeverBeforeInit) {
    // This one is created but gets no init call, so it has no ad to offer.
    DesktopQuilloSdk idle;
    EXPECT_FALSE(has(idle, "hasReward"));
    auto sdk = start();
    EXPECT_FALSE(has(*sdk, "hasReward"));
    EXPECT_FALSE(has(*sdk, "hasInterstitial"));
    // Ads need 1 s to load; the extra frame keeps the check off the exact moment of loading.
    run(1.05);
    EXPECT_TRUE(has(*sdk, "hasReward"));
    EXPECT_TRUE(has(*sdk, "hasInterstitial"));
}

TEST_F(DesktopSdkFlow, NeverFillKeepsRetryingWithoutEverBeingReady) {
    DesktopSdkOptions options;
    ASSERT_TRUE(options.setFill("never"));
    auto sdk = start(options);
    run(60);
    EXPECT_FALSE(has(*sdk, "hasReward"));
    EXPECT_FALSE(has(*sdk, "hasInterstitial"));
    // After a minute without a fill, work is still waiting in the scheduler, at least one entry
    // for each of the three ad formats.
    EXPECT_GE(scheduler().size(), 3u);
}

TEST_F(DesktopSdkFlow, AnUnwatchedRewardedAdPlaysToTheEndRewardsAndCloses) {
    auto sdk = start();
    run(1.05);
    // Drops what arrived during loading, so that the lists compared below hold only what the show
    // caused.
    messages_.clear();
    sdk->callStatic("showReward", Json::array({"test"}));
    EXPECT_TRUE(messages_.empty()) << "messages come on a later frame, not inside the call";
    // The ad is used up by the call itself, before its start message is out, so a second show
    // cannot count on it.
    EXPECT_FALSE(has(*sdk, "hasReward"));
    run(0.1);
    EXPECT_EQ(messages_, std::vector<std::string>{"onRewardedVideoAdPlayStart"});
    EXPECT_EQ(payloads_.back()["callbackInfo"]["placementId"], "test");
    // 9.6 s after the show, the 10 s ad is still playing and only the start has been reported.
    run(9.5);
    EXPECT_EQ(messages_.size(), 1u);
    // 10.6 s is past the end. No presenter is installed, so the ad also closes by itself, and the
    // reward comes before the close.
    run(1.0);
    EXPECT_EQ(messages_, (std::vector<std::string>{"onRewardedVideoAdPlayStart", "onReward",
                                                  "onRewardedVideoAdPlayClosed"}));
    EXPECT_EQ(payloads_.back()["unitId"], "reward");
    run(1.0);
    EXPECT_TRUE(has(*sdk, "hasReward")) << "the next ad loads while the first one plays";
}

TEST_F(DesktopSdkFlow, ClosingBeforeTheEndForfeitsTheReward) {
    auto sdk = start();
    auto presenter = std::make_shared<Presenter>();
    sdk->setPresenter(presenter);
    run(1.05);
    messages_.clear();
    sdk->callStatic("showReward", Json::array({"test"}));
    run(1.0);
    ASSERT_TRUE(presenter->shown);
    EXPECT_FALSE(presenter->shown->canClose());
    EXPECT_FALSE(sdk->closeAd()) << "no close button yet";
    // 1 + 4 = 5 s have been played: past the 4 s at which closing is allowed, but short of the 10
    // s that earn the reward.
    run(4.0);
    EXPECT_EQ(presenter->shown->secondsLeft(), 5);
    // The presenter is dismissed within this call, while the close message still needs a frame,
    // hence the short run before the messages are compared.
    EXPECT_TRUE(sdk->closeAd());
    EXPECT_FALSE(presenter->shown);
    run(0.2);
    EXPECT_EQ(messages_,
              (std::vector<std::string>{"onRewardedVideoAdPlayStart", "onRewardedVideoAdPlayClosed"}));
}

TEST_F(DesktopSdkFlow, AWatchedAdWaitsOnScreenForTheCloseButton) {
    auto sdk = start();
    auto presenter = std::make_shared<Presenter>();
    sdk->setPresenter(presenter);
    run(1.05);
    messages_.clear();
    sdk->callStatic("showReward", Json::array({"test"}));
    // Three times the length of the ad. With a presenter the reward is sent at the end, but the
    // close message waits for closeAd().
    run(30);
    EXPECT_EQ(messages_, (std::vector<std::string>{"onRewardedVideoAdPlayStart", "onReward"}));
    ASSERT_TRUE(presenter->shown);
    EXPECT_EQ(presenter->shown->secondsLeft(), 0);
    EXPECT_TRUE(sdk->closeAd());
    run(0.2);
    EXPECT_EQ(messages_.back(), "onRewardedVideoAdPlayClosed");
}

TEST_F(DesktopSdkFlow, CloseEarlyModeClosesEveryAdBeforeItsReward) {
    DesktopSdkOptions options;
    options.closeEarly = true;
    auto sdk = start(options);
    run(1.05);
    messages_.clear();
    sdk->callStatic("showReward", Json::array({"test"}));
    // Twice the length of the ad, and closeAd() is not called: the SDK closes the ad by itself,
    // and a late reward would have shown up by now.
    run(20);
    EXPECT_EQ(messages_,
              (std::vector<std::string>{"onRewardedVideoAdPlayStart", "onRewardedVideoAdPlayClosed"}));
}

TEST_F(DesktopSdkFlow, EveryOtherShowFails) {
    DesktopSdkOptions options;
    ASSERT_TRUE(options.setShowFailures("every-other"));
    auto sdk = start(options);
    std::vector<bool> failed;
    // Each round gives the next ad 2 s to load and then 12 s to play its 10 s and close, so no
    // show overlaps the one before.
    for (int i = 0; i < 4; ++i) {
        run(2.0);
        // An ad is ready before the failing shows too, so their failure comes from the switch and
        // not from a missing ad.
        ASSERT_TRUE(has(*sdk, "hasReward"));
        messages_.clear();
        sdk->callStatic("showReward", Json::array({"test"}));
        run(12.0);
        // The failure has to be the first message; a start message ahead of it would count as a
        // show that worked. Counting from the first show, the second and fourth fail.
        failed.push_back(!messages_.empty() && messages_[0] == "onRewardedVideoAdPlayFail");
    }
    EXPECT_EQ(failed, (std::vector<bool>{false, true, false, true}));
}

TEST_F(DesktopSdkFlow, ShowingWithoutAnAdReportsAFailureNeverSilence) {
    DesktopSdkOptions options;
    ASSERT_TRUE(options.setFill("never"));
    auto sdk = start(options);
    run(2.0);
    sdk->callStatic("showReward", Json::array({"test"}));
    sdk->callStatic("showInterstitial", Json::array({"test"}));
    run(0.2);
    // The two formats answer differently: the rewarded ad reports a failure with its reason, the
    // interstitial only its close, without a show before it.
    ASSERT_EQ(messages_, (std::vector<std::string>{"onRewardedVideoAdPlayFail", "onInterstitialAdClose"}));
    EXPECT_EQ(payloads_[0]["message"], "no ad is loaded");
}

TEST_F(DesktopSdkFlow, InterstitialShowsAndCloses) {
    auto sdk = start();
    run(1.05);
    messages_.clear();
    sdk->callStatic("showInterstitial", Json::array({"test"}));
    // One second more than the interstitial's 4 s; without a presenter it closes by itself at the
    // end.
    run(5.0);
    EXPECT_EQ(messages_, (std::vector<std::string>{"onInterstitialAdShow", "onInterstitialAdClose"}));
}

TEST_F(DesktopSdkFlow, ABannerAskedForBeforeItLoadedIsShownWhenItLoads) {
    auto sdk = start();
    auto presenter = std::make_shared<Presenter>();
    sdk->setPresenter(presenter);
    // The request is remembered: at 0.5 s the banner is still loading, and at 1.5 s it appears
    // without a second call.
    sdk->callStatic("showOrReShowBanner", Json::array({1}));
    run(0.5);
    EXPECT_FALSE(presenter->banner);
    run(1.0);
    EXPECT_TRUE(presenter->banner);
    EXPECT_EQ(messages_, std::vector<std::string>{"onAdImpress"});
    sdk->callStatic("hideBanner", Json::array());
    EXPECT_FALSE(presenter->banner);
    // The banner is already loaded, so it returns at once and reports a second impression.
    sdk->callStatic("showOrReShowBanner", Json::array({1}));
    run(0.2);
    EXPECT_TRUE(presenter->banner);
    EXPECT_EQ(messages_.size(), 2u);
}

TEST_F(DesktopSdkFlow, ABrokenConfigurationFallsBackToWorkingDefaults) {
    // Text for a rate, a negative time and a number for a name: each bad value gives way to a
    // usable one, so a rewarded ad is still ready within 5 s.
    auto sdk = start({}, R"({"ads": {"rewarded": {"fillRate": "lots", "loadSeconds": -4}}, "network": 3})");
    EXPECT_TRUE(sdk->initialised());
    run(5.0);
    EXPECT_TRUE(has(*sdk, "hasReward"));
    auto garbage = start({}, "not json at all");
    EXPECT_TRUE(garbage->initialised());
}

TEST_F(DesktopSdkFlow, StaticInfoKeepsTheDeviceIdAcrossRuns) {
    // Each start() makes a new SDK that is destroyed at the end of its statement. Both use this
    // case's data directory, and the id must be the same for the second.
    const auto first = Json::parse(start()->callStatic("getStaticInfo", Json::array()).get<std::string>());
    const auto second = Json::parse(start()->callStatic("getStaticInfo", Json::array()).get<std::string>());
    EXPECT_FALSE(first["deviceid"].get<std::string>().empty());
    EXPECT_EQ(first["deviceid"], second["deviceid"]);
    EXPECT_EQ(first["platform"], "desktop");
}

TEST(DesktopSdkOptions, ReadsItsSwitches) {
    DesktopSdkOptions o;
    EXPECT_TRUE(o.setFill("0.25"));
    EXPECT_EQ(o.fillRate, 0.25);
    // A refused text leaves the earlier 0.25 in place. A rate must be a whole number text from 0
    // to 1, so "0.5x" is refused for its tail instead of being read as 0.5.
    for (const char* bad : {"sometimes", "1.5", "-0.1", "", "0.5x"}) {
        EXPECT_FALSE(o.setFill(bad)) << bad;
        EXPECT_EQ(o.fillRate, 0.25) << bad;
    }
    EXPECT_FALSE(o.setShowFailures("every-third"));
    EXPECT_EQ(o.showFailures, DesktopSdkOptions::ShowFailures::Never);
    EXPECT_EQ(DesktopSdkOptions::readSeconds("2.5"), 2.5);
    // A negative time gives no value at all; it is not turned into 0.
    EXPECT_EQ(DesktopSdkOptions::readSeconds("-1"), std::nullopt);
}

}  // namespace
}  // namespace slots
