/*
 * Keeps popups open across midnight and checks that the wheel, the scratch card and the daily
 * popup renew themselves. Each test first uses up the allowance of 10 March, opens the popup and
 * sees it empty, then lets pass() carry the clock into the 11th. Refreshing is left to the popup's
 * own frames, so after pass() the tests only read what it shows or tap it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "minigame_test_env.hpp"
#include "minigames/popup_daily_reward.hpp"
#include "minigames/popup_scratch_card.hpp"
#include "minigames/popup_wheel_bonus.hpp"
#include "minigames/scratch_mask.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/store/preferences.hpp"

namespace slots {
namespace {

// Midnight passes while a popup is open: what it offers follows the new day without reopening it,
// and what the old day already gave is not offered again.
class MidnightWhileOpen : public testing::MiniGameFixture {
  protected:
    void SetUp() override {
        MiniGameFixture::SetUp();
        // Three seconds before midnight, so pass(5) ends at 00:00:02 on the 11th.
        clock_->setLocal(2026, 3, 10, 23, 59, 57);
    }
    // The frames and the wall clock move on together.
    void pass(double seconds) {
        // A quarter second is exact in binary, so pass(5) makes exactly 20 steps; a length in
        // between is rounded up to the next quarter. The clock moves before the frames so that
        // they already see the new time.
        for (double t = 0; t < seconds; t += 0.25) {
            clock_->advanceSeconds(0.25);
            run(0.25);
        }
    }
    static void useUp(TimedRewardId id, int uses) {
        for (int i = 0; i < uses; ++i) (void)TimedRewardHelper::countToNextReward(id);
    }
};

TEST_F(MidnightWhileOpen, TheWheelOffersTheNewDaysSpins) {
    // Two uses are the wheel's whole daily limit.
    useUp(TimedRewardId::DailyWheel, 2);
    PopupWheelBonus* wheel = showPopupWheelBonus();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->spinLeftText().text(), "Free spins left: 0");
    EXPECT_EQ(wheel->spinNode().state(), std::optional<bool>(false)) << "only the ad spin before midnight";

    pass(5);
    EXPECT_EQ(wheel->spinLeftText().text(), "Free spins left: 2");
    EXPECT_EQ(wheel->spinNode().state(), std::optional<bool>(true));
}

TEST_F(MidnightWhileOpen, TheScratchCardDealsTheNewDaysCards) {
    useUp(TimedRewardId::MegaScratch, 3);
    PopupScratchCard* card = showPopupScratchCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->cardLeftText().text(), "Card left: 0");
    // Scratching without a card must leave the points at 0. The same call after midnight gives 1,
    // so the difference comes from the new cards.
    card->onScratchHighPart();
    EXPECT_EQ(card->highPoint(), 0) << "no card before midnight";

    pass(5);
    EXPECT_EQ(card->cardLeftText().text(), "Card left: 3");
    EXPECT_EQ(card->cardState().state(), std::optional<bool>(true));
    card->onScratchHighPart();
    EXPECT_EQ(card->highPoint(), 1);
}

TEST_F(MidnightWhileOpen, TheDailyPopupOffersTheNextSignInAndTheOnlineRewardsAgain) {
    PopupDailyReward* daily = showPopupDailyReward();
    ASSERT_NE(daily, nullptr);
    const std::int64_t before = CoinHelper::coins();
    daily->onClickButtonSignDailyReward();
    // Writes the state after the fourth online reward directly. The popup does not learn of it by
    // itself here, so the group is refreshed by hand.
    protectedPrefs().setInt("or_claim_date", 20260310);
    protectedPrefs().setInt("or_claimed_index", 3);
    daily->refreshOnlineGroup();
    EXPECT_EQ(daily->signButton().state(), std::optional<bool>(false));
    EXPECT_TRUE(daily->allClaimedButton().visible());

    // Only about 2 s of the new day have passed, far below the 300 s of reward 0, so the claim
    // button is back but disabled.
    pass(5);
    EXPECT_EQ(daily->signButton().state(), std::optional<bool>(true)) << "the 11th is a new sign-in day";
    EXPECT_FALSE(daily->allClaimedButton().visible());
    EXPECT_TRUE(daily->claimButton().visible());
    EXPECT_FALSE(daily->claimButton().enabled()) << "this run counts only since midnight";
    for (const auto& row : daily->onlineRows()) EXPECT_FALSE(row.claimedMark->visible());

    // This is the second sign-in and pays 300000 on top of the first 200000. The extra tap must
    // leave the sum at 500000.
    daily->onClickButtonSignDailyReward();
    daily->onClickButtonSignDailyReward();
    EXPECT_EQ(CoinHelper::coins() - before, 200000 + 300000) << "one sign-in a day, paid once";
    EXPECT_EQ(daily->signButton().state(), std::optional<bool>(false));
}

}  // namespace
}  // namespace slots
