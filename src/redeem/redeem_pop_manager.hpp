#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "redeem/can_show_result.hpp"
#include "redeem/cash_rule.hpp"
#include "redeem/event_pop_manager.hpp"
#include "redeem/redeem_config.hpp"

namespace slots {

// Builds the rule objects from the configuration's texts.
class ConfigParser {
  public:
    // nullptr for an unknown rule name; unreadable tiers are skipped with a log line.
    [[nodiscard]] static std::unique_ptr<BaseCostTotalCashRule> parseCashRule(const std::string& currency,
                                                                              const CashRule& cashRule);
    // nullptr for an unknown kind or a parameter that does not read as a number.
    [[nodiscard]] static std::unique_ptr<BaseEventPopManager> parsePopRule(const PopRule& popRule);
    [[nodiscard]] static std::unique_ptr<CoinRule> parseCoinRule(const PopRule& popRule);
};

// The rules of one currency.
class CurrencyPopManager {
  public:
    explicit CurrencyPopManager(CurrencyConfig currencyConfig);

    [[nodiscard]] CanShowResult canShow(const std::string& eventName);
    [[nodiscard]] CanShowResult eventCanShow(const std::string& eventName, const ValueLimit& limit);
    // The amounts a shown reward of the event would credit now, without asking its judge or
    // counting; none when it can grant nothing.
    [[nodiscard]] std::optional<ValueLimit> amountRange(const std::string& eventName) const;

    CurrencyConfig currencyConfig;
    std::map<std::string, std::unique_ptr<BaseEventPopManager>> eventPopManagers;
    std::unique_ptr<BaseCostTotalCashRule> cashRuleManager;
};

// The rules of every configured currency, built once when the service opens.
class RedeemPopManager {
  public:
    explicit RedeemPopManager(const RedeemConfig& config);

    [[nodiscard]] CanShowResult canShow(const std::string& currency, const std::string& eventName);
    [[nodiscard]] std::optional<ValueLimit> amountRange(const std::string& currency, const std::string& eventName) const;

    std::map<std::string, std::unique_ptr<CurrencyPopManager>> popManagers;
};

}  // namespace slots
