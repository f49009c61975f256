#pragma once

#include <string>
#include <string_view>

#include "platform/core/owner.hpp"
#include "redeem/can_show_result.hpp"

namespace slots {

// The balances and counters of the reward service, kept in its store.
class RdmAchievementManager {
  public:
    static constexpr std::string_view CASH_AMOUNT = "cash_amount";
    static constexpr std::string_view RAND_CASH_AMOUNT = "rand_cash_amount";
    static constexpr std::string_view SHOW_AD_NUMBER = "show_ad_number";
    static constexpr std::string_view ACTIVE_DAY = "active_day";
    static constexpr std::string_view LAST_DATE = "last_date";
    static constexpr std::string_view OPEN_TIMES = "open_times";
    static constexpr std::string_view REVIEW_ID = "review_ids";
    static constexpr std::string_view CP_LEVEL = "cp_level";
    static constexpr std::string_view CP_TOLLGATE = "cp_tollgate";
    static constexpr std::string_view kNoDate = "0000-00-00";

    // Counts this start and asks the server for today's date, to count active days.
    explicit RdmAchievementManager(const Owner& host);

    [[nodiscard]] static std::string cashKey(std::string_view currency);
    [[nodiscard]] static std::string randCashKey(std::string_view currency);
    [[nodiscard]] static float GetCash(std::string_view currency);
    [[nodiscard]] static float GetRandCash(std::string_view currency);

    // Credits a grant; random grants also count towards the random part of the balance.
    static void AddCashWithType(CoinRuleType coinRuleType, float value, std::string_view currency);
    // Debits an accepted cash-out; the random part never goes below 0.
    static void SubCash(std::string_view currency, float value);
    static void AddReviewId(std::string_view reviewId);

    // One more active day when `date` ("yyyy-MM-dd", server time) differs from the last one.
    static void CountActiveDay(const std::string& date);
};

}  // namespace slots
