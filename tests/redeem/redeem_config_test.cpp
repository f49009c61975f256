/*
 * Checks how RedeemConfig::parse turns the service's JSON text into currencies, items, pop rules
 * and cash rules, and which texts it refuses by returning null. Most tests take a fresh
 * sampleDocument, edit one place in it, dump it back to text and parse that, so a changed result
 * can only come from the edit. The last test instead damages the bundled configuration with seeded
 * random edits and feeds whatever still parses to RedeemPopManager, where only the absence of an
 * exception counts.
 */
#include "redeem/redeem_config.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/json.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/random.hpp"
#include "redeem/redeem_pop_manager.hpp"
#include "redeem_test_env.hpp"

namespace slots {
namespace {

// A small but complete document; tests change one thing in it.
Json sampleDocument() {
    // The edits in the tests address this text by position: currency 0 is PayPal with one item and
    // two rules, currency 1 is Amazon with empty lists. Reordering entries would make them change
    // the wrong thing. Numbers are written as quoted texts because the parser refuses bare ones.
    return Json::parse(R"({
      "isSuccess": true,
      "data": {"mulit_currency": [
        {"currency": "PayPal", "is_float": "1",
         "item_configs": [{"item_name": "PayPal 500", "value": "500.5",
                           "item_conditions": [{"name": "show_ad_number", "param": "120", "op": "ge"}]}],
         "pop_rules": [{"name": "event_with_rate", "pick_condition": "ad", "param": "50", "event": "Slot1PP"},
                       {"name": "event_with_rate", "pick_condition": "direct", "param": "100", "event": "SignPP",
                        "coin_rule_name": "fixed_coin", "coin_num": "0.5"}],
         "cash_rule": {"name": "cost_total", "params": [{"param": "0,0.5,1.5"}, {"param": "50,0.01,0.05"}]}},
        {"currency": "Amazon", "is_float": null, "item_configs": [], "pop_rules": [],
         "cash_rule": {"name": "rand_cost_total", "params": []}}
      ]}
    })");
}

TEST(RedeemConfigParse, ReadsEveryFieldOfAValidDocument) {
    const auto config = RedeemConfig::parse(sampleDocument().dump());
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->isSuccess);
    EXPECT_EQ(config->getAllCurrency(), (std::vector<std::string>{"PayPal", "Amazon"}));

    const auto* pp = config->findCurrency("PayPal");
    ASSERT_NE(pp, nullptr);
    EXPECT_TRUE(pp->isFloat);
    ASSERT_EQ(pp->items.size(), 1u);
    EXPECT_EQ(pp->items[0].currency, "PayPal");
    EXPECT_EQ(pp->items[0].name, "PayPal 500");
    EXPECT_FLOAT_EQ(pp->items[0].value, 500.5f);
    ASSERT_EQ(pp->items[0].conditions.size(), 1u);
    EXPECT_EQ(pp->items[0].conditions[0].name, "show_ad_number");
    EXPECT_EQ(pp->items[0].conditions[0].value, 120);
    EXPECT_EQ(pp->items[0].conditions[0].op, "ge");
    // The sample condition names no text, and that is kept apart as an empty optional, unlike a
    // rule's missing texts, which become empty strings.
    EXPECT_FALSE(pp->items[0].conditions[0].textId.has_value());
    ASSERT_EQ(pp->popRules.size(), 2u);
    EXPECT_EQ(pp->popRules[1].eventName, "SignPP");
    EXPECT_EQ(pp->popRules[1].pickCondition, PickCondition::Direct);
    EXPECT_EQ(pp->popRules[1].coinRuleName, "fixed_coin");
    EXPECT_EQ(pp->popRules[1].coinNum, "0.5");
    EXPECT_EQ(pp->popRules[0].coinRuleName, "");
    EXPECT_EQ(pp->cashRule.name, "cost_total");
    EXPECT_EQ(pp->cashRule.rules, (std::vector<std::string>{"0,0.5,1.5", "50,0.01,0.05"}));

    // Amazon's is_float is null, which is accepted and read as false.
    EXPECT_FALSE(config->findCurrency("Amazon")->isFloat);
    // A null pointer means the currency is unknown, while a known currency without items gives a
    // pointer to an empty list. Callers have to tell the two apart.
    EXPECT_EQ(config->getAllItems("iPhone13"), nullptr);
    ASSERT_NE(config->getAllItems("Amazon"), nullptr);
    EXPECT_TRUE(config->getAllItems("Amazon")->empty());
}

TEST(RedeemConfigParse, ClosedAnswerIsValidAndCarriesNoCurrencies) {
    // With isSuccess false the data is not held to the schema: here it is a plain text where an
    // open answer needs an object. The result is still a config, so a closed service stays
    // distinct from an unreadable answer, which gives null.
    const auto config = RedeemConfig::parse(R"({"isSuccess": false, "data": "ignored"})");
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->isSuccess);
    EXPECT_TRUE(config->currencyMap.empty());
}

TEST(RedeemConfigParse, PickConditionWordsAreExactAndAnyOtherMeansAd) {
    // Words are compared with their case, so "DIRECT" falls back to Ad. "doubleRule" resembles the
    // enumerator, but the word in the document is "double". The fallback covers unknown and empty
    // words only; a rule without the key makes the whole document invalid.
    const std::vector<std::pair<const char*, PickCondition>> cases = {
        {"ad", PickCondition::Ad},
        {"direct", PickCondition::Direct},
        {"double", PickCondition::DoubleRule},
        {"nopop", PickCondition::Nopop},
        {"doubleRule", PickCondition::Ad},
        {"DIRECT", PickCondition::Ad},
        {"", PickCondition::Ad},
    };
    for (const auto& [word, expected] : cases) {
        Json doc = sampleDocument();
        doc["data"]["mulit_currency"][0]["pop_rules"][0]["pick_condition"] = word;
        const auto config = RedeemConfig::parse(doc.dump());
        ASSERT_NE(config, nullptr) << word;
        EXPECT_EQ(config->currencyMap[0].popRules[0].pickCondition, expected) << word;
    }
}

TEST(RedeemConfigParse, IsFloatOnlyForTheTextOne) {
    // Text and null are the accepted kinds, and of the texts "1" alone turns the flag on. The bare
    // number 1 is refused, as the schema test below shows.
    const std::vector<std::pair<Json, bool>> cases = {
        {"1", true}, {"0", false}, {nullptr, false}, {"true", false}};
    for (const auto& [value, expected] : cases) {
        Json doc = sampleDocument();
        doc["data"]["mulit_currency"][0]["is_float"] = value;
        const auto config = RedeemConfig::parse(doc.dump());
        ASSERT_NE(config, nullptr) << value;
        EXPECT_EQ(config->currencyMap[0].isFloat, expected) << value;
    }
}

TEST(RedeemConfigParse, RuleWithoutOptionalKeysGetsEmptyTexts) {
    Json doc = sampleDocument();
    // Only the event has to be removed, since the first sample rule has no coin_rule_name or
    // coin_num to begin with.
    doc["data"]["mulit_currency"][0]["pop_rules"][0].erase("event");
    const auto config = RedeemConfig::parse(doc.dump());
    ASSERT_NE(config, nullptr);
    const auto& rule = config->currencyMap[0].popRules[0];
    EXPECT_EQ(rule.eventName, "");
    EXPECT_EQ(rule.coinRuleName, "");
    EXPECT_EQ(rule.coinNum, "");
}

TEST(RedeemConfigParse, CurrencyNamedTwiceKeepsFirstPlaceAndLastContents) {
    Json doc = sampleDocument();
    // This is a copy, so emptying its items leaves the first PayPal entry as it was and the
    // document ends up with two different entries of one name.
    Json second = doc["data"]["mulit_currency"][0];
    second["item_configs"] = Json::array();
    doc["data"]["mulit_currency"].push_back(second);
    const auto config = RedeemConfig::parse(doc.dump());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getAllCurrency(), (std::vector<std::string>{"PayPal", "Amazon"}));
    // The list is empty although the first entry had one item: the later entry replaced the
    // contents, while the order above still starts with PayPal.
    EXPECT_TRUE(config->getAllItems("PayPal")->empty());
}

TEST(RedeemConfigParse, RejectsDocumentsThatBreakTheSchema) {
    using Edit = void (*)(Json&);
    // The lambdas capture nothing, so they convert to plain function pointers and fit in one
    // table. Each edit breaks a single rule of an otherwise valid document, so a case that parses
    // points straight at the check that is missing.
    const std::vector<std::pair<const char*, Edit>> cases = {
        {"is_float as a number", [](Json& d) { d["data"]["mulit_currency"][0]["is_float"] = 1; }},
        {"isSuccess as text", [](Json& d) { d["isSuccess"] = "true"; }},
        {"isSuccess missing", [](Json& d) { d.erase("isSuccess"); }},
        {"data missing", [](Json& d) { d.erase("data"); }},
        {"mulit_currency not an array", [](Json& d) { d["data"]["mulit_currency"] = Json::object(); }},
        {"currency null", [](Json& d) { d["data"]["mulit_currency"][0]["currency"] = nullptr; }},
        {"item value as a number",
         [](Json& d) { d["data"]["mulit_currency"][0]["item_configs"][0]["value"] = 500; }},
        {"item value not a number",
         [](Json& d) { d["data"]["mulit_currency"][0]["item_configs"][0]["value"] = "five hundred"; }},
        {"item value with a comma",
         [](Json& d) { d["data"]["mulit_currency"][0]["item_configs"][0]["value"] = "500,5"; }},
        {"condition param not an integer",
         [](Json& d) {
             // "1.5" starts with a valid integer, so this passes only if the whole text must be a
             // number and reading does not stop at the point.
             d["data"]["mulit_currency"][0]["item_configs"][0]["item_conditions"][0]["param"] = "1.5";
         }},
        {"item conditions missing",
         [](Json& d) { d["data"]["mulit_currency"][0]["item_configs"][0].erase("item_conditions"); }},
        {"pick_condition missing",
         [](Json& d) { d["data"]["mulit_currency"][0]["pop_rules"][0].erase("pick_condition"); }},
        {"rule param not an integer",
         [](Json& d) { d["data"]["mulit_currency"][0]["pop_rules"][0]["param"] = "lots"; }},
        {"fixed amount not a number",
         [](Json& d) { d["data"]["mulit_currency"][0]["pop_rules"][1]["coin_num"] = "half"; }},
        {"event as a number", [](Json& d) { d["data"]["mulit_currency"][0]["pop_rules"][0]["event"] = 7; }},
        {"cash rule missing", [](Json& d) { d["data"]["mulit_currency"][0].erase("cash_rule"); }},
        {"tier entry not an object",
         [](Json& d) { d["data"]["mulit_currency"][0]["cash_rule"]["params"][0] = "0,1,2"; }},
    };
    for (const auto& [name, edit] : cases) {
        Json doc = sampleDocument();
        edit(doc);
        EXPECT_EQ(RedeemConfig::parse(doc.dump()), nullptr) << name;
    }
    // These fail before any field is looked at: no text, valid JSON whose top level is not an
    // object, JSON cut off in the middle, and a web page in place of an answer.
    for (const char* text : {"", "[]", "\"text\"", "{\"isSuccess\": tru", "<html></html>"}) {
        EXPECT_EQ(RedeemConfig::parse(text), nullptr) << text;
    }
}

TEST(RedeemConfigParse, UnknownRuleKindKeepsItsParamUnchecked) {
    // Rules of kinds the game does not play are dropped later, so their parameter is never read.
    Json doc = sampleDocument();
    // The name has to change along with the parameter: under event_with_rate a text such as "lots"
    // makes the whole document invalid.
    doc["data"]["mulit_currency"][0]["pop_rules"][0]["name"] = "event_with_moon_phase";
    doc["data"]["mulit_currency"][0]["pop_rules"][0]["param"] = "full";
    EXPECT_NE(RedeemConfig::parse(doc.dump()), nullptr);
}

// Damaged documents (bytes flipped, cut short, values swapped for other types) must be refused or
// read, never crash the reader or the rules built from what it read.
TEST(RedeemConfigParse, DamagedDocumentsNeverThrow) {
    testing::RedeemTestEnv env;
    std::ifstream in(paths::assetsDir() / "redeem" / "config.json");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string original = buffer.str();
    // The fixed seed repeats the same 1500 damaged texts on every run, so a failure can be
    // reproduced.
    Random random(99);
    // The bare values change the JSON type. The quoted ones keep it but give a negative number and
    // one beyond the range of a float, while the last entry, 2^64 - 1, does not fit a signed
    // 64-bit integer.
    const std::vector<std::string> replacements = {
        "null", "1", "-1", "\"\"", "[]", "{}", "true", "1e999", "\"-5\"", "\"1e40\"", "18446744073709551615"};
    for (int i = 0; i < 1500; ++i) {
        std::string text = original;
        switch (random.below(3)) {
            case 0:
                text[random.below(static_cast<std::uint32_t>(text.size()))] =
                    static_cast<char>(random.below(128));
                break;
            case 1:
                // The new length runs from 0 to size - 1, so at least one byte is lost and the
                // text may end up empty.
                text.resize(random.below(static_cast<std::uint32_t>(text.size())));
                break;
            default: {
                // Replace one quoted value with a value of another kind.
                const auto at = text.find(": \"", random.below(static_cast<std::uint32_t>(text.size())));
                // A start behind the last quoted value finds nothing. This leaves the switch only,
                // and the undamaged text is parsed in that round.
                if (at == std::string::npos) break;
                const auto end = text.find('"', at + 3);
                // The match starts at the colon, so the opening quote is at + 2 and both quotes
                // are replaced with the value. For : "50" found at 0, end is 5 and the 4
                // characters from 2 to 5 go.
                text.replace(at + 2, end - at - 1,
                             replacements[random.below(static_cast<std::uint32_t>(replacements.size()))]);
            }
        }
        std::shared_ptr<RedeemConfig> config;
        ASSERT_NO_THROW(config = RedeemConfig::parse(text)) << text;
        if (!config) continue;
        // Building the manager is inside the check too, because rules are made from the parsed
        // texts there. Unknown currencies and an empty event name are asked for as well.
        ASSERT_NO_THROW({
            RedeemPopManager pop(*config);
            for (const char* event : {"Slot1PP", "BigWinPP", "CountAM", "iP1", ""}) {
                for (const char* currency : {"PayPal", "Amazon", "iPhone13"})
                    (void)pop.canShow(currency, event);
            }
        }) << text;
    }
}

}  // namespace
}  // namespace slots
