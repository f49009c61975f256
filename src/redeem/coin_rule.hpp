#pragma once

#include <optional>

#include "redeem/can_show_result.hpp"
#include "redeem/cash_rule.hpp"

namespace slots {

// Draws the amount of one pop within the range the cash rule allows.
class CoinRule {
  public:
    virtual ~CoinRule() = default;
    // A value of 0 or less refuses the pop.
    [[nodiscard]] virtual float getValue(const ValueLimit& limit) const = 0;
    // The least and the most GetValue can give under `limit`; none when it always refuses.
    [[nodiscard]] virtual std::optional<ValueLimit> valueRange(const ValueLimit& limit) const = 0;
    [[nodiscard]] virtual CoinRuleType getCoinRuleType() const = 0;
};

class RandomCoinRule final : public CoinRule {
  public:
    [[nodiscard]] float getValue(const ValueLimit& limit) const override;
    [[nodiscard]] std::optional<ValueLimit> valueRange(const ValueLimit& limit) const override;
    [[nodiscard]] CoinRuleType getCoinRuleType() const override { return CoinRuleType::Rand; }
};

// A set amount. Under a whole-balance rule it must stay below the tier's ceiling, so a fixed grant
// can never outgrow what the tier allows.
class FixedCoinRule final : public CoinRule {
  public:
    explicit FixedCoinRule(float value) : fixedValue(value) {}
    [[nodiscard]] float getValue(const ValueLimit& limit) const override;
    [[nodiscard]] std::optional<ValueLimit> valueRange(const ValueLimit& limit) const override;
    [[nodiscard]] CoinRuleType getCoinRuleType() const override { return CoinRuleType::Fixed; }

    float fixedValue;
};

}  // namespace slots
