#include "redeem/redeem_config.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/core/json.hpp"
#include "redeem/redeem_base.hpp"

namespace slots {

namespace {

// A document that breaks the schema; caught by Parse, never thrown past it.
struct SchemaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const Json& need(const Json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) throw SchemaError(where + "." + key + " is missing");
    return *it;
}

const Json& needObject(const Json& object, const char* key, const std::string& where) {
    const Json& value = need(object, key, where);
    if (!value.is_object()) throw SchemaError(where + "." + key + " is not an object");
    return value;
}

const Json& needArray(const Json& object, const char* key, const std::string& where) {
    const Json& value = need(object, key, where);
    if (!value.is_array()) throw SchemaError(where + "." + key + " is not an array");
    return value;
}

std::string needString(const Json& object, const char* key, const std::string& where) {
    const Json& value = need(object, key, where);
    if (!value.is_string()) throw SchemaError(where + "." + key + " is not a string");
    return value.get<std::string>();
}

// "string or null": the key must be there; null reads as empty text.
std::string needStringOrNull(const Json& object, const char* key, const std::string& where) {
    const Json& value = need(object, key, where);
    if (value.is_null()) return {};
    if (!value.is_string()) throw SchemaError(where + "." + key + " is neither a string nor null");
    return value.get<std::string>();
}

std::string optionalString(const Json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) throw SchemaError(where + "." + key + " is not a string");
    return it->get<std::string>();
}

const Json& needEntry(const Json& value, const std::string& where) {
    if (!value.is_object()) throw SchemaError(where + " is not an object");
    return value;
}

PickCondition readPick(const std::string& text) {
    if (text == "direct") return PickCondition::Direct;
    if (text == "double") return PickCondition::DoubleRule;
    if (text == "nopop") return PickCondition::Nopop;
    return PickCondition::Ad;
}

bool isKnownRuleKind(const std::string& name) {
    return name == "event_with_rate" || name == "event_with_interval" || name == "event_with_cooldown";
}

PopRule readPopRule(const Json& raw, const std::string& where) {
    const Json& json = needEntry(raw, where);
    PopRule rule;
    rule.name = needStringOrNull(json, "name", where);
    rule.pickCondition = readPick(needString(json, "pick_condition", where));
    rule.param = needStringOrNull(json, "param", where);
    rule.eventName = optionalString(json, "event", where);
    rule.coinRuleName = optionalString(json, "coin_rule_name", where);
    rule.coinNum = optionalString(json, "coin_num", where);
    // A rule the game would play with must have numbers it can play with: without this check a
    // broken rule would surface only when the service opens, and leave it half open.
    if (isKnownRuleKind(rule.name) && !RedeemBase::parseInt(rule.param)) {
        throw SchemaError(where + ".param \"" + rule.param + "\" is not an integer");
    }
    if (isKnownRuleKind(rule.name) && rule.coinRuleName == "fixed_coin" &&
        !RedeemBase::parseFloat(rule.coinNum)) {
        throw SchemaError(where + ".coin_num \"" + rule.coinNum + "\" is not a decimal number");
    }
    return rule;
}

CurrencyConfig readCurrency(const Json& raw, std::size_t index) {
    const std::string at = "mulit_currency[" + std::to_string(index) + "]";
    const Json& json = needEntry(raw, at);
    CurrencyConfig config;
    config.currency = needString(json, "currency", at);
    const std::string where = at + "(" + config.currency + ")";
    config.isFloat = needStringOrNull(json, "is_float", where) == "1";

    const Json& items = needArray(json, "item_configs", where);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string itemAt = where + ".item_configs[" + std::to_string(i) + "]";
        const Json& itemJson = needEntry(items[i], itemAt);
        RedeemItem item;
        item.currency = config.currency;
        item.name = needStringOrNull(itemJson, "item_name", itemAt);
        const std::string value = needString(itemJson, "value", itemAt);
        const auto amount = RedeemBase::parseFloat(value);
        if (!amount) throw SchemaError(itemAt + ".value \"" + value + "\" is not a decimal number");
        item.value = *amount;
        const Json& conditions = needArray(itemJson, "item_conditions", itemAt);
        for (std::size_t c = 0; c < conditions.size(); ++c) {
            const std::string condAt = itemAt + ".item_conditions[" + std::to_string(c) + "]";
            const Json& condJson = needEntry(conditions[c], condAt);
            RedeemItemCondition condition;
            condition.name = needStringOrNull(condJson, "name", condAt);
            const std::string param = needString(condJson, "param", condAt);
            const auto required = RedeemBase::parseInt(param);
            if (!required) throw SchemaError(condAt + ".param \"" + param + "\" is not an integer");
            condition.value = *required;
            condition.op = needStringOrNull(condJson, "op", condAt);
            item.conditions.push_back(std::move(condition));
        }
        config.items.push_back(std::move(item));
    }

    const Json& rules = needArray(json, "pop_rules", where);
    for (std::size_t i = 0; i < rules.size(); ++i) {
        config.popRules.push_back(readPopRule(rules[i], where + ".pop_rules[" + std::to_string(i) + "]"));
    }

    const Json& cash = needObject(json, "cash_rule", where);
    config.cashRule.name = needStringOrNull(cash, "name", where + ".cash_rule");
    const Json& tiers = needArray(cash, "params", where + ".cash_rule");
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const std::string tierAt = where + ".cash_rule.params[" + std::to_string(i) + "]";
        config.cashRule.rules.push_back(needStringOrNull(needEntry(tiers[i], tierAt), "param", tierAt));
    }
    return config;
}

}  // namespace

std::string_view pickConditionName(PickCondition condition) {
    switch (condition) {
        case PickCondition::Ad:
            return "ad";
        case PickCondition::Direct:
            return "direct";
        case PickCondition::DoubleRule:
            return "doubleRule";
        case PickCondition::Nopop:
            return "nopop";
    }
    return "unknown";
}

std::shared_ptr<RedeemConfig> RedeemConfig::parse(std::string_view text) {
    RedeemBase::log("ready to parse " + std::string(text));
    const Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        RedeemBase::log("rdm:parse json error " + std::string(text));
        return nullptr;
    }
    try {
        const Json& success = need(doc, "isSuccess", "document");
        if (!success.is_boolean()) throw SchemaError("document.isSuccess is not a boolean");
        auto config = std::make_shared<RedeemConfig>();
        config->isSuccess = success.get<bool>();
        if (!config->isSuccess) {
            RedeemBase::log("rdm:get config but isSuccess is false");
            return config;
        }
        const Json& currencies = needArray(needObject(doc, "data", "document"), "mulit_currency", "data");
        for (std::size_t i = 0; i < currencies.size(); ++i) {
            CurrencyConfig entry = readCurrency(currencies[i], i);
            auto& map = config->currencyMap;
            const auto earlier = std::find_if(map.begin(), map.end(), [&](const CurrencyConfig& c) {
                return c.currency == entry.currency;
            });
            if (earlier != map.end()) {
                *earlier = std::move(entry);
            } else {
                config->currencyMap.push_back(std::move(entry));
            }
        }
        RedeemBase::log("rdm:get api correct and parse finish " + config->describe());
        return config;
    } catch (const std::exception& e) {
        RedeemBase::log("rdm:parse json error " + std::string(text) + " " + e.what());
        return nullptr;
    }
}

std::vector<std::string> RedeemConfig::getAllCurrency() const {
    std::vector<std::string> names;
    for (const auto& c : currencyMap) names.push_back(c.currency);
    return names;
}

const std::vector<RedeemItem>* RedeemConfig::getAllItems(std::string_view currency) const {
    const auto* config = findCurrency(currency);
    return config ? &config->items : nullptr;
}

const CurrencyConfig* RedeemConfig::findCurrency(std::string_view currency) const {
    for (const auto& c : currencyMap) {
        if (c.currency == currency) return &c;
    }
    return nullptr;
}

std::string RedeemConfig::describe() const {
    std::string text = isSuccess ? "open:" : "closed";
    for (const auto& c : currencyMap) {
        text += " " + c.currency + "(" + (c.isFloat ? "decimal" : "whole") + ", " +
                std::to_string(c.items.size()) + " items, " + std::to_string(c.popRules.size()) +
                " pop rules, cash rule " + c.cashRule.name + " with " +
                std::to_string(c.cashRule.rules.size()) + " tiers)";
    }
    return text;
}

}  // namespace slots
