/*
 * Tests the three-day mission: which day progress is booked on, how the popup shows it, how a
 * missed day is restored for an ad, and how the final prize is paid. MissionHelper keeps its start
 * and progress in the protected preferences, so the tests can write there directly and can imitate
 * a restart by dropping the in-memory state and calling init again. Days are worked out from the
 * time since the start, which is why the fixture moves the clocks by hand. MissionHelper::init
 * must run before progress counts, and a popup is opened after the state it should show has been
 * set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ads/ad_manager.hpp"
#include "minigame_test_env.hpp"
#include "minigames/mission_helper.hpp"
#include "minigames/popup_3day_mission.hpp"
#include "platform/scene/button.hpp"
#include "platform/store/preferences.hpp"
#include "redeem/server_time_helper.hpp"
#include "redeem/ui_who_withdrew.hpp"
#include "redeem/who_withdrew_helper.hpp"
#include "shell/dialog.hpp"

namespace slots {
namespace {

constexpr double kDay = 86400;

// Adds ads, server time and mission state to the shared mini-game fixture, along with helpers to
// let time pass, restart the game and finish a day.
class MissionFlow : public testing::MiniGameFixture {
  protected:
    // The base comes first because it installs the fresh stores and the manual clock. The running
    // time is then cut from 3600 to 10 s, as if the app had just been opened.
    void SetUp() override {
        MiniGameFixture::SetUp();
        AdManager::reset();
        AdManager::setEditorMode(true);
        ServerTimeHelper::reset();
        MissionHelper::resetForTests();
        appSeconds_ = 10;
    }
    // The reverse order of SetUp: the state added here is reset while the base's clock and canvas
    // still exist.
    void TearDown() override {
        ServerTimeHelper::reset();
        MissionHelper::resetForTests();
        AdManager::reset();
        AdManager::setEditorMode(false);
        MiniGameFixture::TearDown();
    }
    // Both the app's running time and the wall clock move on.
    void pass(double seconds) {
        // No frames are stepped here, so animations and scheduled calls stand still however many
        // days go by.
        appSeconds_ += seconds;
        clock_->advanceSeconds(seconds);
    }
    // The game is closed and opened again `later` seconds afterwards.
    void restart(double later) {
        clock_->advanceSeconds(later);
        if (ServerTimeHelper::hasServerTime()) {
            // Must be worked out before the reset and before appSeconds_ is overwritten. With the
            // app opened at server time T, 100 s of running and later = 3600, serverNow is T +
            // 3700. The 5 subtracted below matches the new running time of 5 s, so opening time
            // plus running time gives T + 3700 again.
            const double serverNow = ServerTimeHelper::serverTimeAtAppOpen() + appSeconds_ + later;
            ServerTimeHelper::reset();
            ServerTimeHelper::onServerTime(static_cast<int>(serverNow - 5 + gameClock().now()));
        }
        appSeconds_ = 5;
        // Only what MissionHelper holds in memory is dropped. The stores stay, so init has to find
        // the start and the progress there, as after a real launch.
        MissionHelper::resetForTests();
        MissionHelper::init();
    }
    // Writes each task's target straight into the store, because the normal calls book progress on
    // the current day and could not fill a past one.
    static void completeDay(int day) {
        for (const TaskInfo& task : MissionHelper::listDailyMission()[static_cast<std::size_t>(day)].tasks) {
            protectedPrefs().setInt(MissionHelper::progressKey(task.type, day), task.value);
        }
    }
    Popup3DayMission& open() {
        // A failed ASSERT returns without a value, which a function returning a reference cannot
        // do, hence the EXPECT.
        Popup3DayMission* popup = showPopup3DayMission();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
};

TEST_F(MissionFlow, ActionsCountOnlyForTheDayTheyAreDoneOn) {
    MissionHelper::increaseTaskProgress(MissionType::BreakPiggyBank, 1);
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::BreakPiggyBank, 0), 0) << "not started yet";

    MissionHelper::init();
    EXPECT_TRUE(protectedPrefs().hasKey(MissionHelper::kStartKey));
    // The second, lower value must not replace the first: 7 stays after 5 is reported.
    MissionHelper::setTaskProgressValidateHigher(MissionType::ReachLv, 7);
    MissionHelper::setTaskProgressValidateHigher(MissionType::ReachLv, 5);
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::ReachLv, 0), 7);

    pass(kDay);
    EXPECT_EQ(MissionHelper::currentDayIndex(), 1);
    MissionHelper::setTaskProgressValidateHigher(MissionType::ReachLv, 9);
    MissionHelper::increaseTaskProgress(MissionType::BreakPiggyBank, 2);
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::ReachLv, 0), 7);
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::ReachLv, 1), 9);
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::BreakPiggyBank, 0), 0);
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::BreakPiggyBank, 1), 2);

    // Three full days since the start give index 3, one past the last mission day (0 to 2), and
    // from there on nothing is booked at all.
    pass(2 * kDay);
    EXPECT_EQ(MissionHelper::currentDayIndex(), 3);
    MissionHelper::increaseTaskProgress(MissionType::WatchAd, 1);
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::WatchAd, 2), 0) << "over after three days";
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::WatchAd, 3), 0);
}

TEST_F(MissionFlow, ARestartNextDayCountsForThatDayAndAClockSetBackLosesNothing) {
    MissionHelper::init();
    pass(3600);
    restart(kDay);
    EXPECT_EQ(MissionHelper::currentDayIndex(), 1) << "25 hours after the start";
    MissionHelper::increaseTaskProgress(MissionType::WatchAd, 3);
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::WatchAd, 1), 3);

    // The clock now stands 25 - 72 = -47 hours from the start, that is, before it.
    restart(-3 * kDay);
    MissionHelper::increaseTaskProgress(MissionType::WatchAd, 1);
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::WatchAd, 0), 0)
        << "before the start nothing is recorded";
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::WatchAd, 1), 3) << "and nothing earned is lost";
}

TEST_F(MissionFlow, AnUnreadableStartMakesTheMissionLongOver) {
    // The key exists before init runs, so this also shows that init keeps a start it finds instead
    // of writing a new one.
    protectedPrefs().setString(MissionHelper::kStartKey, "not a date");
    MissionHelper::init();
    EXPECT_GE(MissionHelper::currentDayIndex(), 3);
    MissionHelper::increaseTaskProgress(MissionType::WatchAd, 1);
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::WatchAd, 0), 0);
}

TEST_F(MissionFlow, RowsShowProgressUpToTheTargetAndLaterTabsWait) {
    MissionHelper::init();
    // One day and 60 s after the start, day 1 is running with 23:59:00 left. The 25 ads are stored
    // in full, while the row stops at its target of 20.
    pass(kDay + 60);
    for (int i = 0; i < 25; ++i) MissionHelper::increaseTaskProgress(MissionType::WatchAd, 1);
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::WatchAd, 1), 25);

    Popup3DayMission& popup = open();
    const auto& row = popup.groups()[1].rows[2];
    EXPECT_EQ(row.description->text(), "Watch 20 ad videos");
    EXPECT_EQ(row.progress->text(), "20 / 20");
    EXPECT_TRUE(row.doneMark->visible());
    EXPECT_EQ(popup.groups()[0].rows[0].description->text(), "Reach Lv6");
    EXPECT_EQ(popup.selectedTab(), 1);
    EXPECT_EQ(popup.groups()[1].countdown->text(), "23:59:00");
    EXPECT_TRUE(popup.groups()[0].ended->visible());

    popup.onClickGroupTask(2);
    EXPECT_EQ(toastText(), "Please wait until the countdown ends");
    EXPECT_EQ(popup.selectedTab(), 1);
    popup.onClickGroupTask(0);
    EXPECT_EQ(popup.selectedTab(), 0);
}

// The ticker's lines never run into each other, however long the drawn account.
TEST_F(MissionFlow, TheTickersLinesKeepTheirGap) {
    MissionHelper::init();
    Popup3DayMission& popup = open();
    const auto& lines = popup.ticker().lines();
    for (int second = 0; second < 40; ++second) {
        run(1);
        // The list is sorted afresh each second, since the lines move and their order in the
        // container need not be their order on screen. The gap then runs from the right edge of
        // one line to the left edge of the next: a line at 100 with width 250 and one at 400 leave
        // 50.
        std::vector<const UIWhoWithdrew*> byX(lines.begin(), lines.end());
        std::sort(byX.begin(), byX.end(), [](auto* a, auto* b) { return a->position().x < b->position().x; });
        for (std::size_t i = 1; i < byX.size(); ++i) {
            const float gap = byX[i]->position().x - (byX[i - 1]->position().x + byX[i - 1]->width());
            EXPECT_GE(gap, WhoWithdrewHelper::kGap - 4.0f) << "at " << second << " s";
        }
    }
}

TEST_F(MissionFlow, AMissedDayIsRestoredForAnAdWithOrWithoutServerTime) {
    for (bool serverTime : {false, true}) {
        SCOPED_TRACE(serverTime);
        // SetUp runs once per test, not once per round, so the second round has to wipe the store
        // and the time state itself.
        protectedPrefs().deleteAll();
        ServerTimeHelper::reset();
        if (serverTime) ServerTimeHelper::onServerTime(1'800'000'000);
        MissionHelper::resetForTests();
        MissionHelper::init();
        completeDay(0);
        // Day 0 is done and day 1 was left undone; 100 s into day 2 makes day 1 a missed day that
        // can be restored.
        pass(2 * kDay + 100);
        ASSERT_EQ(MissionHelper::currentDayIndex(), 2);

        Popup3DayMission& popup = open();
        EXPECT_TRUE(popup.uncompletedButton().visible());
        popup.onClickButtonWithdrawUncompleted();
        auto* dialog = dynamic_cast<Dialog*>(canvas_->cached(Dialog::kTwoButton));
        ASSERT_NE(dialog, nullptr);
        dialog->onRightButton();
        run(0.2);
        // The restore moves the mission back to the very start of day 1, so the index drops from 2
        // to 1 and the full 24 hours are shown.
        EXPECT_EQ(MissionHelper::currentDayIndex(), 1);
        EXPECT_EQ(popup.selectedTab(), 1);
        EXPECT_EQ(popup.groups()[1].countdown->text(), "24:00:00");
        EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::ReachLv, 0), 6)
            << "the days keep their progress";

        restart(3600);
        EXPECT_EQ(MissionHelper::currentDayIndex(), 1) << "the restore survives a restart";
        popup.close();
        run(1);
    }
}

TEST_F(MissionFlow, WithEveryDayDoneThePrizeIsPaidOnce) {
    MissionHelper::init();
    completeDay(0);
    completeDay(1);
    pass(2 * kDay);
    Popup3DayMission& popup = open();
    EXPECT_TRUE(popup.uncompletedButton().visible()) << "day 2 not done yet";
    EXPECT_FALSE(popup.redeemButton().visible());
    popup.onClickButtonWithdrawUncompleted();
    EXPECT_EQ(toastText(), "You've not completed all tasks in 3 days") << "no past day is missing";
    popup.close();
    run(1);

    // The tasks are filled in behind the popup's back, so it was closed first and is opened again
    // to pick them up.
    completeDay(2);
    Popup3DayMission& done = open();
    ASSERT_TRUE(done.allComplete());
    EXPECT_TRUE(done.redeemButton().visible());
    EXPECT_FALSE(done.withdrawButton().visible());
    const std::int64_t before = CoinHelper::coins();
    // The second click comes before any time has passed. The mission is already marked Done by
    // then, which is checked before the coins arrive.
    done.onClickButtonRedeem();
    done.onClickButtonRedeem();
    EXPECT_EQ(MissionHelper::get3DayMissionProgressEnum(), MissionProgressEnum::Done);
    run(1);
    EXPECT_EQ(CoinHelper::coins() - before, 10'000'000);

    // A newly opened popup must not pay either, so the guard cannot live in the popup object
    // alone.
    Popup3DayMission& again = open();
    again.onClickButtonRedeem();
    again.close();
    run(1);
    EXPECT_EQ(CoinHelper::coins() - before, 10'000'000);
}

TEST_F(MissionFlow, OnlyPastDaysAreOfferedForRestore) {
    MissionHelper::init();
    Popup3DayMission& popup = open();
    popup.onClickButtonWithdrawUncompleted();
    EXPECT_EQ(toastText(), "You've not completed all tasks in 3 days");
    // The cache is empty because the refusal came as a toast and the restore dialog was never
    // created.
    EXPECT_EQ(canvas_->cached(Dialog::kTwoButton), nullptr);
}

}  // namespace
}  // namespace slots
