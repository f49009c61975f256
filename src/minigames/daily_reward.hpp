#pragma once

#include <cstdint>
#include <vector>

namespace slots {

struct OnlineRewardInfo {
    float mins = 0;
    int coins = 0;
};

// Where today's online rewards stand.
struct OnlineRewardState {
    bool allClaimed = false;    // nothing more to claim today
    int next = 0;               // the reward the claim button would pay
    std::int64_t timeLeft = 0;  // seconds of play still needed for it; claimable at 0 or below
    float progress = 0;         // of the 20 minutes, 0..1
    std::vector<bool> claimed;  // per reward
    [[nodiscard]] bool claimable() const { return !allClaimed && timeLeft <= 0; }
};

// The 7-day sign-in and the online-time rewards: what is due, and recording a claim. Paying is the
// popup's job.
class DailyReward {
  public:
    static constexpr const char* kSignedDayKey = "signed_day";
    static constexpr const char* kClaimDateKey = "or_claim_date";
    static constexpr const char* kClaimedIndexKey = "or_claimed_index";
    static constexpr int kSignDays = 7;

    static const std::vector<std::int64_t>& listDailyRewardCoin();
    static const std::vector<OnlineRewardInfo>& listOnlineReward();

    [[nodiscard]] static int signedDay();
    [[nodiscard]] static bool canSign();
    // Records today's sign-in; the day index signed (0..6), or -1 when there is none to take.
    static int sign();

    // Seconds played today: earlier runs of today plus this run since midnight.
    [[nodiscard]] static std::int64_t onlineSecondsToday();
    [[nodiscard]] static OnlineRewardState onlineState();
    // Records the claim of the reward that is due; its index, or -1 when none is due yet.
    static int claimOnline();
};

}  // namespace slots
