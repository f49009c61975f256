/*
 * Drives the mini-game popups against a scripted cash service and checks that a cash prize goes
 * through the cash card and leaves the coins alone. The fixture resets the shared static helpers,
 * opens the service with a config that pops a card for the listed events, and offers helpers to
 * step time, find the open card and collect it. The tests follow one path: show a popup, play
 * until a cash prize comes up, expect the card in the right currency, collect, then read the
 * balance. Time moves only through run, so what a test sees depends on how long it has stepped.
 */
#include <gtest/gtest.h>

#include <string>

#include "cash_test_env.hpp"
#include "minigames/mini_game_helper.hpp"
#include "minigames/mission_helper.hpp"
#include "minigames/popup_3day_mission.hpp"
#include "minigames/popup_daily_reward.hpp"
#include "minigames/popup_mini_plinko.hpp"
#include "minigames/popup_scratch_card.hpp"
#include "minigames/popup_stamp.hpp"
#include "minigames/popup_wheel_bonus.hpp"
#include "minigames/stamp_helper.hpp"
#include "platform/scene/text.hpp"
#include "progress/coin_helper.hpp"

namespace slots {
namespace {

// Every cash event of the mini-games pops a plain card worth 1.00.
const char* kMiniGameCashConfig = R"({"isSuccess":true,"data":{"mulit_currency":[
  {"currency":"PayPal","is_float":"1",
   "item_configs":[{"item_name":"PP 500","value":"500","item_conditions":[]}],
   "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"SignPP"},
                {"name":"event_with_rate","pick_condition":"direct","param":"100","event":"WheelPP"},
                {"name":"event_with_rate","pick_condition":"direct","param":"100","event":"ScratchPP"},
                {"name":"event_with_rate","pick_condition":"direct","param":"100","event":"PlinkoPP"},
                {"name":"event_with_rate","pick_condition":"direct","param":"100","event":"CatPP"},
                {"name":"event_with_rate","pick_condition":"direct","param":"100","event":"FixTaskPP"}],
   "cash_rule":{"name":"cost_total","params":[{"param":"0,1,1"}]}},
  {"currency":"Amazon","is_float":"1",
   "item_configs":[{"item_name":"AM 10","value":"10","item_conditions":[]}],
   "pop_rules":[{"name":"event_with_rate","pick_condition":"direct","param":"100","event":"OnlineAM"},
                {"name":"event_with_rate","pick_condition":"direct","param":"100","event":"WheelAM"},
                {"name":"event_with_rate","pick_condition":"direct","param":"100","event":"ScratchAM"},
                {"name":"event_with_rate","pick_condition":"direct","param":"100","event":"PlinkoAM"}],
   "cash_rule":{"name":"cost_total","params":[{"param":"0,1,1"}]}}]}})";

// The reward service opened with the mini-games' events, the cash switch on, the cash card
// installed, rewarded ads that succeed at once.
class MiniGamesCash : public ::testing::Test {
  protected:
    // Members are built in declaration order: env_ exists first, then http_ is bound to the client
    // that SetUp hands to openCashService.
    MiniGamesCash() : http_(testing::installScriptedHttp()) {}

    // Leftovers in the scheduler, tweens and back handler are dropped before anything new is
    // built, because those are shared by all tests in the process. A fatal failure here, such as a
    // service that did not open, makes gtest skip the test body, so no test plays on without cash.
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        AdManager::reset();
        AdManager::setEditorMode(true);
        RedeemHelper::resetForTests();
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
        PopupCardReward::install();
        testing::openCashService(http_, kMiniGameCashConfig);
        ASSERT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open);
        CoinHelper::initCoins();
        MiniGameHelper::init();
        ASSERT_TRUE(RedeemHelper::isRdmEnabled());
    }
    // The canvas goes first, while the systems its popups may use are still in place. The card
    // hook and static helpers are reset next, and the destroyed nodes are flushed last, once
    // nothing is left to add to them.
    void TearDown() override {
        canvas_.reset();
        RedeemCurrencyHelper::setCashCard({});
        RedeemHelper::resetForTests();
        AdManager::reset();
        AdManager::setEditorMode(false);
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }
    // Steps whole frames of 1/64 s and one shorter frame for the rest: run(0.05) makes three
    // frames of 0.015625 s and one of 0.003125 s. The 1e-9 limit keeps a rounding remainder from
    // adding an extra, almost empty frame.
    void run(double seconds) {
        constexpr double frame = 1.0 / 64.0;
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double dt = left < frame ? left : frame;
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }
    // A cached popup need not be on screen, so the state is checked as well. Null means no card
    // was made yet or the one there is not open.
    [[nodiscard]] PopupCardReward* card() const {
        auto* popup = dynamic_cast<PopupCardReward*>(canvas_->cached(PopupCardReward::kTypeName));
        return popup != nullptr && popup->state() == Popup::State::Open ? popup : nullptr;
    }
    float cash() const { return RedeemApi::getCash("PayPal") + RedeemApi::getCash("Amazon"); }
    // Does nothing without an open card, so the tests assert card() first wherever a card is
    // required.
    void collect() {
        if (PopupCardReward* open = card()) open->onClickButtonCollect();
    }

    testing::RedeemTestEnv env_;
    ScriptedHttpClient& http_;
    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
};

TEST_F(MiniGamesCash, SignInAndOnlineRewardsPayCashInsteadOfCoins) {
    PopupDailyReward* daily = showPopupDailyReward();
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->signRows()[0].cashIcon->visible());
    EXPECT_EQ(daily->signRows()[0].amount->text(), "$1") << "what a sign-in would pay now";
    EXPECT_EQ(daily->onlineRows()[3].amount->text(), "$1");
    // The balance is noted before the sign-in so that the last check can show the day paid cash
    // instead of coins, not on top of them.
    const std::int64_t coins = CoinHelper::coins();
    daily->onClickButtonSignDailyReward();
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->currency(), Currency::PayPal);
    collect();
    run(3);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 1.0f);
    EXPECT_EQ(CoinHelper::coins(), coins);
}

TEST_F(MiniGamesCash, AWheelCashPrizeRefillsTheWheelOnlyAfterTheCardIsDone) {
    MiniGameHelper::updateWheelKeys(30);
    PopupWheelBonus* wheel = showPopupWheelBonus();
    ASSERT_NE(wheel, nullptr);
    int pp = 0;
    int am = 0;
    // A negative coinsReward marks a cash sector: -1 is PayPal and -2 is Amazon.
    for (const auto& item : wheel->listItem()) {
        pp += item.coinsReward == -1 ? 1 : 0;
        am += item.coinsReward == -2 ? 1 : 0;
    }
    EXPECT_EQ(pp, 4);
    EXPECT_EQ(am, 2);
    bool sawCash = false;
    // Where the wheel stops is not fixed, so it is spun until a cash sector comes up, at most 30
    // times, matching the 30 keys given above. The inner loops wait up to 5 s for Ready and 15 s
    // for EndSpin, so a stuck wheel fails the test instead of hanging it.
    for (int spin = 0; spin < 30 && !sawCash; ++spin) {
        for (int i = 0; i < 100 && wheel->status() != RouletteStatus::Ready; ++i) run(0.05);
        wheel->onClickButtonSpinFree();
        for (int i = 0; i < 300 && wheel->status() != RouletteStatus::EndSpin; ++i) run(0.05);
        // The code is read while the wheel still stands at EndSpin, before time moves on and a
        // refill can replace the sectors.
        const int code = wheel->listItem()[static_cast<std::size_t>(wheel->landedSector())].coinsReward;
        run(2.1);
        if (code >= 0) continue;
        sawCash = true;
        ASSERT_NE(card(), nullptr);
        EXPECT_EQ(card()->currency(), code == -1 ? Currency::PayPal : Currency::Amazon);
        // Five idle seconds show that it is the card, not a timer, that holds back the refill.
        run(5);
        EXPECT_EQ(wheel->status(), RouletteStatus::EndSpin) << "waits for the card";
        collect();
        run(0.7);
        EXPECT_EQ(wheel->status(), RouletteStatus::AnimIn) << "refilled once the card has closed";
    }
    EXPECT_TRUE(sawCash);
}

TEST_F(MiniGamesCash, PlinkoCashCellsPayAtOnceAndStayOutOfTheTotal) {
    MiniGameHelper::updatePlinkoKeys(40);
    PopupMiniPlinko* plinko = showPopupMiniPlinko();
    ASSERT_NE(plinko, nullptr);
    run(0.6);
    bool sawCash = false;
    for (int drop = 0; drop < 40 && !sawCash; ++drop) {
        const std::int64_t totalBefore = plinko->totalWin();
        const std::size_t landed = plinko->landings().size();
        plinko->onTouchToReleaseBall();
        // landings() grows by one entry per landed ball, so a larger size than before the drop
        // means this ball has arrived. The wait is capped at 20 s.
        for (int i = 0; i < 400 && plinko->landings().size() == landed; ++i) run(0.05);
        ASSERT_GT(plinko->landings().size(), landed);
        const std::int64_t code =
            plinko->listRewardCell()[static_cast<std::size_t>(plinko->landings().back())].coins;
        run(0.6);
        if (code >= 0) {
            // A coin cell needs time to be counted into the total, otherwise the next totalBefore
            // would be taken too early.
            run(2);
            continue;
        }
        sawCash = true;
        ASSERT_NE(card(), nullptr);
        // Peg bonuses rise by 100 per hit, so n hits give 100 * n(n+1)/2: 13 hits make 9,100 and
        // still pass, 14 would make 10,500.
        const std::int64_t pegs = plinko->totalWin() - totalBefore;
        EXPECT_LT(pegs, 10000) << "only peg bonuses: the cash cell adds nothing to the total";
        collect();
        run(2);
        // The cell may hold either currency, so the sum of both balances is checked.
        EXPECT_GT(cash(), 0.0f);
    }
    EXPECT_TRUE(sawCash);
}

TEST_F(MiniGamesCash, AScratchedCashCardOpensTheCardThenDealsTheNextOne) {
    PopupScratchCard* scratch = showPopupScratchCard();
    ASSERT_NE(scratch, nullptr);
    run(0.6);
    // Setting the prize by hand removes the luck, so unlike the wheel and Plinko tests no loop is
    // needed.
    scratch->setPrize({Currency::Amazon, 0});
    // The card is scratched in two stages of three parts each, and the pause between them lets the
    // first stage finish before the low parts are touched.
    for (int i = 0; i < 3; ++i) scratch->onScratchHighPart();
    run(0.8);
    for (int i = 0; i < 3; ++i) scratch->onScratchLowPart();
    run(2.0);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->currency(), Currency::Amazon);
    // The scratch card stays in its revealing state for as long as the cash card is open, and
    // leaves it after the collect below.
    EXPECT_TRUE(scratch->revealing());
    collect();
    run(2);
    EXPECT_FALSE(scratch->revealing());
    EXPECT_FLOAT_EQ(RedeemApi::getCash("Amazon"), 1.0f);
    EXPECT_EQ(scratch->totalWonCoins(), 0);
}

TEST_F(MiniGamesCash, ACashStampRedeemUsesTheCollectionsEvent) {
    StampHelper::loadDefault();
    const StampCollection* friends = StampHelper::getCollection(3);
    ASSERT_NE(friends, nullptr);
    // One of each stamp is exactly enough for one redeem, which is why all counts must be back at
    // 0 at the end.
    for (StampId id : friends->listStamp) StampHelper::setStampCount(id, 1);
    PopupStamp* album = showPopupStamp();
    ASSERT_NE(album, nullptr);
    album->onClickButtonCollection();
    EXPECT_TRUE(album->tabs().visible());
    EXPECT_EQ(album->cashRows().size(), 1u) << "collections without cash values get no cash row";
    PopupStampRedeem* redeem = showPopupStampRedeem(Currency::PayPal, *friends);
    ASSERT_NE(redeem, nullptr);
    const std::int64_t coins = CoinHelper::coins();
    redeem->onClickButtonRedeem();
    run(1);
    ASSERT_NE(card(), nullptr);
    collect();
    run(2);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 1.0f);
    EXPECT_EQ(CoinHelper::coins(), coins);
    for (StampId id : friends->listStamp) EXPECT_EQ(StampHelper::getStampCount(id), 0);
}

}  // namespace
}  // namespace slots
