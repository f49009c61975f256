/*
 * Puts real machine screens on a stage with the game's cash services and checks the pieces around
 * the reels: balances, gift boxes, piggy bank, flying gift and the ad count. The reward service
 * answers from a scripted network with the settings below, so each offer has a known amount. A tap
 * travels from the stage to a piece, from there through the services or static hooks to the
 * controller or the reward service, and the tests read the result from balances, coins and popups.
 * Those hooks are shared by the process, so the order in which screens come and go matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../minigames/cash_test_env.hpp"
#include "minigames/box_reward.hpp"
#include "minigames/cash_features_install.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/text.hpp"
#include "progress/cash_features.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "progress/ui_coin_director.hpp"
#include "progress/ui_level_director.hpp"
#include "redeem/flying_gift.hpp"
#include "redeem/ingame_gift_box_director.hpp"
#include "redeem/piggy_bank.hpp"
#include "shell/bus_events.hpp"
#include "shell/toast.hpp"
#include "slot/slot_controller.hpp"
#include "slot/spin_services.hpp"
#include "spin/machine_cash_pieces.hpp"
#include "spin/machine_screen.hpp"
#include "spin/slot_controls.hpp"

namespace slots {
namespace {

// The two currencies pay different fixed amounts, 1 for a PayPal offer and 2 for an Amazon one, so
// a balance tells both which currency was paid and how many times.
const char* kMachineCashConfig = R"({"isSuccess":true,"data":{"mulit_currency":[
  {"currency":"PayPal","is_float":"1","item_configs":[],
   "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"CountPP"},
                {"name":"event_with_rate","pick_condition":"direct","param":"100","event":"CatPP"}],
   "cash_rule":{"name":"cost_total","params":[{"param":"0,1,1"}]}},
  {"currency":"Amazon","is_float":"1","item_configs":[],
   "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"CountAM"},
                {"name":"event_with_rate","pick_condition":"direct","param":"100","event":"CatAM"}],
   "cash_rule":{"name":"cost_total","params":[{"param":"0,2,2"}]}}]}})";

// A machine screen of the game's own data and template, with the game's cash services, against a
// reward service opened on a scripted network. Taps go through the stage, as a player's would.
class MachineCashFlow : public testing::CashFixture {
  protected:
    void SetUp() override {
        CashFixture::SetUp();
        // Drops the service left by an earlier test before opening one with this configuration.
        RedeemSdk::destroy();
        openService(kMachineCashConfig);
        CoinHelper::initCoins();
        LevelHelper::initLevel();
        // A fixed seed makes the random choices the same on every run.
        gameRandom().reseed(5);
        UICoinDirector::registerWidget();
        UILevelDirector::registerWidget();
        installCashFeatures();
    }
    void TearDown() override {
        // The screen is replaced by an empty scene and given a few frames to go while the services
        // and hooks it uses are still in place. Only then are the hooks cleared, so that later
        // suites do not start with cash features installed.
        stage_.setScene(std::make_unique<Node>());
        run(0.1);
        IngameGiftBoxDirector::showCoinReward = nullptr;
        CashFeatures::isRdmEnabled = nullptr;
        CashFeatures::showCollectWithEvent = nullptr;
        CashFixture::TearDown();
    }
    MachineScreen& open(const std::string& file = "mysterious") {
        SpinServices services;
        fillCashServices(services);
        auto screen = std::make_unique<MachineScreen>(
            file, [] {}, std::move(services));
        EXPECT_TRUE(screen->ready());
        // The stage owns the screen, so the returned reference lasts only until another scene is
        // set.
        auto& ref = static_cast<MachineScreen&>(stage_.setScene(std::move(screen)));
        run(0.1);
        return ref;
    }
    void tap(const Node& node) {
        stage_.pointerDown(node.worldCenter());
        stage_.pointerUp(node.worldCenter());
        run(0.05);
    }
    [[nodiscard]] PopupBreakPiggyBank* piggyPopup() const {
        // Either kind of bank may be cached, the plain one or the cash one, and a cached popup may
        // already be closed. Only one that is open counts.
        for (const char* type : {PopupBreakPiggyBank::kTypeName, PopupBreakPiggyBankRedeem::kTypeName}) {
            auto* p = dynamic_cast<PopupBreakPiggyBank*>(canvas_->cached(type));
            if (p != nullptr && p->state() == Popup::State::Open) return p;
        }
        return nullptr;
    }
    [[nodiscard]] bool boxShown(MachineScreen& screen, Currency currency) const {
        // A machine without this box and a box that is hidden, itself or through a parent, both
        // give false.
        IngameGiftBoxDirector* box = screen.cashPieces()->giftBox(currency);
        return box != nullptr && box->visibleInTree();
    }
};

TEST_F(MachineCashFlow, BalancesShowOnlyWhileCashIsOn) {
    MachineScreen& screen = open();
    ItemNode* balances = screen.cashPieces()->cashBalances();
    ASSERT_NE(balances, nullptr);
    ASSERT_EQ(balances->positive(), balances->child("positive"));
    EXPECT_TRUE(balances->positive()->visibleInTree());
    auto* am = dynamic_cast<Text*>(screen.findPath("machine/cash_rdm/positive/am/value"));
    ASSERT_NE(am, nullptr);
    EXPECT_EQ(am->text(), "<size=30>$</size>0.00");

    RedeemHelper::resetForTests();
    // The reset alone does not touch a screen that is already standing; the event makes it look at
    // the cash state again.
    EventManager::triggerEvent(RedeemStatusChangedEvent{});
    EXPECT_FALSE(balances->positive()->visibleInTree());
}

TEST_F(MachineCashFlow, GiftBoxesTakeTurnsAndATapPaysItsCurrencyOnce) {
    MachineScreen& screen = open();
    EXPECT_TRUE(boxShown(screen, Currency::PayPal));
    EXPECT_FALSE(boxShown(screen, Currency::Amazon));
    EXPECT_EQ(screen.cashPieces()->giftBox(Currency::PayPal)->textTime().text(), "00:30")
        << "0.1 s into 31 s";
    // Lets the first box go through its closed and open times with a second to spare, after which
    // the turn passes to the other currency.
    run(SlotController::kGiftBoxClosedSeconds + SlotController::kGiftBoxOpenSeconds + 1);
    EXPECT_FALSE(boxShown(screen, Currency::PayPal));
    ASSERT_TRUE(boxShown(screen, Currency::Amazon));

    IngameGiftBoxDirector& amazon = *screen.cashPieces()->giftBox(Currency::Amazon);
    tap(amazon);
    tap(amazon);
    ASSERT_NE(card(), nullptr);
    // The balance is already 2 before the card is collected and is still 2 afterwards: the tap
    // books the cash and the card only presents it. Paying again on collecting would give 4.
    EXPECT_FLOAT_EQ(RedeemApi::getCash("Amazon"), 2) << "two taps, one offer";
    card()->onClickButtonCollect();
    run(1.5);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("Amazon"), 2);
    EXPECT_TRUE(boxShown(screen, Currency::PayPal)) << "after the reward the other box follows at once";
    EXPECT_FALSE(boxShown(screen, Currency::Amazon));

    tap(*screen.cashPieces()->giftBox(Currency::PayPal));
    ASSERT_NE(card(), nullptr);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 1);
}

TEST_F(MachineCashFlow, WithCashOffTheGiftBoxPaysCoinsAndTheBankIsThePlainOne) {
    // Cash is switched off before the screen is built, so it starts in its coin look without
    // needing an event.
    RedeemHelper::resetForTests();
    MachineScreen& screen = open();
    EXPECT_FALSE(screen.cashPieces()->cashBalances()->positive()->visibleInTree());
    IngameGiftBoxDirector& box = *screen.cashPieces()->giftBox(Currency::PayPal);
    EXPECT_TRUE(box.nodeIconRdmNonRdm().negative()->visible()) << "the coin look";
    const auto before = CoinHelper::coins();
    tap(box);
    // The popup is cached under the general coin reward's name; the cast makes sure it is the gift
    // box's own version, which knows the amount.
    auto* prize = dynamic_cast<PopupBoxReward*>(canvas_->cached(PopupRewardCoin::kTypeName));
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(card(), nullptr);
    const int coins = prize->value();
    EXPECT_GE(coins, IngameGiftBoxDirector::kMinCoins);
    EXPECT_LE(coins, IngameGiftBoxDirector::kMaxCoins);
    run(4);
    EXPECT_EQ(CoinHelper::coins(), before + coins);
    EXPECT_TRUE(boxShown(screen, Currency::Amazon)) << "the prize closed, the other box follows";

    // The coin reward popup still covers the screen; the bank is pressed as its tap would.
    screen.controller()->piggyBankStockedTimes = 5;
    screen.controller()->onClickPiggyBank();
    PopupBreakPiggyBank* bank = piggyPopup();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(dynamic_cast<PopupBreakPiggyBankRedeem*>(bank), nullptr);
}

TEST_F(MachineCashFlow, PiggyBankNeedsFiveStockedWinsAndBreaksOnceForItsCashAndCoins) {
    MachineScreen& screen = open();
    IngamePiggyBankDirector* piggy = screen.cashPieces()->piggyBank();
    ASSERT_NE(piggy, nullptr);
    SlotController& controller = *screen.controller();
    // Nothing is stocked yet, so the tap opens no popup and the toast asks for all five wins.
    tap(*piggy);
    EXPECT_EQ(canvas_->toast().textMessage().text(), "Spin more 5 times to activate piggy bank");
    EXPECT_EQ(piggyPopup(), nullptr);

    // Five paid wins stock the bank, as the win step does.
    for (int i = 0; i < 5; ++i) {
        // Each win adds one to the count and 20,000 coins to the stock. After five the bank may be
        // opened and holds 5 * 20,000 = 100,000.
        controller.piggyBankStockedTimes += 1;
        controller.piggyBankStockedCoins += 20'000;
        screen.pulsePiggyBank();
    }
    screen.setPiggyBankCoinsPlaying(true);
    EXPECT_TRUE(piggy->animating());
    tap(*piggy);
    PopupBreakPiggyBank* bank = piggyPopup();
    ASSERT_NE(bank, nullptr);
    EXPECT_NE(dynamic_cast<PopupBreakPiggyBankRedeem*>(bank), nullptr) << "cash is on: the cash bank";
    EXPECT_EQ(bank->coins(), 100'000);

    const auto coins = CoinHelper::coins();
    const int ads = RedeemApi::getShowAdNumber();
    bank->onClickButtonBreak();
    // The second press must do nothing. It would otherwise count a second ad and pay the bank out
    // twice, which the ad count and the coin total below would show.
    bank->onClickButtonBreak();
    EXPECT_EQ(controller.piggyBankStockedTimes, 0) << "the machine's bank is emptied";
    EXPECT_FALSE(piggy->animating());
    EXPECT_EQ(RedeemApi::getShowAdNumber(), ads + 1);
    run(2);
    ASSERT_NE(card(), nullptr);
    card()->onClickButtonCollect();
    run(6);
    // The currency is picked by the service, so Amazon is halved to weigh the same as PayPal. One
    // offer gives 1 + 0 / 2 or 0 + 2 / 2, both 1, while two offers would give 2.
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal") + RedeemApi::getCash("Amazon") / 2, 1) << "one cash offer";
    EXPECT_EQ(CoinHelper::coins(), coins + 100'000);
}

TEST_F(MachineCashFlow, FlyingGiftCrossesTheMachineAndGivesItsFreeSpins) {
    MachineScreen& screen = open();
    run(SlotController::kFlyingGiftSeconds + 0.1);
    auto* gift = dynamic_cast<FlyingGift*>(screen.findPath("flying_gifts/flying_gift"));
    ASSERT_NE(gift, nullptr) << "a rewarded ad is ready, so a gift comes every 30 s";
    run(5);  // well inside the screen
    const int spins = screen.controls()->freeSpins();
    // Both counts are read just before the tap, so the differences below belong to the gift alone.
    // The gift must also leave the tree, or it could be tapped again.
    const int ads = RedeemApi::getShowAdNumber();
    tap(*gift);
    EXPECT_EQ(screen.controls()->freeSpins(), spins + FlyingGift::kFreeSpins);
    EXPECT_EQ(RedeemApi::getShowAdNumber(), ads + 1);
    EXPECT_EQ(screen.findPath("flying_gifts/flying_gift"), nullptr);
}

TEST_F(MachineCashFlow, TheNextScreenKeepsTheBankAndGiftHooksWhenTheLastOneGoes) {
    (void)open();
    // The next scene is built while the last one still stands, and the last one goes after it.
    MachineScreen& next = open();
    ASSERT_TRUE(PiggyBankHooks::emptyMachinePiggyBank);
    ASSERT_TRUE(FlyingGift::hooks.addFreeSpins);
    next.controller()->piggyBankStockedTimes = 3;
    // The 3 stocked wins falling to 0 on the new controller proves that the hook reaches the new
    // screen and not the old one.
    PiggyBankHooks::emptyMachinePiggyBank();
    EXPECT_EQ(next.controller()->piggyBankStockedTimes, 0);
    const int spins = next.controls()->freeSpins();
    FlyingGift::hooks.addFreeSpins(FlyingGift::kFreeSpins);
    EXPECT_EQ(next.controls()->freeSpins(), spins + FlyingGift::kFreeSpins);

    stage_.setScene(std::make_unique<Node>());
    run(0.1);
    EXPECT_FALSE(PiggyBankHooks::emptyMachinePiggyBank) << "no hook into a machine that is gone";
    EXPECT_FALSE(FlyingGift::hooks.addFreeSpins);
}

TEST_F(MachineCashFlow, TheLuckySpinMachineCarriesNoneOfThem) {
    MachineScreen& screen = open("lucky_spin");
    // This machine has the holder for the cash pieces but no bank or boxes in it, so code that
    // uses them has to expect null. Its balance node does exist and is merely hidden, although
    // cash is on.
    EXPECT_EQ(screen.cashPieces()->piggyBank(), nullptr);
    EXPECT_EQ(screen.cashPieces()->giftBox(Currency::PayPal), nullptr);
    EXPECT_FALSE(screen.findPath("machine/cash_rdm")->visibleInTree());
    run(SlotController::kFlyingGiftSeconds + 0.1);
    EXPECT_EQ(screen.findPath("flying_gifts/flying_gift"), nullptr);
    EXPECT_FALSE(PiggyBankHooks::emptyMachinePiggyBank);
}

TEST_F(MachineCashFlow, AddWildAdCountsForTheCashOutOrders) {
    MachineScreen& screen = open();
    const int ads = RedeemApi::getShowAdNumber();
    // Wilds are added in return for an ad, and that ad has to raise the same counter as the bank's
    // and the gift's.
    screen.controller()->onClickButtonAddWild();
    run(0.5);
    EXPECT_EQ(RedeemApi::getShowAdNumber(), ads + 1);
}

}  // namespace
}  // namespace slots
