#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slots {

enum class TimedRewardId {
    DailyReward = 0,
    LuckySpin = 1,
    MegaScratch = 2,
    DailyWheel = 3,
    IphoneSignIn = 4,
    IphoneSpin = 5
};

enum class TimerStyle { FixedHour = 0 };

struct TimedRewardInfo {
    TimedRewardId rewardId = TimedRewardId::DailyReward;
    TimerStyle timedStyle = TimerStyle::FixedHour;
    float timedHour = 0;  // hours after local midnight at which the uses renew
    int limitCount = 1;   // uses per period
};

struct RewardSnapshot {
    int rewardCount = 0;
    // Seconds until the uses renew; only filled when none is left.
    std::int64_t secondsLeft = 0;
};

// Daily allowances of the limited features (sign-in, lucky spin, scratch cards, wheel spins, the
// phone prize's sign-in and spin). Each query recomputes them from the wall clock and the protected
// store, so a day change while the game runs needs no timer.
class TimedRewardHelper {
  public:
    static const std::vector<TimedRewardInfo>& listRewards();
    [[nodiscard]] static const TimedRewardInfo& info(TimedRewardId id);
    [[nodiscard]] static std::string_view name(TimedRewardId id);
    [[nodiscard]] static std::string lastClaimKey(TimedRewardId id);
    [[nodiscard]] static std::string remainingKey(TimedRewardId id);

    [[nodiscard]] static RewardSnapshot getRewardSnapshot(TimedRewardId id);
    // Uses one (never below 0) and returns what is left.
    static RewardSnapshot countToNextReward(TimedRewardId id);

    // The day number of the period the wall clock is in now.
    [[nodiscard]] static int currentPeriod(TimedRewardId id);
    // Whole seconds from now until the next renewal.
    [[nodiscard]] static std::int64_t secondsToRenewal(TimedRewardId id);
};

}  // namespace slots
