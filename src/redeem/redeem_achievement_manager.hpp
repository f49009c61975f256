#pragma once

#include <string>
#include <string_view>

#include "platform/core/owner.hpp"
#include "redeem/can_show_result.hpp"

namespace slots {

// The balances and counters of the reward service, kept in its store.
class RedeemAchievementManager {
  public:
    static constexpr std::string_view kCashAmount = "cash_amount";
    static constexpr std::string_view kRandCashAmount = "rand_cash_amount";
    static constexpr std::string_view kShowAdNumber = "show_ad_number";
    static constexpr std::string_view kActiveDay = "active_day";
    static constexpr std::string_view kLastDate = "last_date";
    static constexpr std::string_view kOpenTimes = "open_times";
    static constexpr std::string_view kReviewId = "review_ids";
    static constexpr std::string_view kCpLevel = "cp_level";
    static constexpr std::string_view kCpTollgate = "cp_tollgate";
    static constexpr std::string_view kNoDate = "0000-00-00";

    // Counts this start and asks the server for today's date, to count active days.
    explicit RedeemAchievementManager(const Owner& host);

    [[nodiscard]] static std::string cashKey(std::string_view currency);
    [[nodiscard]] static std::string randCashKey(std::string_view currency);
    [[nodiscard]] static float getCash(std::string_view currency);
    [[nodiscard]] static float getRandomCash(std::string_view currency);

    // Credits a grant; random grants also count towards the random part of the balance.
    static void addCashWithType(CoinRuleType coinRuleType, float value, std::string_view currency);
    // Debits an accepted cash-out; the random part never goes below 0.
    static void subCash(std::string_view currency, float value);
    static void addReviewId(std::string_view reviewId);

    // One more active day when `date` ("yyyy-MM-dd", server time) differs from the last one.
    static void countActiveDay(const std::string& date);
};

}  // namespace slots
