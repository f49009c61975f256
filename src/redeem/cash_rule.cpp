#include "redeem/cash_rule.hpp"

#include <limits>

#include "redeem/rdm_achievement_manager.hpp"
#include "redeem/rdm_base.hpp"

namespace slots {

std::string_view cashRuleManagerTypeName(CashRuleManagerType type) {
    switch (type) {
        case CashRuleManagerType::Unknow:
            return "Unknow";
        case CashRuleManagerType::CostTotalCashRule:
            return "CostTotalCashRule";
        case CashRuleManagerType::RandCostTotalCashRule:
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
    RdmBase::log("pick " + std::string(cashRuleManagerTypeName(getCashRuleManagerType())) +
                 " params amount:" + RdmBase::floatToStirng(tier->minAmount) + "[" +
                 RdmBase::floatToStirng(tier->randMin) + "," + RdmBase::floatToStirng(tier->randMax) + "]");
    return ValueLimit{getCashRuleManagerType(), tier->randMin, tier->randMax};
}

float CostTotalCashRule::getJudgeValue() const {
    return RdmAchievementManager::getCash(currency);
}

float RandCostTotalCashRule::getJudgeValue() const {
    return RdmAchievementManager::getRandCash(currency);
}

}  // namespace slots
