#include "redeem/redeem_achievement_manager.hpp"

#include <algorithm>

#include "redeem/redeem_api.hpp"
#include "redeem/redeem_base.hpp"
#include "redeem/redeem_store.hpp"
#include "shell/date_time_text.hpp"

namespace slots {

RedeemAchievementManager::RedeemAchievementManager(const Owner& host) {
    RedeemStore::addInt(kOpenTimes, 1);
    RedeemStore::save();
    RedeemApi::getTimestampFromNetwork(
        host,
        [](int seconds) {
            const auto time =
                std::chrono::time_point_cast<std::chrono::seconds>(RedeemBase::fromTimestamp(seconds));
            const std::string date = text::formatDateTime(time, "yyyy-MM-dd");
            RedeemBase::log("call timestamp succes and get " + date);
            countActiveDay(date);
        },
        [](long code, const std::string& error) {
            RedeemBase::log("cal timestamp error " + std::to_string(code) + " " + error);
        });
}

std::string RedeemAchievementManager::cashKey(std::string_view currency) {
    return std::string(kCashAmount) + "_" + std::string(currency);
}

std::string RedeemAchievementManager::randCashKey(std::string_view currency) {
    return std::string(kRandCashAmount) + "_" + std::string(currency);
}

float RedeemAchievementManager::getCash(std::string_view currency) {
    return RedeemStore::getFloat(cashKey(currency), 0);
}

float RedeemAchievementManager::getRandomCash(std::string_view currency) {
    return RedeemStore::getFloat(randCashKey(currency), 0);
}

void RedeemAchievementManager::addCashWithType(CoinRuleType coinRuleType, float value,
                                            std::string_view currency) {
    RedeemStore::addFloat(cashKey(currency), value);
    if (coinRuleType == CoinRuleType::Rand) RedeemStore::addFloat(randCashKey(currency), value);
}

void RedeemAchievementManager::subCash(std::string_view currency, float value) {
    RedeemStore::addFloat(cashKey(currency), -value);
    RedeemStore::setFloat(randCashKey(currency), std::max(getRandomCash(currency) - value, 0.0f));
}

void RedeemAchievementManager::addReviewId(std::string_view reviewId) {
    RedeemStore::setString(kReviewId, RedeemStore::getString(kReviewId, "") + "," + std::string(reviewId));
}

void RedeemAchievementManager::countActiveDay(const std::string& date) {
    if (RedeemStore::getInt(kActiveDay, 0) != 0) {
        if (date == RedeemStore::getString(kLastDate, kNoDate)) return;
        RedeemBase::log("date has updated and reset some achieve");
        RedeemStore::addInt(kActiveDay, 1);
    } else {
        RedeemStore::setInt(kActiveDay, 1);
    }
    RedeemStore::setString(kLastDate, date);
    RedeemStore::save();
}

}  // namespace slots
