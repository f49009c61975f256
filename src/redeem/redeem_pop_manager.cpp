/*
 * Turns the configuration's rule texts into rule objects and answers from them whether a reward
 * may be shown and which amounts it could credit. RedeemPopManager picks the currency; its
 * CurrencyPopManager asks the cash rule for the next amount range and hands it to the event's
 * manager, which decides. The query amountRange takes the same lookups but ends at the event's
 * coin rule instead of canShowAndCount.
 */
#include "redeem/redeem_pop_manager.hpp"

#include <cmath>

#include "redeem/redeem_base.hpp"

namespace slots {

namespace {
// Empty pieces are kept so that positions stay fixed: "1,,3" gives "1", "" and "3", and an empty
// text gives one empty piece.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}
}  // namespace

std::unique_ptr<BaseCostTotalCashRule> ConfigParser::parseCashRule(const std::string& currency,
                                                                   const CashRule& cashRule) {
    std::vector<CostTotalParam> tiers;
    for (const std::string& text : cashRule.rules) {
        const auto parts = splitAtCommas(text);
        // A slot stays empty when its piece is missing or does not parse, which drops the whole
        // tier below; pieces after the third are ignored.
        std::optional<float> numbers[3];
        for (std::size_t i = 0; i < 3 && i < parts.size(); ++i) numbers[i] = RedeemBase::parseFloat(parts[i]);
        if (!numbers[0] || !numbers[1] || !numbers[2]) {
            RedeemBase::log("parse the cash rule with exception:expected three decimal numbers " + text);
            continue;
        }
        tiers.push_back({*numbers[0], *numbers[1], *numbers[2]});
    }
    // A known name gives a rule even when no tier could be read, so a null result means that the
    // name was not recognised.
    if (cashRule.name == "cost_total") return std::make_unique<CostTotalCashRule>(currency, std::move(tiers));
    if (cashRule.name == "rand_cost_total") {
        return std::make_unique<RandomCostTotalCashRule>(currency, std::move(tiers));
    }
    return nullptr;
}

std::unique_ptr<CoinRule> ConfigParser::parseCoinRule(const PopRule& popRule) {
    if (popRule.coinRuleName == "fixed_coin") {
        // The configuration reader has already refused a fixed amount that does not read.
        return std::make_unique<FixedCoinRule>(RedeemBase::parseFloat(popRule.coinNum).value_or(-1.0f));
    }
    // Every name other than fixed_coin ends here, so the result is never null.
    return std::make_unique<RandomCoinRule>();
}

std::unique_ptr<BaseEventPopManager> ConfigParser::parsePopRule(const PopRule& popRule) {
    const auto param = RedeemBase::parseInt(popRule.param);
    if (popRule.name == "event_with_rate" && param) {
        return std::make_unique<EventWithRate>(popRule, parseCoinRule(popRule), *param);
    }
    if (popRule.name == "event_with_interval" && param) {
        return std::make_unique<EventWithInterval>(popRule, parseCoinRule(popRule), *param);
    }
    if (popRule.name == "event_with_cooldown" && param) {
        return std::make_unique<EventWithCoolDown>(popRule, parseCoinRule(popRule), *param);
    }
    return nullptr;
}

// The parameter is moved into the member first, so the body has to read currencyConfig and not
// config.
CurrencyPopManager::CurrencyPopManager(CurrencyConfig config) : currencyConfig(std::move(config)) {
    cashRuleManager = ConfigParser::parseCashRule(currencyConfig.currency, currencyConfig.cashRule);
    for (const PopRule& rule : currencyConfig.popRules) {
        // A rule that cannot be built leaves no entry; a later rule for the same event replaces
        // the earlier one only when it was built.
        if (auto manager = ConfigParser::parsePopRule(rule))
            eventPopManagers[rule.eventName] = std::move(manager);
    }
}

CanShowResult CurrencyPopManager::canShow(const std::string& eventName) {
    if (!cashRuleManager) {
        // Without an amount range nothing can be granted; the lookup order matches the one with a rule.
        return CanShowResult::fail("no cash rule for currency " + currencyConfig.currency);
    }
    // The tier is asked for before the event is looked up, so an unknown event reports the missing
    // tier when there is none.
    const auto limit = cashRuleManager->getNextValueLimit();
    if (!limit) return CanShowResult::fail("no amount tier for currency " + currencyConfig.currency);
    return eventCanShow(eventName, *limit);
}

CanShowResult CurrencyPopManager::eventCanShow(const std::string& eventName, const ValueLimit& limit) {
    const auto it = eventPopManagers.find(eventName);
    if (it == eventPopManagers.end()) return CanShowResult::fail("not found this event pop manager");
    return it->second->canShowAndCount(currencyConfig.currency, currencyConfig.isFloat, limit);
}

std::optional<ValueLimit> CurrencyPopManager::amountRange(const std::string& eventName) const {
    const auto it = eventPopManagers.find(eventName);
    if (!cashRuleManager || it == eventPopManagers.end() || !it->second->coinRule) return std::nullopt;
    const auto limit = cashRuleManager->getNextValueLimit();
    if (!limit) return std::nullopt;
    auto range = it->second->coinRule->valueRange(*limit);
    // A whole-number currency credits whole amounts, as the decision rounds them.
    if (range && !currencyConfig.isFloat) {
        // For example 0.4 to 2.7 becomes 0 to 2, while 0.3 to 0.9 becomes 0 to 0 and gives no
        // range.
        range->minLimit = std::floor(range->minLimit);
        range->maxLimit = std::floor(range->maxLimit);
        if (range->maxLimit <= 0) return std::nullopt;
    }
    return range;
}

RedeemPopManager::RedeemPopManager(const RedeemConfig& config) {
    for (const CurrencyConfig& currency : config.currencyMap) {
        RedeemBase::log("add CurrencyPopManager " + currency.currency);
        // Each manager gets its own copy of the currency's configuration, so config need not
        // outlive this call; for a repeated currency the last one stays.
        popManagers[currency.currency] = std::make_unique<CurrencyPopManager>(currency);
    }
}

CanShowResult RedeemPopManager::canShow(const std::string& currency, const std::string& eventName) {
    // Uses find because operator[] would add a null manager for an unknown currency.
    const auto it = popManagers.find(currency);
    if (it == popManagers.end()) return CanShowResult::fail("not find this currency " + currency);
    return it->second->canShow(eventName);
}

std::optional<ValueLimit> RedeemPopManager::amountRange(const std::string& currency, const std::string& eventName) const {
    const auto it = popManagers.find(currency);
    if (it == popManagers.end()) return std::nullopt;
    return it->second->amountRange(eventName);
}

}  // namespace slots
