/*
 * Tests breaking the piggy bank: it takes an ad, empties the machine's bank, counts a mission step
 * and pays the coins once. With a cash event configured, the cash card comes first and the coins
 * follow when it closes; without one the coin popup opens directly. The fixture replaces the two
 * hooks with counters, so the tests can see how often a break was reported.
 */
#include <gtest/gtest.h>

#include "cash_test_env.hpp"
#include "platform/scene/text.hpp"
#include "progress/coin_helper.hpp"
#include "progress/popup_coin_reward.hpp"
#include "redeem/cash_out_helper.hpp"
#include "redeem/piggy_bank.hpp"

namespace slots {
namespace {

// emptied_ and missionSteps_ count the hook calls, so a break reported twice shows up as 2.
class PiggyBankFlow : public testing::CashFixture {
protected:
    void SetUp() override {
        CashFixture::SetUp();
        CoinHelper::initCoins();
        PiggyBankHooks::emptyMachinePiggyBank = [this] { ++emptied_; };
        PiggyBankHooks::addBreakPiggyBankTask = [this] { ++missionSteps_; };
    }
    void TearDown() override {
        // The hooks are global and hold this fixture's pointer, so they are cleared before the
        // object goes away.
        PiggyBankHooks::emptyMachinePiggyBank = nullptr;
        PiggyBankHooks::addBreakPiggyBankTask = nullptr;
        CashFixture::TearDown();
    }
    [[nodiscard]] bool coinRewardOpen() const {
        const Popup* p = canvas_->cached(PopupCoinReward::kTypeName);
        return p != nullptr && p->state() == Popup::State::Open;
    }

    int emptied_ = 0;
    int missionSteps_ = 0;
};

TEST_F(PiggyBankFlow, BreakingPaysTheCoinsOnceWithOrWithoutCash) {
    for (bool cashOn : {true, false}) {
        SCOPED_TRACE(cashOn ? "cash on" : "cash off");
        // Resetting the helper turns cash off for the second round, which should bring up the
        // plain popup instead of the redeem one.
        if (!cashOn) RedeemHelper::resetForTests();
        emptied_ = missionSteps_ = 0;
        // Both rounds share the same stores and counters, so each measures against its own
        // starting values.
        const auto coinsBefore = CoinHelper::coins();
        const int adsBefore = RedeemApi::getShowAdNumber();
        const int brokenBefore = CashOutHelper::getBreakPiggyBankNumber();

        PopupBreakPiggyBank* bank = showPopupBreakPiggyBank(25000);
        ASSERT_NE(bank, nullptr);
        EXPECT_EQ(dynamic_cast<PopupBreakPiggyBankRedeem*>(bank) != nullptr, cashOn);
        EXPECT_EQ(bank->textCoinAmount().text(), "25,000");
        bank->onClickButtonBreak();
        // The second click must change nothing: the counters below would otherwise read 2.
        bank->onClickButtonBreak();
        EXPECT_FALSE(bank->groupButton().visible());
        EXPECT_EQ(emptied_, 1);
        EXPECT_EQ(missionSteps_, 1);
        EXPECT_EQ(CashOutHelper::getBreakPiggyBankNumber(), brokenBefore + 1);
        EXPECT_EQ(RedeemApi::getShowAdNumber(), adsBefore + 1);
        // The coin popup has to open between 1.3 and 1.5 s after the break; the 6 s further down
        // leave time for a second payment to show up.
        run(1.3);
        EXPECT_FALSE(coinRewardOpen());
        run(0.2);
        EXPECT_TRUE(coinRewardOpen()) << "no cash event is configured for the bank, so the coins come at once";
        EXPECT_EQ(CoinHelper::coins(), coinsBefore + 25000);
        run(6);
        EXPECT_EQ(CoinHelper::coins(), coinsBefore + 25000);
        RedeemHelper::reInit();
    }
}

TEST_F(PiggyBankFlow, CashBankOffersCashFirstAndPaysTheCoinsWhenTheCardCloses) {
    // The service the fixture opened is closed first, so that the config with the bank's events
    // takes its place.
    RedeemSdk::destroy();
    openService(R"({"isSuccess":true,"data":{"mulit_currency":[
      {"currency":"PayPal","is_float":"1","item_configs":[],
       "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"CatPP"}],
       "cash_rule":{"name":"cost_total","params":[{"param":"0,1,1"}]}},
      {"currency":"Amazon","is_float":"1","item_configs":[],
       "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"CatAM"}],
       "cash_rule":{"name":"cost_total","params":[{"param":"0,1,1"}]}}]}})");
    const auto coinsBefore = CoinHelper::coins();
    PopupBreakPiggyBank* bank = showPopupBreakPiggyBank(700);
    ASSERT_NE(bank, nullptr);
    bank->onClickButtonBreak();
    run(1.5);
    ASSERT_NE(card(), nullptr);
    EXPECT_FALSE(coinRewardOpen());
    // Either currency may be picked, and a sum of exactly 1 shows that a single card was paid.
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal") + RedeemApi::getCash("Amazon"), 1);
    card()->onClickButtonCollect();
    // The coins arrive only now, after the card was collected, and in full: cash comes on top of
    // the 700 here.
    run(0.6);
    EXPECT_TRUE(coinRewardOpen());
    EXPECT_EQ(CoinHelper::coins(), coinsBefore + 700);
}

TEST_F(PiggyBankFlow, NoAdLeavesTheBankWhole) {
    // Without an ad the break must not start at all: no hook is called, nothing is counted and the
    // button stays for another try.
    setAdsAvailable(false);
    PopupBreakPiggyBank* bank = showPopupBreakPiggyBank(900);
    ASSERT_NE(bank, nullptr);
    bank->onClickButtonBreak();
    run(3);
    EXPECT_FALSE(bank->isBroken());
    EXPECT_TRUE(bank->groupButton().visible());
    EXPECT_EQ(emptied_, 0);
    EXPECT_EQ(CashOutHelper::getBreakPiggyBankNumber(), 0);
    EXPECT_EQ(toasts_, std::vector<std::string>{"No more ads are available, please try again later!"});
}

}  // namespace
}  // namespace slots
