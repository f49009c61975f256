#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/desktop_ad_overlay.hpp"
#include "ads_test_support.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/sdk/native_receivers.hpp"

namespace slots {
namespace {

// Fixed times, so that the tests do not depend on the game's own file: loads take 0.5 s, and a
// rewarded ad lasts 10 s with its close button allowed from 3 s.
constexpr const char* kConfig = R"({"ads": {
  "interstitial": {"fillRate": 1.0, "loadSeconds": 0.5, "durationSeconds": 4.0, "closeableAfterSeconds": 2.0},
  "rewarded": {"fillRate": 1.0, "loadSeconds": 0.5, "durationSeconds": 10.0, "closeableAfterSeconds": 3.0},
  "banner": {"fillRate": 1.0, "loadSeconds": 0.5}}})";

class AdOverlayFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        nativeReceivers::clear();
        nativeReceivers::add("NativeInternalObject", [this](std::string_view message, std::string_view) {
            // Attribution is part of start-up and not of an ad, so it is kept out of the list that
            // the tests compare in full.
            if (message != "setAttributionInfo") messages.emplace_back(message);
        });
        dataDir = testing::uniqueTempDir("desktop_ad_overlay_flow_test");
        std::filesystem::create_directories(dataDir);
        paths::setDataDir(dataDir);
        sdk->callStatic("setActivity", Json::array({"desktop"}));
        sdk->callStatic("init", Json::array({kConfig}));
        sdk->setPresenter(overlay);
        // One second is enough for the 0.5 s loads. Clearing afterwards leaves the tests with just
        // the messages of the ad they show.
        run(1);
        messages.clear();
    }
    void TearDown() override {
        scheduler().clear();
        nativeReceivers::clear();
        std::filesystem::remove_all(dataDir);
    }

    void run(double seconds) {
        // The small margin stops rounding from adding a step: ten additions of 0.1 give slightly
        // less than 1, so run(1) would otherwise take eleven steps. The scheduler moves before the
        // stage, so the overlay is updated after the ad's own timers.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            scheduler().advance(0.1);
            stage.advance(0.1f);
        }
    }
    void tap(Vec2 at) {
        stage.pointerDown(at);
        stage.pointerUp(at);
    }
    Node& cover() { return *overlay->cover(); }
    Node& close() { return *cover().child("close"); }
    // The cast is to a reference, so a child that is not a text throws and fails the test.
    std::string text(const char* name) { return dynamic_cast<Text&>(*cover().child(name)).text(); }

    Stage stage;
    std::shared_ptr<DesktopQuilloSdk> sdk = std::make_shared<DesktopQuilloSdk>();
    // Built from the stage and the SDK, so it has to be declared after both.
    std::shared_ptr<DesktopAdOverlay> overlay = std::make_shared<DesktopAdOverlay>(stage.overlayLayer(), sdk);
    std::vector<std::string> messages;
    std::filesystem::path dataDir;
};

TEST_F(AdOverlayFlow, ARewardedAdCountsDownAndOffersItsCloseButtonWhenAllowed) {
    EXPECT_FALSE(cover().visible());
    sdk->callStatic("showReward", Json::array({"test"}));
    run(0.1);
    ASSERT_TRUE(cover().visibleInTree());
    EXPECT_EQ(text("title"), "Rewarded video");
    EXPECT_EQ(text("countdown"), "10");
    EXPECT_FALSE(close().visible());
    EXPECT_EQ(stage.hitTest(close().worldCenter()), &cover()) << "the cover takes every tap";

    // Brings the ad to 3.1 s, just past the 3 s at which it may be closed; the next run takes it
    // to 10.1 s, past its end.
    run(3.0);
    EXPECT_TRUE(close().visible());
    EXPECT_EQ(text("hint"), "Watch to the end to earn your reward");
    run(7.0);
    EXPECT_EQ(text("hint"), "Reward earned! You may close the ad.");
    EXPECT_EQ(text("countdown"), "");
    // The earned reward does not close the ad: the cover stays up until this tap, so the closed
    // message comes after onReward.
    tap(close().worldCenter());
    run(0.2);
    EXPECT_FALSE(cover().visible());
    EXPECT_EQ(messages, (std::vector<std::string>{"onRewardedVideoAdPlayStart", "onReward",
                                                  "onRewardedVideoAdPlayClosed"}));
}

TEST_F(AdOverlayFlow, TappingCloseBeforeTheEndForfeitsTheReward) {
    sdk->callStatic("showReward", Json::array({"test"}));
    run(1.0);
    // At 1 s the button is still hidden, so the tap lands on the cover and the ad goes on. The
    // second tap, at about 4.2 s, closes it before the 10 s are over, and no onReward is sent.
    tap(close().worldCenter());
    run(0.2);
    EXPECT_TRUE(cover().visible()) << "no close button yet";
    run(3.0);
    tap(close().worldCenter());
    run(0.2);
    EXPECT_FALSE(cover().visible());
    EXPECT_EQ(messages,
              (std::vector<std::string>{"onRewardedVideoAdPlayStart", "onRewardedVideoAdPlayClosed"}));
}

TEST_F(AdOverlayFlow, TheBannerStripFollowsShowAndHide) {
    Node& banner = *overlay->banner();
    EXPECT_FALSE(banner.visible());
    sdk->callStatic("showOrReShowBanner", Json::array({1}));
    // No time passes between the call and the check, so the strip has to appear and disappear
    // within the SDK call itself.
    EXPECT_TRUE(banner.visible());
    EXPECT_GT(banner.worldCenter().y, Stage::kDesignSize.y / 2);
    sdk->callStatic("hideBanner", Json::array());
    EXPECT_FALSE(banner.visible());
}

}  // namespace
}  // namespace slots
