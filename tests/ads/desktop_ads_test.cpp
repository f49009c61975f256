/*
 * Checks how the command line switches for ads start the desktop ad SDK. startDesktopAds either
 * refuses a bad switch with an error naming it, leaving QuilloSDK without init, or installs a
 * DesktopQuilloSdk as the platform and puts its overlay nodes on the stage. The SDK singleton and
 * the platform are global, so the fixture resets them before and after each test.
 */
#include "ads/desktop_ads.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/paths.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/scene/stage.hpp"
#include "platform/sdk/desktop_sdk.hpp"
#include "platform/sdk/quillo_sdk.hpp"
#include "platform/sdk/quillo_sdk_bridge.hpp"

namespace slots {
namespace {

class DesktopAdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetQuilloSdk();
        // The successful start reads the game's own SDK configuration, so the assets directory has
        // to be set first.
        paths::setAssetsDir(SLOTS_ASSETS_DIR);
    }
    void TearDown() override {
        resetQuilloSdk();
        scheduler().clear();
    }
    Stage stage_;
};

// Each case spoils one switch and leaves the others at their defaults, so the error can only be
// about that one. As a refusal must not initialise the SDK, the cases can follow each other
// without a reset.
TEST_F(DesktopAdsTest, SwitchesThatDoNotReadAreRefusedWithTheirName) {
    const struct {
        DesktopAdsSwitches switches;
        const char* named;
    } cases[] = {
        {{.fill = "sometimes"}, "--ads-fill"},
        {{.showFail = "every-third"}, "--ads-show-fail"},
        {{.loadSeconds = -1.0}, "--ads-load-seconds"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(startDesktopAds(c.switches, stage_.overlayLayer(), error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_FALSE(QuilloSDK::instance().hasInit());
    }
}

TEST_F(DesktopAdsTest, StartsTheStandInWithTheSwitchesAndItsOverlay) {
    std::string error;
    ASSERT_TRUE(
        startDesktopAds({.fill = "never", .showFail = "every-other", .closeEarly = true, .loadSeconds = 0.5},
                        stage_.overlayLayer(), error))
        << error;
    EXPECT_TRUE(QuilloSDK::instance().hasInit()) << "the game's own QuilloSDKConfig.json was read";
    const auto sdk = std::dynamic_pointer_cast<DesktopQuilloSdk>(QuilloSDKBridgeFactory::platform());
    // The cast gives null if another kind of platform was installed; stopping here keeps the lines
    // below from using it.
    ASSERT_TRUE(sdk);
    EXPECT_TRUE(sdk->initialised());
    // The words become settings: "never" is a fill rate of 0.0 and "every-other" the EveryOther
    // failure mode.
    EXPECT_EQ(sdk->options().fillRate, 0.0);
    EXPECT_EQ(sdk->options().showFailures, DesktopSdkOptions::ShowFailures::EveryOther);
    EXPECT_TRUE(sdk->options().closeEarly);
    EXPECT_EQ(sdk->options().loadSeconds, 0.5);
    EXPECT_NE(stage_.overlayLayer().child("ad_overlay"), nullptr);
    EXPECT_NE(stage_.overlayLayer().child("ad_banner"), nullptr);
}

}  // namespace
}  // namespace slots
