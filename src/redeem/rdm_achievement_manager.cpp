/*
 * Keeps the achievement counters of the redeem feature directly in RdmStore, with cash split by
 * currency. Construction counts one opening and requests the network time; the date in the answer
 * then drives the active-day count.
 */
#include "redeem/rdm_achievement_manager.hpp"

#include <algorithm>

#include "redeem/rdm_api.hpp"
#include "redeem/rdm_base.hpp"
#include "redeem/rdm_store.hpp"
#include "shell/date_time_text.hpp"

namespace slots {

RdmAchievementManager::RdmAchievementManager(const Owner& host) {
    RdmStore::addInt(kOpenTimes, 1);
    RdmStore::save();
    RdmApi::getTimestampFromNetwork(
        host,
        [](int seconds) {
            const auto time =
                std::chrono::time_point_cast<std::chrono::seconds>(RdmBase::fromTimestamp(seconds));
            const std::string date = text::formatDateTime(time, "yyyy-MM-dd");
            RdmBase::log("call timestamp succes and get " + date);
            countActiveDay(date);
        },
        [](long code, const std::string& error) {
            // A failed request is only logged, so that opening adds no active day.
            RdmBase::log("cal timestamp error " + std::to_string(code) + " " + error);
        });
}

std::string RdmAchievementManager::cashKey(std::string_view currency) {
    return std::string(kCashAmount) + "_" + std::string(currency);
}

std::string RdmAchievementManager::randCashKey(std::string_view currency) {
    return std::string(kRandCashAmount) + "_" + std::string(currency);
}

float RdmAchievementManager::getCash(std::string_view currency) {
    return RdmStore::getFloat(cashKey(currency), 0);
}

float RdmAchievementManager::getRandCash(std::string_view currency) {
    return RdmStore::getFloat(randCashKey(currency), 0);
}

void RdmAchievementManager::addCashWithType(CoinRuleType coinRuleType, float value,
                                            std::string_view currency) {
    RdmStore::addFloat(cashKey(currency), value);
    // Random cash goes into both counters: 5 of type Rand raises the total and the random share by
    // 5, other types only the total.
    if (coinRuleType == CoinRuleType::Rand) RdmStore::addFloat(randCashKey(currency), value);
}

void RdmAchievementManager::subCash(std::string_view currency, float value) {
    RdmStore::addFloat(cashKey(currency), -value);
    // Spending uses up the random share first and stops it at zero. Taking 5 from a total of 10
    // with a share of 3 leaves 5 and 0.
    RdmStore::setFloat(randCashKey(currency), std::max(getRandCash(currency) - value, 0.0f));
}

void RdmAchievementManager::addReviewId(std::string_view reviewId) {
    // The list begins with a comma, as in ",a,b", so readers must expect an empty first item.
    RdmStore::setString(kReviewId, RdmStore::getString(kReviewId, "") + "," + std::string(reviewId));
}

void RdmAchievementManager::countActiveDay(const std::string& date) {
    // Zero means that no day was counted yet, so the first date needs no comparison. Later, the
    // same date returns early and a different one adds a day.
    if (RdmStore::getInt(kActiveDay, 0) != 0) {
        if (date == RdmStore::getString(kLastDate, kNoDate)) return;
        RdmBase::log("date has updated and reset some achieve");
        RdmStore::addInt(kActiveDay, 1);
    } else {
        RdmStore::setInt(kActiveDay, 1);
    }
    RdmStore::setString(kLastDate, date);
    RdmStore::save();
}

}  // namespace slots
