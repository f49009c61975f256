#include "redeem/coin_rule.hpp"

#include "platform/core/random.hpp"

namespace slots {

float RandCoinRule::GetValue(const ValueLimit& limit) const {
    return gameRandom().rangeFloat(limit.minLimit, limit.maxLimit);
}

float FixedCoinRule::GetValue(const ValueLimit& limit) const {
    switch (limit.cashRuleManagerType) {
        case CashRuleManagerType::RandCostTotalCashRule:
            return fixedValue;
        case CashRuleManagerType::CostTotalCashRule:
            return fixedValue < limit.maxLimit ? fixedValue : -1.0f;
        case CashRuleManagerType::Unknow:
            break;
    }
    return -1.0f;
}

}  // namespace slots
