/*
 * Works out how many uses of a limited feature are left in the current period and records each
 * use. A period is named by the day number on which it began, and the store keeps, per reward, the
 * period of the last use and the count left after it. getRewardSnapshot compares that period with
 * the current one and changes nothing; countToNextReward builds on it, takes one use and saves
 * both values together.
 */
#include "minigames/timed_reward_helper.hpp"

#include <algorithm>
#include <chrono>

#include "platform/core/clock.hpp"
#include "platform/store/preferences.hpp"

namespace slots {

namespace {

constexpr std::int64_t kDay = 86400;

// Fractions of a second are cut off: 1.5 hours gives 5400. The table below has 0 hours throughout,
// so its uses renew at local midnight.
std::int64_t renewSecond(const TimedRewardInfo& info) {
    return static_cast<std::int64_t>(info.timedHour * 3600.0f);
}

}  // namespace

const std::vector<TimedRewardInfo>& TimedRewardHelper::listRewards() {
    static const std::vector<TimedRewardInfo> rewards = {
        {TimedRewardId::DailyReward, TimerStyle::FixedHour, 0, 1},
        {TimedRewardId::LuckySpin, TimerStyle::FixedHour, 0, 10},
        {TimedRewardId::MegaScratch, TimerStyle::FixedHour, 0, 3},
        {TimedRewardId::DailyWheel, TimerStyle::FixedHour, 0, 2},
        {TimedRewardId::IphoneSignIn, TimerStyle::FixedHour, 0, 1},
        {TimedRewardId::IphoneSpin, TimerStyle::FixedHour, 0, 1},
    };
    return rewards;
}

// An id without a table row gets the first row, so the table must not be empty.
const TimedRewardInfo& TimedRewardHelper::info(TimedRewardId id) {
    const auto& rewards = listRewards();
    const auto it = std::find_if(rewards.begin(), rewards.end(),
                                 [id](const TimedRewardInfo& r) { return r.rewardId == id; });
    return it != rewards.end() ? *it : rewards.front();
}

std::string_view TimedRewardHelper::name(TimedRewardId id) {
    switch (id) {
        case TimedRewardId::DailyReward:
            return "DailyReward";
        case TimedRewardId::LuckySpin:
            return "LuckySpin";
        case TimedRewardId::MegaScratch:
            return "MegaScratch";
        case TimedRewardId::DailyWheel:
            return "DailyWheel";
        case TimedRewardId::IphoneSignIn:
            return "IphoneSignIn";
        case TimedRewardId::IphoneSpin:
            return "IphoneSpin";
    }
    return "DailyReward";
}

// The stored value is a day number from currentPeriod, not a time in seconds as the key's text
// suggests.
std::string TimedRewardHelper::lastClaimKey(TimedRewardId id) {
    return "tr_last_claim_timestamp_" + std::string(name(id));
}

std::string TimedRewardHelper::remainingKey(TimedRewardId id) {
    return "tr_remaining_reward_count_" + std::string(name(id));
}

int TimedRewardHelper::currentPeriod(TimedRewardId id) {
    const WallClock& clock = wallClock();
    const auto now = clock.now();
    const LocalDate local = clock.toLocal(now);
    const std::int64_t sinceMidnight = local.secondsSinceMidnight();
    // Before the renewal hour the previous day's period still runs. With renewal at 6:00 (21600),
    // 5:00 is second 18000, so going back 18001 seconds lands on yesterday at 23:59:59.
    if (sinceMidnight >= renewSecond(info(id))) return local.dayNumber();
    // The last second of yesterday, whatever the length of the months.
    return clock.toLocal(now - std::chrono::seconds(sinceMidnight + 1)).dayNumber();
}

std::int64_t TimedRewardHelper::secondsToRenewal(TimedRewardId id) {
    const std::int64_t sinceMidnight = wallClock().secondsSinceMidnight();
    const std::int64_t renew = renewSecond(info(id));
    // With renewal at 6:00, 5:00 gives 21600 - 18000 = 3600 and 7:00 gives 86400 - 25200 + 21600 =
    // 82800. At the renewal second itself the answer is a full day, never 0.
    return sinceMidnight < renew ? renew - sinceMidnight : kDay - sinceMidnight + renew;
}

RewardSnapshot TimedRewardHelper::getRewardSnapshot(TimedRewardId id) {
    const TimedRewardInfo& reward = info(id);
    const int period = currentPeriod(id);
    const int last = protectedPrefs().getInt(lastClaimKey(id), 0);
    RewardSnapshot snapshot;
    // 0 is what the store gives for a reward never used, so it counts as a fresh period.
    if (last == 0 || period > last) {
        snapshot.rewardCount = reward.limitCount;
    } else if (period == last) {
        // The clamp keeps a stored count within the table's limit: 10 left under a limit of 3
        // reads as 3.
        snapshot.rewardCount = std::clamp(protectedPrefs().getInt(remainingKey(id), 0), 0, reward.limitCount);
    } else {
        // The clock was set back before the period of the last use: nothing until it catches up.
        snapshot.rewardCount = 0;
    }
    if (snapshot.rewardCount <= 0) snapshot.secondsLeft = secondsToRenewal(id);
    return snapshot;
}

RewardSnapshot TimedRewardHelper::countToNextReward(TimedRewardId id) {
    const int period = currentPeriod(id);
    const int last = protectedPrefs().getInt(lastClaimKey(id), 0);
    RewardSnapshot snapshot = getRewardSnapshot(id);
    // Taking the last use and asking with none left both return 0, so callers must check
    // getRewardSnapshot beforehand to tell them apart.
    snapshot.rewardCount = std::max(snapshot.rewardCount - 1, 0);
    // A use taken on a clock set back must not move the record back: turning the clock forward again
    // would otherwise hand out the later day's uses a second time.
    if (last == 0 || period >= last) {
        auto& store = protectedPrefs();
        store.setInt(lastClaimKey(id), period);
        store.setInt(remainingKey(id), snapshot.rewardCount);
        (void)store.save();
    }
    // Worked out again because this use may have been the last one, which the snapshot taken
    // before it could not show.
    snapshot.secondsLeft = snapshot.rewardCount <= 0 ? secondsToRenewal(id) : 0;
    return snapshot;
}

}  // namespace slots
