#include "redeem/coin_rule.hpp"

#include "platform/core/random.hpp"

namespace slots {

float RandomCoinRule::getValue(const ValueLimit& limit) const {
    return gameRandom().rangeFloat(limit.minLimit, limit.maxLimit);
}

std::optional<ValueLimit> RandomCoinRule::valueRange(const ValueLimit& limit) const {
    if (limit.maxLimit <= 0) return std::nullopt;
    return limit;
}

std::optional<ValueLimit> FixedCoinRule::valueRange(const ValueLimit& limit) const {
    const float value = getValue(limit);
    if (value <= 0) return std::nullopt;
    return ValueLimit{limit.cashRuleManagerType, value, value};
}

float FixedCoinRule::getValue(const ValueLimit& limit) const {
    switch (limit.cashRuleManagerType) {
        case CashRuleManagerType::RandomCostTotalCashRule:
            return fixedValue;
        case CashRuleManagerType::CostTotalCashRule:
            return fixedValue < limit.maxLimit ? fixedValue : -1.0f;
        case CashRuleManagerType::Unknown:
            break;
    }
    return -1.0f;
}

}  // namespace slots
