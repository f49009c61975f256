#include "redeem/cash_rule.hpp"

#include <limits>

#include "redeem/redeem_achievement_manager.hpp"
#include "redeem/redeem_base.hpp"

namespace slots {

std::string_view cashRuleManagerTypeName(CashRuleManagerType type) {
    switch (type) {
        case CashRuleManagerType::Unknown:
            return "Unknow";
        case CashRuleManagerType::CostTotalCashRule:
            return "CostTotalCashRule";
        case CashRuleManagerType::RandomCostTotalCashRule:
            return "RandCostTotalCashRule";
    }
    return "Unknow";
}

std::optional<CostTotalParam> BaseCostTotalCashRule::pickTier(const std::vector<CostTotalParam>& tiers,
                                                              float judge) {
    for (std::size_t k = 0; k < tiers.size(); ++k) {
        const float next =
            k + 1 < tiers.size() ? tiers[k + 1].minAmount : std::numeric_limits<float>::infinity();
        if (next > judge) return tiers[k];
    }
    // Only reachable when later tiers start lower than earlier ones and the judge value passes them
    // all: the last tier is the closest fit.
    if (!tiers.empty()) return tiers.back();
    return std::nullopt;
}

std::optional<ValueLimit> BaseCostTotalCashRule::getNextValueLimit() const {
    const auto tier = pickTier(param, getJudgeValue());
    if (!tier) return std::nullopt;
    RedeemBase::log("pick " + std::string(cashRuleManagerTypeName(getCashRuleManagerType())) +
                 " params amount:" + RedeemBase::floatToString(tier->minAmount) + "[" +
                 RedeemBase::floatToString(tier->randMin) + "," + RedeemBase::floatToString(tier->randMax) + "]");
    return ValueLimit{getCashRuleManagerType(), tier->randMin, tier->randMax};
}

float CostTotalCashRule::getJudgeValue() const {
    return RedeemAchievementManager::getCash(currency);
}

float RandomCostTotalCashRule::getJudgeValue() const {
    return RedeemAchievementManager::getRandomCash(currency);
}

}  // namespace slots
