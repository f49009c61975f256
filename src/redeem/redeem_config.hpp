#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slots {

enum class PickCondition { Ad = 0, Direct = 1, DoubleRule = 2, Nopop = 3 };
[[nodiscard]] std::string_view pickConditionName(PickCondition condition);

struct RedeemItemCondition {
    std::string name;
    int value = 0;
    std::optional<std::string> textId;  // display text id; the server never sends one
    std::string op;
};

struct RedeemItem {
    std::string currency;
    std::string name;
    float value = 0;
    std::vector<RedeemItemCondition> conditions;
};

struct PopRule {
    std::string name;
    PickCondition pickCondition = PickCondition::Ad;
    std::string param;
    std::string eventName;
    std::string coinRuleName;
    std::string coinNum;
};

struct CashRule {
    std::string name;
    std::vector<std::string> rules;  // "minAmount,randMin,randMax"
};

struct CurrencyConfig {
    std::string currency;
    bool isFloat = false;
    std::vector<RedeemItem> items;
    std::vector<PopRule> popRules;
    CashRule cashRule;
};

// The reward configuration as the server sent it. Currencies keep the order of the document; a
// currency named twice keeps its first place and its last contents.
class RedeemConfig {
  public:
    // nullptr when the text is not a valid document (logged with the reason).
    [[nodiscard]] static std::shared_ptr<RedeemConfig> parse(std::string_view text);

    bool isSuccess = false;
    std::vector<CurrencyConfig> currencyMap;

    [[nodiscard]] std::vector<std::string> getAllCurrency() const;
    // nullptr when the currency is not configured.
    [[nodiscard]] const std::vector<RedeemItem>* getAllItems(std::string_view currency) const;
    [[nodiscard]] const CurrencyConfig* findCurrency(std::string_view currency) const;
    [[nodiscard]] std::string describe() const;
};

}  // namespace slots
