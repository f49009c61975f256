/*
 * Follows the in-game gift boxes and the flying gift from tap to reward, with the cash switch on
 * and off. With cash on, a box tap opens the reward card for that box's currency; with cash off,
 * the same tap opens a coin popup. The features are joined through static function hooks, which
 * SetUp installs and TearDown clears again so that no test inherits them. Time moves only through
 * run().
 */
#include <gtest/gtest.h>

#include "cash_test_env.hpp"
#include "minigames/box_reward.hpp"
#include "minigames/cash_features_install.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/text.hpp"
#include "progress/cash_features.hpp"
#include "progress/coin_helper.hpp"
#include "redeem/flying_gift.hpp"
#include "redeem/ingame_gift_box_director.hpp"
#include "slot/spin_services.hpp"

namespace slots {
namespace {

// The two currencies have different events and cash rules, so the amount tells which box was
// tapped: Amazon gives 2.
const char* kGiftConfig = R"({"isSuccess":true,"data":{"mulit_currency":[
  {"currency":"PayPal","is_float":"1","item_configs":[],
   "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"CountPP"}],
   "cash_rule":{"name":"cost_total","params":[{"param":"0,1,1"}]}},
  {"currency":"Amazon","is_float":"1","item_configs":[],
   "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"CountAM"}],
   "cash_rule":{"name":"cost_total","params":[{"param":"0,2,2"}]}}]}})";

class GiftBoxFlow : public testing::CashFixture {
protected:
    void SetUp() override {
        CashFixture::SetUp();
        // The base SetUp has already opened the service with its default configuration. That one
        // has to go before the gift configuration is opened.
        RedeemSdk::destroy();
        openService(kGiftConfig);
        CoinHelper::initCoins();
        installCashFeatures();
    }
    void TearDown() override {
        // These hooks are static and would outlive the fixture, so they are cleared before the
        // base takes down the services behind them.
        IngameGiftBoxDirector::showCoinReward = nullptr;
        CashFeatures::isRdmEnabled = nullptr;
        CashFeatures::showCollectWithEvent = nullptr;
        FlyingGift::hooks = {};
        CashFixture::TearDown();
    }
    [[nodiscard]] PopupBoxReward* coinBox() const {
        // The popup is cached under the name of PopupRewardCoin but used as a PopupBoxReward.
        auto* p = dynamic_cast<PopupBoxReward*>(canvas_->cached(PopupRewardCoin::kTypeName));
        return p != nullptr && p->state() == Popup::State::Open ? p : nullptr;
    }
};

TEST_F(GiftBoxFlow, CountdownShowsWholeSecondsAndEndsOnZero) {
    IngameGiftBoxDirector box(Currency::PayPal);
    int ended = 0;
    box.doCountdownTime(31, [&] { ++ended; });
    EXPECT_EQ(box.textTime().text(), "00:31");
    // Part seconds are cut off, not rounded up: 31 - 0.5 = 30.5 shows as 30. After 31.1 s in total
    // the text stays at zero and the callback has run once.
    run(0.5);
    EXPECT_EQ(box.textTime().text(), "00:30");
    run(30.6);
    EXPECT_EQ(box.textTime().text(), "00:00");
    EXPECT_EQ(ended, 1);
    box.doCountdownTime(75, nullptr);
    run(0.5);
    EXPECT_EQ(box.textTime().text(), "01:14");
}

TEST_F(GiftBoxFlow, BoxesTakeTurnsAndATapOffersTheirCurrency) {
    IngameGiftBoxes boxes;
    boxes.start();
    EXPECT_EQ(boxes.current().currency(), Currency::PayPal);
    EXPECT_TRUE(boxes.current().nodeIconRdmNonRdm().positive()->visible());
    // Long enough for the PayPal box to finish its turn and the Amazon box to take over.
    run(31 + 21 + 0.7);
    EXPECT_EQ(boxes.current().currency(), Currency::Amazon);

    boxes.onClickBox();
    // The second tap must not add another 2 to the Amazon balance.
    boxes.onClickBox();
    ASSERT_NE(card(), nullptr);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("Amazon"), 2) << "one tap, one offer";
    card()->onClickButtonCollect();
    run(1.2);
    EXPECT_EQ(boxes.current().currency(), Currency::PayPal) << "after the reward the other box follows";
}

TEST_F(GiftBoxFlow, WithCashOffTheBoxGivesCoinsThroughTheCoinBox) {
    // Undoes the service opened in SetUp, which switches the boxes to their coin side.
    RedeemHelper::resetForTests();
    IngameGiftBoxes boxes;
    boxes.start();
    EXPECT_TRUE(boxes.current().nodeIconRdmNonRdm().negative()->visible());
    const auto before = CoinHelper::coins();
    boxes.onClickBox();
    PopupBoxReward* box = coinBox();
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->value(), IngameGiftBoxDirector::kMinCoins);
    EXPECT_LE(box->value(), IngameGiftBoxDirector::kMaxCoins);
    // The amount varies within the range, so it is read while the popup is open and compared with
    // the coins paid during the frames that follow.
    const int prize = box->value();
    run(3.5);
    EXPECT_EQ(CoinHelper::coins(), before + prize);
    EXPECT_EQ(boxes.current().currency(), Currency::Amazon);
    EXPECT_EQ(card(), nullptr);
}

TEST_F(GiftBoxFlow, FlyingGiftGivesFiveFreeSpinsForAnAd) {
    int spins = 0;
    int popups = 0;
    // The hooks capture locals of this test by reference, so they may be called only while it
    // runs.
    FlyingGift::hooks = {[&](int n) { spins += n; }, [&](int n) { popups += n; }};
    Node& screen = stage_.overlayLayer();
    auto& gift = screen.emplaceChild<FlyingGift>();
    gift.show();
    EXPECT_FLOAT_EQ(gift.position().x, FlyingGift::kStartPosX);
    const int ads = RedeemApi::getShowAdNumber();
    gift.onClick();
    EXPECT_EQ(spins, 5);
    EXPECT_EQ(popups, 5);
    EXPECT_EQ(RedeemApi::getShowAdNumber(), ads + 1);

    auto& unwatched = screen.emplaceChild<FlyingGift>();
    unwatched.show();
    // Without an ad the click gives nothing, so the count stays at the 5 spins of the first gift.
    setAdsAvailable(false);
    unwatched.onClick();
    EXPECT_EQ(spins, 5);
}

TEST_F(GiftBoxFlow, SpinServicesReachTheCashFlow) {
    SpinServices services;
    fillCashServices(services);
    ASSERT_TRUE(services.isRdmEnabled);
    EXPECT_TRUE(services.isRdmEnabled());
    int done = 0;
    // The callback belongs to the end of the flow: it is expected after the card is collected and
    // its frames have run.
    services.showCollect(Currency::PayPal, "CountPP", [&] { ++done; });
    ASSERT_NE(card(), nullptr);
    card()->onClickButtonCollect();
    run(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(CashFeatures::enabled()) << "the coin and level popups see the switch too";
}

}  // namespace
}  // namespace slots
