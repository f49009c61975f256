/*
 * Keeps two independent rewards in the protected store. For the sign-in, a timed reward tells
 * whether one is due and a stored counter tells which day comes next. For the online rewards, a
 * claim date and the last claimed index are read as a pair: the index counts only if the date is
 * today, so a new day starts again without a reset step. claimOnline acts on what onlineState
 * works out.
 */
#include "minigames/daily_reward.hpp"

#include <algorithm>
#include <cmath>

#include "minigames/app_time.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/core/clock.hpp"
#include "platform/store/preferences.hpp"
#include "shell/online_time.hpp"

namespace slots {

const std::vector<std::int64_t>& DailyReward::listDailyRewardCoin() {
    static const std::vector<std::int64_t> coins = {200000,  300000,  500000, 800000,
                                                    1000000, 1400000, 2000000};
    return coins;
}

const std::vector<OnlineRewardInfo>& DailyReward::listOnlineReward() {
    static const std::vector<OnlineRewardInfo> rewards = {
        {5, 100000}, {10, 200000}, {15, 350000}, {20, 500000}};
    return rewards;
}

int DailyReward::signedDay() {
    // The clamp keeps a damaged stored value within 0..7. 7 means all days are signed, and is one
    // past the last coin entry.
    return std::clamp(protectedPrefs().getInt(kSignedDayKey, 0), 0, kSignDays);
}

bool DailyReward::canSign() {
    return TimedRewardHelper::getRewardSnapshot(TimedRewardId::DailyReward).rewardCount > 0 &&
           signedDay() < kSignDays;
}

int DailyReward::sign() {
    // The button only offers a sign when one is due; checking again keeps a double tap from paying twice.
    if (!canSign()) return -1;
    (void)TimedRewardHelper::countToNextReward(TimedRewardId::DailyReward);
    // Read before the counter moves, because the caller needs the day being paid: with 2 stored, 3
    // is saved and 2 returned, which is the 500000 entry.
    const int day = signedDay();
    protectedPrefs().setInt(kSignedDayKey, day + 1);
    (void)protectedPrefs().save();
    return day;
}

std::int64_t DailyReward::onlineSecondsToday() {
    const WallClock& clock = wallClock();
    const std::int64_t sinceMidnight = clock.secondsSinceMidnight();
    const auto sinceStart = static_cast<std::int64_t>(std::floor(std::max(0.0, appSecondsSinceStart())));
    // A run that began yesterday counts only from midnight: one hour of running at 00:10 gives
    // min(600, 3600) = 600 seconds.
    const std::int64_t thisRun = std::min(sinceMidnight, sinceStart);
    const int today = clock.dayNumber();
    const int storedDay = OnlineTime::lastOnlineDate();
    if (storedDay == today) return OnlineTime::onlineTime() + thisRun;
    if (storedDay < today) return thisRun;
    // The stored date lies after today, as when the clock was set back, so no time counts.
    return 0;
}

OnlineRewardState DailyReward::onlineState() {
    const auto& rewards = listOnlineReward();
    const int n = static_cast<int>(rewards.size());
    const int today = wallClock().dayNumber();
    const int c = protectedPrefs().getInt(kClaimDateKey, 0);
    const int k = protectedPrefs().getInt(kClaimedIndexKey, 0);
    OnlineRewardState state;
    // Rewards are claimed in order, so index k covers all before it. A claim date in the future
    // marks all of them as claimed.
    for (int j = 0; j < n; ++j) state.claimed.push_back((c == today && k >= j) || c > today);
    const std::int64_t online = onlineSecondsToday();
    const auto full = static_cast<std::int64_t>(rewards.back().mins * 60.0f);
    const auto progressOf = [&] {
        return std::clamp(static_cast<float>(online) / static_cast<float>(full), 0.0f, 1.0f);
    };
    // With index 1 claimed today and 700 seconds online, next is 2, timeLeft is 900 - 700 = 200
    // and progress is 700 / 1200.
    if ((c == today && k < n - 1) || c < today) {
        state.next = c == today ? k + 1 : 0;
        state.progress = progressOf();
        state.timeLeft =
            static_cast<std::int64_t>(rewards[static_cast<std::size_t>(state.next)].mins * 60.0f) - online;
    } else {
        state.allClaimed = true;
        state.next = n - 1;
        state.progress = 1;
    }
    return state;
}

int DailyReward::claimOnline() {
    const OnlineRewardState state = onlineState();
    if (!state.claimable()) return -1;
    auto& store = protectedPrefs();
    const int today = wallClock().dayNumber();
    // An older date means this is the day's first claim, so the index restarts at 0, which is also
    // state.next.
    if (protectedPrefs().getInt(kClaimDateKey, 0) < today) {
        store.setInt(kClaimDateKey, today);
        store.setInt(kClaimedIndexKey, 0);
    } else {
        store.setInt(kClaimedIndexKey, state.next);
    }
    (void)store.save();
    return state.next;
}

}  // namespace slots
