/*
 * Checks the daily allowances, the seven-day sign-in and the online-time rewards, first through
 * their helpers and then through the popup that shows them. Tests move the date with clock_ and
 * the length of the current run with appSeconds_, so days pass without waiting. Claims are
 * remembered in protected preferences as a yyyymmdd day next to a counter or index, and several
 * tests write or read those keys directly. Coins are compared with a balance taken before the
 * first tap, which makes a double payment visible.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "minigame_test_env.hpp"
#include "minigames/daily_reward.hpp"
#include "minigames/popup_daily_reward.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/store/preferences.hpp"
#include "shell/online_time.hpp"

namespace slots {
namespace {

using namespace std::chrono_literals;

class TimedRewards : public testing::MiniGameFixture {};

// With nothing stored yet, each feature reports its full limit. The wait is 0 because there is
// still something to use.
TEST_F(TimedRewards, FirstStartGivesEveryFeatureItsFullAllowance) {
    const std::vector<std::pair<TimedRewardId, int>> limits = {
        {TimedRewardId::DailyReward, 1}, {TimedRewardId::LuckySpin, 10},   {TimedRewardId::MegaScratch, 3},
        {TimedRewardId::DailyWheel, 2},  {TimedRewardId::IphoneSignIn, 1}, {TimedRewardId::IphoneSpin, 1},
    };
    for (const auto& [id, limit] : limits) {
        SCOPED_TRACE(std::string(TimedRewardHelper::name(id)));
        const RewardSnapshot snapshot = TimedRewardHelper::getRewardSnapshot(id);
        EXPECT_EQ(snapshot.rewardCount, limit);
        EXPECT_EQ(snapshot.secondsLeft, 0);
    }
}

TEST_F(TimedRewards, UsedUpUntilMidnightThenRenewed) {
    // At 23:00 the wait until midnight is 3600 s. The limit of 2 goes to 1 and then 0 with the
    // next two calls, and only the empty state is checked for a wait.
    clock_->setLocal(2026, 3, 31, 23, 0, 0);
    EXPECT_EQ(TimedRewardHelper::countToNextReward(TimedRewardId::DailyWheel).rewardCount, 1);
    const RewardSnapshot empty = TimedRewardHelper::countToNextReward(TimedRewardId::DailyWheel);
    EXPECT_EQ(empty.rewardCount, 0);
    EXPECT_EQ(empty.secondsLeft, 3600);
    // The day is stored as year * 10000 + month * 100 + day, so a later date is also a larger
    // number.
    EXPECT_EQ(protectedPrefs().getInt("tr_last_claim_timestamp_DailyWheel"), 20260331);
    EXPECT_EQ(protectedPrefs().getInt("tr_remaining_reward_count_DailyWheel"), 0);

    EXPECT_EQ(TimedRewardHelper::countToNextReward(TimedRewardId::DailyWheel).rewardCount, 0)
        << "never below 0";
    EXPECT_EQ(TimedRewardHelper::getRewardSnapshot(TimedRewardId::MegaScratch).rewardCount, 3)
        << "counters are separate";

    // 23:00:00 plus 3599 s is 23:59:59, one second short of renewal. The 2 s after that lead to
    // 00:00:01 on 1 April.
    clock_->advance(3599s);
    EXPECT_EQ(TimedRewardHelper::getRewardSnapshot(TimedRewardId::DailyWheel).secondsLeft, 1);
    clock_->advance(2s);  // 1 April, across the month's end
    EXPECT_EQ(TimedRewardHelper::getRewardSnapshot(TimedRewardId::DailyWheel).rewardCount, 2);
}

TEST_F(TimedRewards, AClockSetBackGivesNothingAndTakesNothingAway) {
    (void)TimedRewardHelper::countToNextReward(TimedRewardId::MegaScratch);  // 2 left on the 10th

    // The stored day, the 10th, now lies in the future. The helper reports 0 and must leave the
    // record alone, or the 2 cards left would be lost when the clock returns to the 10th.
    clock_->setLocal(2026, 3, 9, 12, 0, 0);
    EXPECT_EQ(TimedRewardHelper::getRewardSnapshot(TimedRewardId::MegaScratch).rewardCount, 0);
    EXPECT_EQ(TimedRewardHelper::countToNextReward(TimedRewardId::MegaScratch).rewardCount, 0);

    clock_->setLocal(2026, 3, 10, 18, 0, 0);
    EXPECT_EQ(TimedRewardHelper::getRewardSnapshot(TimedRewardId::MegaScratch).rewardCount, 2)
        << "the 10th keeps what was left of it, no fresh allowance for going back and forth";
}

class DailyRewardPopup : public testing::MiniGameFixture {
  protected:
    PopupDailyReward& open() {
        PopupDailyReward* popup = showPopupDailyReward();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Writes the saved online record the way an earlier run would have left it. Seconds and day
    // belong together: the seconds count only if the day is today.
    void storeOnline(int seconds, int day) {
        protectedPrefs().setInt(OnlineTime::kOnlineTimeKey, seconds);
        protectedPrefs().setInt(OnlineTime::kLastOnlineDateKey, day);
    }
};

TEST_F(DailyRewardPopup, SevenDaysOfSigningPayTheTableOnceADay) {
    // Indexed by sign-in number, not by date: the first sign-in pays 200000 and the seventh
    // 2000000.
    const std::vector<std::int64_t> expected = {200000, 300000, 500000, 800000, 1000000, 1400000, 2000000};
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        clock_->setLocal(2026, 3, 10 + day, 9, 0, 0);
        PopupDailyReward& popup = open();
        EXPECT_EQ(popup.signButton().state(), std::optional<bool>(true));
        EXPECT_EQ(popup.signRows()[static_cast<std::size_t>(day)].claimedMark->visible(), false);
        const std::int64_t before = CoinHelper::coins();
        popup.onClickButtonSignDailyReward();
        EXPECT_EQ(CoinHelper::coins() - before, expected[static_cast<std::size_t>(day)]);
        EXPECT_TRUE(popup.signRows()[static_cast<std::size_t>(day)].claimedMark->visible());
        EXPECT_EQ(popup.signButton().state(), std::optional<bool>(false));

        // The balance is still measured from before the first tap, so a second payment would show
        // up as a larger difference.
        popup.onClickButtonSignDailyReward();
        EXPECT_EQ(CoinHelper::coins() - before, expected[static_cast<std::size_t>(day)])
            << "a second tap pays nothing";
        // The seventh day is left out because the week is then complete and another message
        // applies, which is checked after the loop.
        if (day < 6) {
            EXPECT_EQ(toastText(), "You've signed today, comeback tomorrow");
        }
        popup.close();
        run(1);
    }
    // Four days after the last sign-in on the 16th. A new day alone must not start another week
    // once signed_day has reached 7.
    clock_->setLocal(2026, 3, 20, 9, 0, 0);
    PopupDailyReward& popup = open();
    EXPECT_EQ(popup.signButton().state(), std::optional<bool>(false)) << "finished for good";
    popup.onClickButtonSigned();
    EXPECT_EQ(toastText(), "You've claimed all rewards");
    EXPECT_EQ(protectedPrefs().getInt("signed_day"), 7);
}

TEST_F(DailyRewardPopup, SignInSurvivesAClockSetBack) {
    open().onClickButtonSignDailyReward();
    clock_->setLocal(2026, 3, 9, 9, 0, 0);
    EXPECT_FALSE(DailyReward::canSign());
    // A refused sign-in returns -1 instead of a reward. The count of signed days stays at 1, as
    // the end of the test shows.
    EXPECT_EQ(DailyReward::sign(), -1);
    clock_->setLocal(2026, 3, 10, 22, 0, 0);
    EXPECT_FALSE(DailyReward::canSign()) << "the 10th was signed already";
    clock_->setLocal(2026, 3, 11, 0, 0, 1);
    EXPECT_TRUE(DailyReward::canSign());
    EXPECT_EQ(DailyReward::signedDay(), 1);
}

TEST_F(DailyRewardPopup, TodaysOnlineTimeDecidesTheNextRewardAndItsWait) {
    struct Case {
        const char* name;
        int stored;
        int storedDay;
        double appSeconds;
        int claimDate;
        int claimedIndex;
        bool allClaimed;
        int next;
        std::int64_t timeLeft;
    };
    // The day is a plain number, so today - 1 and today + 2 are real dates only because they stay
    // within March.
    const int today = 20260310;
    // The wait is the threshold of the next reward minus today's online seconds. Reward 0 is due
    // at 300 s, so 240 s leave 60 and stored 200 plus 100 leave 0. Reward 1 is due at 600 s, so
    // 599 s leave 1. An overdue reward gives a negative wait: 300 - 1300 = -1000. A stored record
    // from a later day cancels even this run's 100 s, which leaves the full 300.
    const std::vector<Case> cases = {
        {"nothing claimed, 4 minutes this run", 0, 0, 240, 0, 0, false, 0, 60},
        {"earlier runs today count", 200, today, 100, 0, 0, false, 0, 0},
        {"yesterday's runs do not", 900, today - 1, 100, 0, 0, false, 0, 200},
        {"a record from a later day counts nothing", 900, today + 1, 100, 0, 0, false, 0, 300},
        {"9:59 with reward 0 claimed: one second to go", 0, 0, 599, today, 0, false, 1, 1},
        {"claims of yesterday start over", 0, 0, 1300, today - 1, 3, false, 0, -1000},
        {"all four claimed today", 0, 0, 1300, today, 3, true, 3, 0},
        {"a claim dated later than today", 0, 0, 1300, today + 2, 0, true, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeOnline(c.stored, c.storedDay);
        appSeconds_ = c.appSeconds;
        protectedPrefs().setInt("or_claim_date", c.claimDate);
        protectedPrefs().setInt("or_claimed_index", c.claimedIndex);
        const OnlineRewardState state = DailyReward::onlineState();
        EXPECT_EQ(state.allClaimed, c.allClaimed);
        // Once everything is claimed there is no next reward, so the last two values of those rows
        // are not compared.
        if (!c.allClaimed) {
            EXPECT_EQ(state.next, c.next);
            EXPECT_EQ(state.timeLeft, c.timeLeft);
        }
    }
}

TEST_F(DailyRewardPopup, ThisRunCountsOnlySinceMidnight) {
    // The run is two hours old but the day only two minutes, so 120 of the 7200 s count.
    clock_->setLocal(2026, 3, 10, 0, 2, 0);
    appSeconds_ = 7200;
    EXPECT_EQ(DailyReward::onlineSecondsToday(), 120);
}

TEST_F(DailyRewardPopup, CountdownEnablesTheClaimAndEachRewardIsPaidOnce) {
    // Three seconds before reward 0 is due at 300 s.
    appSeconds_ = 297;
    PopupDailyReward& popup = open();
    EXPECT_FALSE(popup.claimButton().enabled());
    EXPECT_EQ(popup.onlineTimeText().text(), "00:03");
    const std::int64_t before = CoinHelper::coins();
    popup.onClickButtonClaimOnlineReward();
    EXPECT_EQ(CoinHelper::coins(), before) << "not due yet";

    // Slightly more than the 3 s left, so the countdown surely passes zero.
    run(3.05);
    EXPECT_TRUE(popup.claimButton().enabled());
    EXPECT_EQ(popup.onlineTimeText().text(), "00:00");
    popup.onClickButtonClaimOnlineReward();
    // The second tap already aims at reward 1, which is due at 600 s, so it pays nothing and the
    // countdown shows 05:00.
    popup.onClickButtonClaimOnlineReward();
    EXPECT_EQ(CoinHelper::coins() - before, 100000);
    EXPECT_TRUE(popup.onlineRows()[0].claimedMark->visible());
    EXPECT_FALSE(popup.onlineRows()[1].claimedMark->visible());
    EXPECT_EQ(popup.onlineTimeText().text(), "05:00");
    EXPECT_TRUE(popup.countdownRunning());

    // 1200 s is enough for the three rewards still open. Each turn refreshes the group before
    // claiming the next one.
    appSeconds_ = 1200;
    for (int j = 1; j < 4; ++j) {
        popup.refreshOnlineGroup();
        popup.onClickButtonClaimOnlineReward();
    }
    EXPECT_EQ(CoinHelper::coins() - before, 100000 + 200000 + 350000 + 500000);
    EXPECT_TRUE(popup.allClaimedButton().visible());
    EXPECT_FALSE(popup.claimButton().visible());
    EXPECT_FLOAT_EQ(popup.onlineBar().value(), 1.0f);
    EXPECT_FALSE(popup.countdownRunning());

    popup.close();
    run(1);
    // The claims carry yesterday's date now, so the rows start over and the index begins at 0
    // again.
    clock_->setLocal(2026, 3, 11, 0, 30, 0);
    PopupDailyReward& nextDay = open();
    EXPECT_FALSE(nextDay.allClaimedButton().visible());
    for (const auto& row : nextDay.onlineRows()) EXPECT_FALSE(row.claimedMark->visible());
    nextDay.onClickButtonClaimOnlineReward();
    EXPECT_EQ(CoinHelper::coins() - before, 1150000 + 100000)
        << "30 minutes since midnight: reward 0 of the new day";
}

TEST(DailyRewardTimeText, ShowsMinutesOfTheHourAndSeconds) {
    // Negative waits show as zero, and whole hours are dropped: 3661 s is 1 h 1 min 1 s and shows
    // as 01:01.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {-1, "00:00"}, {0, "00:00"}, {1, "00:01"}, {299, "04:59"}, {3661, "01:01"}};
    for (const auto& [seconds, textOut] : cases)
        EXPECT_EQ(PopupDailyReward::timeText(seconds), textOut) << seconds;
}

}  // namespace
}  // namespace slots
