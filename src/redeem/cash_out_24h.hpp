#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "redeem/cash_out_helper.hpp"

namespace slots {

// What the 24-hour row shows after its phase has been brought up to date.
struct CashOut24hRowState {
    // Pending, Processing or Successful; Redeem and Disappeared remove the row; a value above 4
    // leaves the row as it was.
    Redeem24hStatus panel = Redeem24hStatus::Redeem;
    int watched = 0;
    int required = 0;
    std::int64_t secondsLeft = 0;
};

// The first PayPal cash-out: the whole balance, available once it reaches the first PayPal item or
// 24 hours after the player first looked at it. Its phases are windows of one day in which a number
// of ads must be watched; a window that runs out starts again with nothing watched.
class CashOut24h {
public:
    static constexpr int kProcessingAds = 80;
    static constexpr int kDefaultPendingAds = 100;
    static constexpr std::int64_t kWaitSeconds = 86400;
    static constexpr std::int64_t kWindowSeconds = 86400;
    static constexpr std::int64_t kSuccessfulSeconds = 15 * 86400;

    // Seconds left of the 24-hour wait (starting it the first time): by server time once the start
    // was marked in server time and the server time is known, by the wall clock otherwise.
    [[nodiscard]] static std::int64_t timeLeft();
    // An account is stored and the balance reaches PayPal item 0, or the wait is over.
    [[nodiscard]] static bool isAvailable();
    [[nodiscard]] static int requiredPendingAds();

    // The PayPal balance's cash-out button.
    static void openEntry();

    // The whole-balance request: on the server's success the order goes to Pending (and `done(true)`),
    // otherwise the status and the balance stay (`done(false)` after the toast).
    static void submit(std::function<void(bool accepted)> done);
    // The late answer to a whole-balance request cut off in an earlier attempt: accepted starts the
    // Pending phase as a direct answer would; refused leaves everything as it is.
    static constexpr const char* kSettlementTag = "24h";
    static void settleLate(bool accepted);

    // Brings the row's phase up to date.
    [[nodiscard]] static CashOut24hRowState evaluate();
};

}  // namespace slots
