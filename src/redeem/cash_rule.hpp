#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slots {

enum class CashRuleManagerType { Unknown = 0, CostTotalCashRule = 1, RandomCostTotalCashRule = 2 };

// The amount range the cash rule allows right now.
struct ValueLimit {
    CashRuleManagerType cashRuleManagerType = CashRuleManagerType::Unknown;
    float minLimit = 0;
    float maxLimit = 0;
};

// One tier: from a balance of minAmount on, amounts are drawn from [randMin, randMax].
struct CostTotalParam {
    float minAmount = 0;
    float randMin = 0;
    float randMax = 0;
};

class CashRuleManager {
  public:
    virtual ~CashRuleManager() = default;
    // nullopt when the rule has no tier to pick from.
    [[nodiscard]] virtual std::optional<ValueLimit> getNextValueLimit() const = 0;
};

// Amounts shrink as a balance grows: the tiers are indexed by a judge value read from the store.
class BaseCostTotalCashRule : public CashRuleManager {
  public:
    BaseCostTotalCashRule(std::string ofCurrency, std::vector<CostTotalParam> tiers)
        : currency(std::move(ofCurrency)), param(std::move(tiers)) {}

    [[nodiscard]] std::optional<ValueLimit> getNextValueLimit() const override;
    [[nodiscard]] virtual CashRuleManagerType getCashRuleManagerType() const = 0;
    [[nodiscard]] virtual float getJudgeValue() const = 0;

    // The tier for a judge value: the last one whose successor starts above it. The first tier's own
    // minAmount is never compared, so it also covers values below it.
    [[nodiscard]] static std::optional<CostTotalParam> pickTier(const std::vector<CostTotalParam>& tiers,
                                                                float judge);

    std::string currency;
    std::vector<CostTotalParam> param;
};

// Judged by the whole balance of the currency.
class CostTotalCashRule final : public BaseCostTotalCashRule {
  public:
    using BaseCostTotalCashRule::BaseCostTotalCashRule;
    [[nodiscard]] CashRuleManagerType getCashRuleManagerType() const override {
        return CashRuleManagerType::CostTotalCashRule;
    }
    [[nodiscard]] float getJudgeValue() const override;
};

// Judged by the part of the balance that random amounts made up.
class RandomCostTotalCashRule final : public BaseCostTotalCashRule {
  public:
    using BaseCostTotalCashRule::BaseCostTotalCashRule;
    [[nodiscard]] CashRuleManagerType getCashRuleManagerType() const override {
        return CashRuleManagerType::RandomCostTotalCashRule;
    }
    [[nodiscard]] float getJudgeValue() const override;
};

[[nodiscard]] std::string_view cashRuleManagerTypeName(CashRuleManagerType type);

}  // namespace slots
