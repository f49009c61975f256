#include "redeem/can_show_result.hpp"

#include <cmath>

namespace slots {

CanShowResult CanShowResult::success(std::string currency, bool isFloat, PickCondition pickCondition,
                                     CoinRuleType coinRuleType, float value) {
    CanShowResult result;
    result.currency = std::move(currency);
    result.isFloat = isFloat;
    result.canShow = true;
    result.pickCondition = pickCondition;
    result.coinRuleType = coinRuleType;
    result.value = isFloat ? value : std::floor(value);
    return result;
}

CanShowResult CanShowResult::fail(std::string reason) {
    CanShowResult result;
    result.reason = std::move(reason);
    return result;
}

}  // namespace slots
