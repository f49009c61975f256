/*
 * Plays the shop's free coin offer from tap to payout in simulated time, once with an ad available
 * and once without. The fixture resets the process-wide services, installs empty in-memory stores
 * and builds a canvas on its own stage. A test then calls start to choose the ad supply, reads its
 * baseline values, taps the offer and runs the clock until the outcome can be checked in coins, ad
 * count, analytics events or toasts.
 */
#include "spin/popup_shop_coin.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "ads/ad_manager.hpp"
#include "ads/ads_test_support.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/paths.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/stage.hpp"
#include "platform/sdk/desktop_sdk.hpp"
#include "platform/sdk/quillo_sdk.hpp"
#include "platform/sdk/quillo_sdk_bridge.hpp"
#include "platform/store/memory_preferences.hpp"
#include "progress/coin_helper.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_sdk.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"

namespace slots {
namespace {

using testing::AnalyticsCapture;
using testing::event;

// The shop's free coins through the whole desktop ad chain: stand-in SDK, ad manager, the row's
// tap, the ad's end and the reward.
class ShopFreeCoins : public ::testing::Test {
protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        resetQuilloSdk();
        AdManager::reset();
        // The stores have to be in place before initCoins, because the coin balance is kept in
        // them.
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
        CoinHelper::initCoins();
        // The reward service counts the watched ads; it exists once start-up created it.
        RedeemSdk::create();
        dataDir_ = testing::uniqueTempDir("shop_free_coins");
        std::filesystem::create_directories(dataDir_);
        paths::setDataDir(dataDir_);
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
    }
    void TearDown() override {
        // The canvas was built on the stage's overlay layer, so it goes first, while the stage
        // still exists.
        canvas_.reset();
        RedeemSdk::destroy();
        AdManager::reset();
        resetQuilloSdk();
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
        std::filesystem::remove_all(dataDir_);
    }
    // Call it once, before any tap. The platform is set before init, and the toast hook before the
    // ad manager starts. A failed ASSERT leaves only this helper, not the calling test.
    void start(const char* fill) {
        DesktopSdkOptions options;
        ASSERT_TRUE(options.setFill(fill));
        QuilloSDKBridgeFactory::setPlatform(std::make_shared<DesktopQuilloSdk>(options));
        AdManager::setToastHook([this](const std::string& message, double) { toasts_.push_back(message); });
        QuilloSDK::instance().init();
        AdManager::startupInit();
        run(5);
    }
    void run(double seconds) {
        // Steps are at most 1/30 s, so run(0.1) makes three frames. The 1e-9 limit stops rounding
        // residue from adding another.
        for (double left = seconds; left > 1e-9; left -= 1.0 / 30.0) {
            const double dt = std::min(left, 1.0 / 30.0);
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }
    void tapFreeOffer() {
        auto* shop = showPopupShopCoin();
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(shop->freeOffer(), nullptr);
        run(0.5);
        // The position is read after the half second, so the press lands where the button is by
        // then.
        const Vec2 at = shop->freeOffer()->button()->worldCenter();
        stage_.pointerDown(at);
        stage_.pointerUp(at);
        run(0.1);
    }

    std::filesystem::path dataDir_;
    AnalyticsCapture analytics_;
    std::vector<std::string> toasts_;
    // Declared before canvas_, so it is destroyed after it.
    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
};

TEST_F(ShopFreeCoins, AWatchedAdPaysTheOfferOnceAndCountsTheAd) {
    start("always");
    const std::int64_t before = CoinHelper::coins();
    const int adsBefore = RedeemApi::getShowAdNumber();
    tapFreeOffer();
    run(5);
    EXPECT_EQ(CoinHelper::coins(), before) << "nothing is paid before the ad has played";
    run(30);
    // The exact sum also catches a second payment.
    EXPECT_EQ(CoinHelper::coins(), before + 50'000);
    EXPECT_EQ(RedeemApi::getShowAdNumber(), adsBefore + 1);
    const auto events = analytics_.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), event("request_watch_rewarded_ad", {{"item_id", "diamond_free"}}));
    EXPECT_EQ(events.back(), event("watch_rewarded_ad_success", {{"item_id", "coin_free"}}));
}

TEST_F(ShopFreeCoins, NoAdShowsTheToastAndPaysNothing) {
    start("never");
    const std::int64_t before = CoinHelper::coins();
    tapFreeOffer();
    run(30);
    EXPECT_EQ(CoinHelper::coins(), before);
    // Comparing the whole list means exactly one toast.
    EXPECT_EQ(toasts_, std::vector<std::string>{"No more ads are available, please try again later!"});
}

}  // namespace
}  // namespace slots
