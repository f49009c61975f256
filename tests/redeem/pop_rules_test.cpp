#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/clock.hpp"
#include "platform/core/paths.hpp"
#include "redeem/redeem_achievement_manager.hpp"
#include "redeem/redeem_base.hpp"
#include "redeem/redeem_config.hpp"
#include "redeem/redeem_pop_manager.hpp"
#include "redeem_test_env.hpp"

namespace slots {
namespace {

using testing::RedeemTestEnv;

PopRule rule(std::string kind, std::string param, PickCondition pick = PickCondition::Direct,
             std::string coinRule = "", std::string coinNum = "") {
    PopRule r;
    r.name = std::move(kind);
    r.param = std::move(param);
    r.pickCondition = pick;
    r.eventName = "Ev";
    r.coinRuleName = std::move(coinRule);
    r.coinNum = std::move(coinNum);
    return r;
}

// Each tier is a text of three numbers: the amount it starts at, then the lowest and highest
// reward. "50,3,4" pays between 3 and 4 from a balance of 50 on.
CurrencyConfig currency(std::vector<PopRule> rules, std::vector<std::string> tiers, bool isFloat = true,
                        std::string cashRule = "cost_total") {
    CurrencyConfig c;
    c.currency = "PayPal";
    c.isFloat = isFloat;
    c.popRules = std::move(rules);
    c.cashRule = {std::move(cashRule), std::move(tiers)};
    return c;
}

class PopRulesTest : public ::testing::Test {
  protected:
    RedeemTestEnv env_;
};

TEST_F(PopRulesTest, TierIsChosenByTheNextTiersStart) {
    // A tier's start belongs to that tier: 49.99 still gets the first, 50 gets the second. Above
    // the last start there is no upper end, so 1e9 stays in the third.
    const std::vector<CostTotalParam> tiers = {{10, 0.5f, 1.5f}, {50, 0.01f, 0.05f}, {80, 0.001f, 0.002f}};
    struct Case {
        float judge;
        float expectedMin;
    };
    // The first tier's own start (10) is never compared: it covers everything below 50.
    for (const Case c : {Case{0, 0.5f}, Case{9.99f, 0.5f}, Case{49.99f, 0.5f}, Case{50, 0.01f},
                         Case{79.9f, 0.01f}, Case{80, 0.001f}, Case{1e9f, 0.001f}}) {
        const auto tier = BaseCostTotalCashRule::pickTier(tiers, c.judge);
        ASSERT_TRUE(tier.has_value()) << c.judge;
        EXPECT_FLOAT_EQ(tier->randMin, c.expectedMin) << c.judge;
    }
    // A lone tier has no successor to compare with, so it applies even to 0, far below its own
    // start of 100.
    const std::vector<CostTotalParam> single = {{100, 2, 3}};
    for (const float judge : {0.0f, 100.0f, 5000.0f}) {
        EXPECT_FLOAT_EQ(BaseCostTotalCashRule::pickTier(single, judge)->randMax, 3) << judge;
    }
    EXPECT_FALSE(BaseCostTotalCashRule::pickTier({}, 1).has_value());
}

TEST_F(PopRulesTest, CashRuleJudgesByTheBalanceOrItsRandomPart) {
    RedeemAchievementManager::addCashWithType(CoinRuleType::Fixed, 60, "PayPal");
    RedeemAchievementManager::addCashWithType(CoinRuleType::Rand, 5, "PayPal");
    const std::vector<std::string> tiers = {"0,1,2", "50,3,4"};
    const auto whole = ConfigParser::parseCashRule("PayPal", {"cost_total", tiers});
    const auto random = ConfigParser::parseCashRule("PayPal", {"rand_cost_total", tiers});
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(random, nullptr);
    EXPECT_FLOAT_EQ(whole->getNextValueLimit()->minLimit, 3);   // 65 in all
    EXPECT_FLOAT_EQ(random->getNextValueLimit()->minLimit, 1);  // 5 of it random
    EXPECT_EQ(random->getNextValueLimit()->cashRuleManagerType, CashRuleManagerType::RandomCostTotalCashRule);
    EXPECT_EQ(ConfigParser::parseCashRule("PayPal", {"cost_everything", tiers}), nullptr);
}

TEST_F(PopRulesTest, UnreadableTiersAreSkippedAndTheRestApply) {
    const auto rule =
        ConfigParser::parseCashRule("PayPal", {"cost_total", {"0,1,2", "x,3,4", "5,6", "", "50, 7 ,8"}});
    ASSERT_NE(rule, nullptr);
    ASSERT_EQ(rule->param.size(), 2u);
    EXPECT_FLOAT_EQ(rule->param[1].minAmount, 50);
    EXPECT_FLOAT_EQ(rule->param[1].randMin, 7);
}

TEST_F(PopRulesTest, AFixedAmountMustStayBelowTheLimitOfTheRulesThatHaveOne) {
    struct Case {
        CashRuleManagerType type;
        float fixed;
        float maxLimit;
        float expected;
    };
    for (const Case c : {Case{CashRuleManagerType::CostTotalCashRule, 0.5f, 0.5f, -1},
                         Case{CashRuleManagerType::CostTotalCashRule, 0.5f, 0.51f, 0.5f},
                         Case{CashRuleManagerType::RandomCostTotalCashRule, 9, 0.5f, 9},
                         Case{CashRuleManagerType::Unknown, 0.5f, 10, -1}}) {
        EXPECT_FLOAT_EQ(FixedCoinRule(c.fixed).getValue({c.type, 0, c.maxLimit}), c.expected)
            << static_cast<int>(c.type) << " " << c.fixed << " " << c.maxLimit;
    }
}

// What an event's prize cell may promise is what a shown reward of it can credit.
TEST_F(PopRulesTest, AnEventsAmountRangeIsWhatItCanCredit) {
    struct Case {
        const char* name;
        PopRule popRule;
        std::vector<std::string> tiers;
        bool isFloat;
        std::optional<std::pair<float, float>> range;
    };
    const Case cases[] = {
        {"drawn from the tier", rule("event_with_rate", "100"), {"0,20,40", "100,5,10"}, true, std::pair{20.0f, 40.0f}},
        {"a rate that refuses now still names its amounts", rule("event_with_rate", "0"), {"0,1.5,2.5"}, true,
         std::pair{1.5f, 2.5f}},
        {"fixed", rule("event_with_rate", "100", PickCondition::Direct, "fixed_coin", "3"), {"0,1,5"}, true,
         std::pair{3.0f, 3.0f}},
        {"fixed above the tier", rule("event_with_rate", "100", PickCondition::Direct, "fixed_coin", "5"), {"0,1,5"},
         true, std::nullopt},
        {"whole numbers", rule("event_with_rate", "100"), {"0,1.5,7.9"}, false, std::pair{1.0f, 7.0f}},
        {"no tier", rule("event_with_rate", "100"), {}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrencyPopManager manager(currency({c.popRule}, c.tiers, c.isFloat));
        const auto range = manager.amountRange("Ev");
        ASSERT_EQ(range.has_value(), c.range.has_value());
        if (range) {
            EXPECT_FLOAT_EQ(range->minLimit, c.range->first);
            EXPECT_FLOAT_EQ(range->maxLimit, c.range->second);
            for (int i = 0; i < 50; ++i) {
                const CanShowResult shown = manager.canShow("Ev");
                if (!shown.canShow) continue;
                EXPECT_GE(shown.value, range->minLimit);
                EXPECT_LE(shown.value, range->maxLimit);
            }
        }
    }
    EXPECT_FALSE(CurrencyPopManager(currency({rule("event_with_rate", "100")}, {"0,1,2"})).amountRange("Other"));
}

TEST_F(PopRulesTest, RefusedFixedAmountGivesItsValueAsReason) {
    CurrencyPopManager manager(currency(
        {rule("event_with_rate", "100", PickCondition::Direct, "fixed_coin", "0.5")}, {"0,0.1,0.5"}));
    const auto result = manager.canShow("Ev");
    EXPECT_FALSE(result.canShow);
    EXPECT_EQ(result.reason, "block by value -1");
    EXPECT_EQ(result.value, 0);
    EXPECT_FALSE(result.currency.has_value());
}

TEST_F(PopRulesTest, ThePickConditionDecidesTheAmountAndWholeCurrenciesRoundDown) {
    struct Case {
        PickCondition pick;
        bool isFloat;
        float fixed;
        float expected;
    };
    for (const Case c :
         {Case{PickCondition::DoubleRule, false, 0.3f, 0}, Case{PickCondition::DoubleRule, true, 0.3f, 0.15f},
          Case{PickCondition::DoubleRule, false, 5, 2}, Case{PickCondition::Direct, false, 2.9f, 2},
          Case{PickCondition::Direct, true, 2.9f, 2.9f}, Case{PickCondition::Ad, true, 1, 1},
          Case{PickCondition::Nopop, false, 3, 3}}) {
        CurrencyPopManager manager(
            currency({rule("event_with_rate", "100", c.pick, "fixed_coin", RedeemBase::floatToString(c.fixed))},
                     {"0,0,1"}, c.isFloat, "rand_cost_total"));
        const auto result = manager.canShow("Ev");
        ASSERT_TRUE(result.canShow) << result.reason;
        EXPECT_EQ(result.pickCondition, c.pick);
        EXPECT_EQ(result.coinRuleType, CoinRuleType::Fixed);
        EXPECT_FLOAT_EQ(result.value, c.expected)
            << pickConditionName(c.pick) << " " << c.isFloat << " " << c.fixed;
        EXPECT_EQ(result.currency, "PayPal");
    }
}

TEST_F(PopRulesTest, RandomAmountStaysInTheTierRange) {
    CurrencyPopManager manager(
        currency({rule("event_with_rate", "100", PickCondition::Ad, "rand_coin")}, {"0,0.5,1.5"}));
    for (int i = 0; i < 200; ++i) {
        const auto result = manager.canShow("Ev");
        ASSERT_TRUE(result.canShow);
        EXPECT_EQ(result.coinRuleType, CoinRuleType::Rand);
        EXPECT_GE(result.value, 0.5f);
        EXPECT_LE(result.value, 1.5f);
    }
}

TEST_F(PopRulesTest, RateZeroNeverAndHundredAlways) {
    CurrencyPopManager never(currency({rule("event_with_rate", "0")}, {"0,1,2"}));
    CurrencyPopManager always(currency({rule("event_with_rate", "100")}, {"0,1,2"}));
    for (int i = 0; i < 100; ++i) {
        const auto refused = never.canShow("Ev");
        EXPECT_FALSE(refused.canShow);
        EXPECT_TRUE(refused.reason.starts_with("block by rate ")) << refused.reason;
        EXPECT_TRUE(refused.reason.ends_with(" 0")) << refused.reason;
        EXPECT_TRUE(always.canShow("Ev").canShow);
    }
}

TEST_F(PopRulesTest, IntervalLetsOneThroughThenSkipsN) {
    CurrencyPopManager manager(currency({rule("event_with_interval", "2")}, {"0,1,2"}));
    const std::vector<std::string> expected = {"", "block by interval 2", "block by interval 1",
                                               "", "block by interval 2", "block by interval 1",
                                               ""};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto result = manager.canShow("Ev");
        EXPECT_EQ(result.canShow, expected[i].empty()) << "request " << i + 1;
        EXPECT_EQ(result.reason, expected[i]) << "request " << i + 1;
    }
}

TEST_F(PopRulesTest, ValueRefusalWithNothingToSkipKeepsTheIntervalOpen) {
    // Balance 60 picks the tier whose ceiling is 0.5, so a fixed 1 is refused by value; once the
    // balance drops back below 50 the rule must still be able to pop.
    auto config = currency({rule("event_with_interval", "1", PickCondition::Direct, "fixed_coin", "1")},
                           {"0,1,5", "50,0.1,0.5"});
    CurrencyPopManager manager(config);
    RedeemAchievementManager::addCashWithType(CoinRuleType::Fixed, 60, "PayPal");
    EXPECT_EQ(manager.canShow("Ev").reason, "block by value -1");
    EXPECT_EQ(manager.canShow("Ev").reason, "block by value -1");
    auto* interval = dynamic_cast<EventWithInterval*>(manager.eventPopManagers.at("Ev").get());
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->coolDown, 0);

    RedeemAchievementManager::subCash("PayPal", 20);
    EXPECT_TRUE(manager.canShow("Ev").canShow);
    EXPECT_EQ(manager.canShow("Ev").reason, "block by interval 1");
}

TEST_F(PopRulesTest, CoolDownCountsWholeSecondsAfterAShownReward) {
    ScopedManualWallClock clock;
    clock->setLocal(2026, 6, 1, 12, 0, 0);
    CurrencyPopManager manager(currency({rule("event_with_cooldown", "60")}, {"0,1,2"}));
    EXPECT_TRUE(manager.canShow("Ev").canShow);
    clock->advance(std::chrono::seconds(60));
    const auto refused = manager.canShow("Ev");
    EXPECT_FALSE(refused.canShow);
    EXPECT_TRUE(refused.reason.starts_with("block by time ")) << refused.reason;
    clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(manager.canShow("Ev").canShow);
    EXPECT_FALSE(manager.canShow("Ev").canShow);
}

TEST_F(PopRulesTest, RulesAreBuiltPerEventAndUnknownKindsDropped) {
    auto later = rule("event_with_rate", "0");
    auto moon = rule("event_with_moon", "1");
    moon.eventName = "Moon";
    CurrencyPopManager manager(currency({rule("event_with_rate", "100"), later, moon}, {"0,1,2"}));
    EXPECT_EQ(manager.eventPopManagers.size(), 1u);
    EXPECT_FALSE(manager.canShow("Ev").canShow) << "the later rule of the same event replaces the earlier";
    EXPECT_EQ(manager.canShow("Moon").reason, "not found this event pop manager");
}

TEST_F(PopRulesTest, DecisionRefusesWhatIsNotConfigured) {
    RedeemConfig config;
    config.isSuccess = true;
    config.currencyMap.push_back(currency({rule("event_with_rate", "100")}, {"0,1,2"}));
    auto broken = currency({rule("event_with_rate", "100")}, {"0,1,2"}, true, "unknown_rule");
    broken.currency = "Amazon";
    config.currencyMap.push_back(broken);
    auto noTiers = currency({rule("event_with_rate", "100")}, {"nothing here"});
    noTiers.currency = "iPhone13";
    config.currencyMap.push_back(noTiers);

    RedeemPopManager pop(config);
    EXPECT_TRUE(pop.canShow("PayPal", "Ev").canShow);
    EXPECT_EQ(pop.canShow("Gold", "Ev").reason, "not find this currency Gold");
    EXPECT_EQ(pop.canShow("PayPal", "Other").reason, "not found this event pop manager");
    EXPECT_FALSE(pop.canShow("Amazon", "Ev").canShow);
    EXPECT_FALSE(pop.canShow("iPhone13", "Ev").canShow);
}

TEST_F(PopRulesTest, ShippedConfigurationBuildsEveryRuleKind) {
    std::ifstream in(paths::assetsDir() / "redeem" / "config.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto config = RedeemConfig::parse(text.str());
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(config->isSuccess);
    EXPECT_EQ(config->getAllCurrency(), (std::vector<std::string>{"PayPal", "Amazon", "iPhone13"}));

    RedeemPopManager pop(*config);
    bool seen[3] = {};
    bool cashKinds[3] = {};
    for (const auto& [name, manager] : pop.popManagers) {
        ASSERT_NE(manager->cashRuleManager, nullptr) << name;
        EXPECT_EQ(manager->cashRuleManager->param.size(), manager->currencyConfig.cashRule.rules.size())
            << name;
        cashKinds[static_cast<int>(manager->cashRuleManager->getCashRuleManagerType())] = true;
        EXPECT_EQ(manager->eventPopManagers.size(), manager->currencyConfig.popRules.size()) << name;
        for (const auto& [event, rule] : manager->eventPopManagers) {
            if (dynamic_cast<EventWithRate*>(rule.get())) seen[0] = true;
            if (dynamic_cast<EventWithInterval*>(rule.get())) seen[1] = true;
            if (dynamic_cast<EventWithCoolDown*>(rule.get())) seen[2] = true;
        }
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    EXPECT_TRUE(cashKinds[1] && cashKinds[2]);
}

}  // namespace
}  // namespace slots
