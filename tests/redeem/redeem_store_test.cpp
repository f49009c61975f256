#include "redeem/redeem_store.hpp"

#include <gtest/gtest.h>

#include <map>

#include "platform/store/preferences.hpp"
#include "redeem/redeem_achievement_manager.hpp"
#include "redeem_test_env.hpp"

namespace slots {
namespace {

class RedeemStoreTest : public ::testing::Test {
  protected:
    testing::RedeemTestEnv env_;
};

TEST_F(RedeemStoreTest, FreshInstallReadsDefaults) {
    EXPECT_EQ(RedeemAchievementManager::getCash("PayPal"), 0);
    EXPECT_EQ(RedeemAchievementManager::getRandomCash("Amazon"), 0);
    EXPECT_EQ(RedeemStore::getString(RedeemAchievementManager::kLastDate, RedeemAchievementManager::kNoDate),
              "0000-00-00");
    EXPECT_EQ(protectedPrefs().getString(RedeemStore::kAllKeys, ""), "");
    EXPECT_TRUE(RedeemStore::getAll().empty());
}

TEST_F(RedeemStoreTest, RegistryListsKeysOnceInFirstWriteOrderWithTheirType) {
    RedeemStore::addInt(RedeemAchievementManager::kOpenTimes, 1);
    RedeemAchievementManager::addCashWithType(CoinRuleType::Fixed, 1.5f, "PayPal");
    EXPECT_EQ(protectedPrefs().getString(RedeemStore::kAllKeys, ""),
              "RDM_open_times#1,RDM_cash_amount_PayPal#3,");

    RedeemStore::addInt(RedeemAchievementManager::kOpenTimes, 1);
    RedeemStore::setString("open_times", "as text");
    RedeemStore::setString(RedeemAchievementManager::kLastDate, "2026-12-23");
    EXPECT_EQ(protectedPrefs().getString(RedeemStore::kAllKeys, ""),
              "RDM_open_times#1,RDM_cash_amount_PayPal#3,RDM_open_times#2,RDM_last_date#2,");
    EXPECT_TRUE(protectedPrefs().hasKey("RDM_open_times"));

    const auto all = RedeemStore::getAll();
    const std::vector<std::pair<std::string, std::string>> expected = {{"RDM_open_times", "2"},
                                                                       {"RDM_cash_amount_PayPal", "1.5"},
                                                                       {"RDM_open_times", "as text"},
                                                                       {"RDM_last_date", "2026-12-23"}};
    EXPECT_EQ(all, expected);
}

TEST_F(RedeemStoreTest, ReadsDoNotRegisterAndOddRegistryEntriesAreSkipped) {
    (void)RedeemStore::getInt("never_written", 3);
    EXPECT_EQ(protectedPrefs().getString(RedeemStore::kAllKeys, ""), "");

    protectedPrefs().setString(RedeemStore::kAllKeys, "RDM_a#1,,garbage,RDM_b#9,RDM_c#3,");
    protectedPrefs().setInt("RDM_a", 7);
    protectedPrefs().setFloat("RDM_c", 0.1f);
    const std::vector<std::pair<std::string, std::string>> expected = {{"RDM_a", "7"}, {"RDM_c", "0.1"}};
    EXPECT_EQ(RedeemStore::getAll(), expected);
}

TEST_F(RedeemStoreTest, KeyWhoseEntryEndsAnotherKeysEntryIsStillRegistered) {
    RedeemStore::setInt("xcount", 1);
    RedeemStore::setInt("count", 2);
    EXPECT_EQ(protectedPrefs().getString(RedeemStore::kAllKeys, ""), "RDM_xcount#1,RDM_count#1,");
}

TEST_F(RedeemStoreTest, RandomGrantsCountTowardsTheRandomPartAndCashOutsNeverPushItBelowZero) {
    RedeemAchievementManager::addCashWithType(CoinRuleType::Rand, 0.5f, "PayPal");
    RedeemAchievementManager::addCashWithType(CoinRuleType::Fixed, 1.0f, "PayPal");
    EXPECT_FLOAT_EQ(RedeemAchievementManager::getCash("PayPal"), 1.5f);
    EXPECT_FLOAT_EQ(RedeemAchievementManager::getRandomCash("PayPal"), 0.5f);
    EXPECT_FLOAT_EQ(RedeemAchievementManager::getCash("Amazon"), 0);

    RedeemAchievementManager::subCash("PayPal", 1.2f);
    EXPECT_NEAR(RedeemAchievementManager::getCash("PayPal"), 0.3f, 1e-6);
    EXPECT_FLOAT_EQ(RedeemAchievementManager::getRandomCash("PayPal"), 0);
}

TEST_F(RedeemStoreTest, ActiveDaysCountDistinctDates) {
    struct Step {
        const char* date;
        int activeDays;
    };
    for (const Step s : {Step{"2026-12-20", 1}, Step{"2026-12-20", 1}, Step{"2026-12-21", 2},
                         Step{"2026-12-23", 3}, Step{"2026-12-21", 4}}) {
        RedeemAchievementManager::countActiveDay(s.date);
        EXPECT_EQ(RedeemStore::getInt(RedeemAchievementManager::kActiveDay, 0), s.activeDays) << s.date;
        EXPECT_EQ(RedeemStore::getString(RedeemAchievementManager::kLastDate, ""), s.date);
    }
}

TEST_F(RedeemStoreTest, ReviewIdsAreCommaPrefixed) {
    RedeemAchievementManager::addReviewId("id1");
    RedeemAchievementManager::addReviewId("id2");
    EXPECT_EQ(RedeemStore::getString(RedeemAchievementManager::kReviewId, ""), ",id1,id2");
}

TEST(RedeemBaseNumbers, DecimalTextIsReadTheSameInEveryLanguage) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    for (const Case c :
         {Case{"0.5", 0.5f}, Case{"500", 500}, Case{" 2.25 ", 2.25f}, Case{"+1.5", 1.5f}, Case{"-1", -1},
          Case{"1,5", std::nullopt}, Case{"", std::nullopt}, Case{"abc", std::nullopt},
          Case{"1.5x", std::nullopt}, Case{"nan", std::nullopt}, Case{"inf", std::nullopt},
          Case{"+-12.5", std::nullopt}, Case{"++1", std::nullopt}, Case{"-+1", std::nullopt},
          Case{"+", std::nullopt}}) {
        EXPECT_EQ(RedeemBase::parseFloat(c.text), c.value) << c.text;
    }
    EXPECT_EQ(RedeemBase::parseInt("+-12"), std::nullopt);
    EXPECT_EQ(RedeemBase::parseDouble("+-12.5"), std::nullopt);
    for (const float v : {0.1f, 0.3f, 1.5f, 1234.56f, 1e-7f, 3.4e38f, 1e-45f, 100000.0f}) {
        const std::string text = RedeemBase::floatToString(v);
        EXPECT_EQ(RedeemBase::parseFloat(text), v) << text;
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    }
    EXPECT_EQ(RedeemBase::floatToString(0.3f), "0.3");
    EXPECT_EQ(RedeemBase::floatToString(-1.0f), "-1");
    EXPECT_EQ(RedeemBase::floatToString(100000.0f), "100000");
    EXPECT_EQ(RedeemBase::floatToString(1e-7f), "0.0000001");
}

TEST_F(RedeemStoreTest, BalancesGoToTheServerAsPlainDecimals) {
    RedeemStore::setFloat("cash_amount_PayPal", 100000.0f);
    RedeemStore::setFloat("cash_amount_Amazon", 2.5e-6f);
    const auto pairs = RedeemStore::getAll();
    std::map<std::string, std::string> all(pairs.begin(), pairs.end());
    EXPECT_EQ(all["RDM_cash_amount_PayPal"], "100000");
    EXPECT_EQ(all["RDM_cash_amount_Amazon"], "0.0000025");
}

}  // namespace
}  // namespace slots
