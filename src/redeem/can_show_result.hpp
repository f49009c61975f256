#pragma once

#include <optional>
#include <string>

#include "redeem/redeem_config.hpp"

namespace slots {

enum class CoinRuleType { Rand = 0, Fixed = 1, Unknown = 2 };

// The answer to "may cash pop for this event, and how much?".
struct CanShowResult {
    std::optional<std::string> currency;  // none on a refusal
    bool isFloat = false;
    bool canShow = false;
    std::string reason;  // empty on success
    PickCondition pickCondition = PickCondition::Direct;
    CoinRuleType coinRuleType = CoinRuleType::Unknown;
    float value = 0;

    // A whole-number currency gets the amount rounded down.
    [[nodiscard]] static CanShowResult success(std::string currency, bool isFloat,
                                               PickCondition pickCondition, CoinRuleType coinRuleType,
                                               float value);
    [[nodiscard]] static CanShowResult fail(std::string reason);
};

}  // namespace slots
