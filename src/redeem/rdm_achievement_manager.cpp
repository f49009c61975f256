#include "redeem/rdm_achievement_manager.hpp"

#include <algorithm>

#include "redeem/rdm_api.hpp"
#include "redeem/rdm_base.hpp"
#include "redeem/rdm_store.hpp"
#include "shell/date_time_text.hpp"

namespace slots {

RdmAchievementManager::RdmAchievementManager(const Owner& host) {
    RdmStore::AddInt(OPEN_TIMES, 1);
    RdmStore::Save();
    RdmApi::GetTimestampFromNetwork(
        host,
        [](int seconds) {
            const auto time =
                std::chrono::time_point_cast<std::chrono::seconds>(RdmBase::FromTimestamp(seconds));
            const std::string date = text::formatDateTime(time, "yyyy-MM-dd");
            RdmBase::Log("call timestamp succes and get " + date);
            CountActiveDay(date);
        },
        [](long code, const std::string& error) {
            RdmBase::Log("cal timestamp error " + std::to_string(code) + " " + error);
        });
}

std::string RdmAchievementManager::cashKey(std::string_view currency) {
    return std::string(CASH_AMOUNT) + "_" + std::string(currency);
}

std::string RdmAchievementManager::randCashKey(std::string_view currency) {
    return std::string(RAND_CASH_AMOUNT) + "_" + std::string(currency);
}

float RdmAchievementManager::GetCash(std::string_view currency) {
    return RdmStore::GetFloat(cashKey(currency), 0);
}

float RdmAchievementManager::GetRandCash(std::string_view currency) {
    return RdmStore::GetFloat(randCashKey(currency), 0);
}

void RdmAchievementManager::AddCashWithType(CoinRuleType coinRuleType, float value,
                                            std::string_view currency) {
    RdmStore::AddFloat(cashKey(currency), value);
    if (coinRuleType == CoinRuleType::Rand) RdmStore::AddFloat(randCashKey(currency), value);
}

void RdmAchievementManager::SubCash(std::string_view currency, float value) {
    RdmStore::AddFloat(cashKey(currency), -value);
    RdmStore::SetFloat(randCashKey(currency), std::max(GetRandCash(currency) - value, 0.0f));
}

void RdmAchievementManager::AddReviewId(std::string_view reviewId) {
    RdmStore::SetString(REVIEW_ID, RdmStore::GetString(REVIEW_ID, "") + "," + std::string(reviewId));
}

void RdmAchievementManager::CountActiveDay(const std::string& date) {
    if (RdmStore::GetInt(ACTIVE_DAY, 0) != 0) {
        if (date == RdmStore::GetString(LAST_DATE, kNoDate)) return;
        RdmBase::Log("date has updated and reset some achieve");
        RdmStore::AddInt(ACTIVE_DAY, 1);
    } else {
        RdmStore::SetInt(ACTIVE_DAY, 1);
    }
    RdmStore::SetString(LAST_DATE, date);
    RdmStore::Save();
}

}  // namespace slots
