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

// The tests count against the rewarded numbers: an ad of 10 seconds that may be closed after 3.
// Loads take half a second, which the one second run in SetUp covers.
constexpr const char* kConfig = R"({"ads": {
  "interstitial": {"fillRate": 1.0, "loadSeconds": 0.5, "durationSeconds": 4.0, "closeableAfterSeconds": 2.0},
  "rewarded": {"fillRate": 1.0, "loadSeconds": 0.5, "durationSeconds": 10.0, "closeableAfterSeconds": 3.0},
  "banner": {"fillRate": 1.0, "loadSeconds": 0.5}}})";

class AdOverlayFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        native_receivers::clear();
        // The receiver must be in place before init, so that no message of the start is sent
        // without a listener. Attribution messages are left out because they are no part of an
        // ad's course.
        native_receivers::add("NativeInternalObject", [this](std::string_view message, std::string_view) {
            if (message != "setAttributionInfo") messages_.emplace_back(message);
        });
        dataDir_ = testing::uniqueTempDir("desktop_ad_overlay_flow_test");
        std::filesystem::create_directories(dataDir_);
        paths::setDataDir(dataDir_);
        sdk_->callStatic("setActivity", Json::array({"desktop"}));
        sdk_->callStatic("init", Json::array({kConfig}));
        sdk_->setPresenter(overlay_);
        // Lets the first loads finish, then forgets what they reported, so that a test sees only
        // the messages of its own ad.
        run(1);
        messages_.clear();
    }
    void TearDown() override {
        // The receiver captures this fixture, so it has to go before the fixture does.
        scheduler().clear();
        native_receivers::clear();
        std::filesystem::remove_all(dataDir_);
    }

    void run(double seconds) {
        // The small margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0, so
        // a plain t < seconds would make run(1) take an eleventh step.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            scheduler().advance(0.1);
            stage_.advance(0.1f);
        }
    }
    void tap(Vec2 at) {
        stage_.pointerDown(at);
        stage_.pointerUp(at);
    }
    Node& cover() { return *overlay_->cover(); }
    Node& close() { return *cover().child("close"); }
    // Casting to a reference throws std::bad_cast when the child is not a Text, so a wrong node
    // fails the test instead of being read.
    std::string text(const char* name) { return dynamic_cast<Text&>(*cover().child(name)).text(); }

    Stage stage_;
    std::shared_ptr<DesktopQuilloSdk> sdk_ = std::make_shared<DesktopQuilloSdk>();
    // Built from stage_ and sdk_, so it must stay declared after both.
    std::shared_ptr<DesktopAdOverlay> overlay_ = std::make_shared<DesktopAdOverlay>(stage_.overlayLayer(), sdk_);
    std::vector<std::string> messages_;
    std::filesystem::path dataDir_;
};

// The checks fall at about 0.1, 3.1 and 10.1 seconds of the ad, each just past a border: shown,
// closeable after 3, finished after 10. The reward message comes at the end of the ad, before the
// one for closing.
TEST_F(AdOverlayFlow, ARewardedAdCountsDownAndOffersItsCloseButtonWhenAllowed) {
    EXPECT_FALSE(cover().visible());
    sdk_->callStatic("showReward", Json::array({"test"}));
    run(0.1);
    ASSERT_TRUE(cover().visibleInTree());
    EXPECT_EQ(text("title"), "Rewarded video");
    EXPECT_EQ(text("countdown"), "10");
    EXPECT_FALSE(close().visible());
    EXPECT_EQ(stage_.hitTest(close().worldCenter()), &cover()) << "the cover takes every tap";

    run(3.0);
    EXPECT_TRUE(close().visible());
    EXPECT_EQ(text("hint"), "Watch to the end to earn your reward");
    run(7.0);
    EXPECT_EQ(text("hint"), "Reward earned! You may close the ad.");
    EXPECT_EQ(text("countdown"), "");
    tap(close().worldCenter());
    run(0.2);
    EXPECT_FALSE(cover().visible());
    EXPECT_EQ(messages_, (std::vector<std::string>{"onRewardedVideoAdPlayStart", "onReward",
                                                  "onRewardedVideoAdPlayClosed"}));
}

// The first tap lands at 1 second, before the button is offered, and does nothing. The second
// comes at about 4.2 seconds, past the 3 for closing but short of the 10 for the reward, so
// onReward is missing from the messages.
TEST_F(AdOverlayFlow, TappingCloseBeforeTheEndForfeitsTheReward) {
    sdk_->callStatic("showReward", Json::array({"test"}));
    run(1.0);
    tap(close().worldCenter());
    run(0.2);
    EXPECT_TRUE(cover().visible()) << "no close button yet";
    run(3.0);
    tap(close().worldCenter());
    run(0.2);
    EXPECT_FALSE(cover().visible());
    EXPECT_EQ(messages_,
              (std::vector<std::string>{"onRewardedVideoAdPlayStart", "onRewardedVideoAdPlayClosed"}));
}

// No time is run between a call and its check, so the strip has to change within the call itself.
TEST_F(AdOverlayFlow, TheBannerStripFollowsShowAndHide) {
    Node& banner = *overlay_->banner();
    EXPECT_FALSE(banner.visible());
    sdk_->callStatic("showOrReShowBanner", Json::array({1}));
    EXPECT_TRUE(banner.visible());
    EXPECT_GT(banner.worldCenter().y, Stage::kDesignSize.y / 2);
    sdk_->callStatic("hideBanner", Json::array());
    EXPECT_FALSE(banner.visible());
}

}  // namespace
}  // namespace slots
