/*
 * Checks the coin balance and the experience and level arithmetic. The fixture installs fresh
 * stores before calling initCoins and initLevel, because both load their state from whatever
 * stores are installed. Calling an init again later in a test reloads that state and so shows what
 * was really stored. The tests outside the fixture install their own stores or call only functions
 * that turn their arguments into a number.
 */
#include "platform/store/memory_preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace slots {
namespace {

// A store that counts saves, so "written at once" and "writes nothing" can be seen.
class CountingStore final : public ProtectedEntryStore {
public:
    int saves = 0;

protected:
    [[nodiscard]] bool write(const PendingChanges&) override {
        ++saves;
        return true;
    }
};

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto sealed = std::make_unique<CountingStore>();
        // The raw pointer is taken before ownership moves into installStores, and holds only while
        // that store stays installed.
        store_ = sealed.get();
        installStores(std::make_unique<MemoryPreferences>(), std::move(sealed));
        CoinHelper::initCoins();
        LevelHelper::initLevel();
    }
    CountingStore* store_ = nullptr;
};

TEST_F(ProgressTest, FirstStartHasTheDefaultBalanceAndWritesOnlyOnChange) {
    EXPECT_EQ(CoinHelper::coins(), 1'000'000);
    EXPECT_FALSE(protectedPrefs().hasKey("Coins"));
    // A change of zero must not reach the store, so the default balance still has no entry
    // afterwards.
    CoinHelper::update(0);
    EXPECT_EQ(store_->saves, 0);
    EXPECT_FALSE(protectedPrefs().hasKey("Coins"));
    CoinHelper::update(-2'500);
    EXPECT_EQ(store_->saves, 1);
    // 1'000'000 - 2'500 = 997'500, written in the one save counted above.
    EXPECT_EQ(protectedPrefs().getLong("Coins"), 997'500);
    CoinHelper::initCoins();
    EXPECT_EQ(CoinHelper::coins(), 997'500);
}

// A balance saved but failing its seal (its copy too) is no first start: it is worth nothing, not
// the new player's million. Sums at the end of 64 bits stay there.
TEST(CoinBalance, ABalanceThatFailedItsSealIsWorthNothingAndSumsNeverWrap) {
    class FailedCoins final : public ProtectedEntryStore {
    public:
        // Marking the key in the constructor means initCoins meets a failed entry rather than a
        // missing one, which would give the default.
        FailedCoins() { failedSeals_.insert(CoinHelper::kCoinsKey); }

    protected:
        [[nodiscard]] bool write(const PendingChanges&) override { return true; }
    };
    installStores(std::make_unique<MemoryPreferences>(), std::make_unique<FailedCoins>());
    CoinHelper::initCoins();
    EXPECT_EQ(CoinHelper::coins(), 0);
    CoinHelper::update(50'000);
    CoinHelper::initCoins();
    EXPECT_EQ(CoinHelper::coins(), 50'000) << "written again, the balance is an ordinary one";

    // Three below the maximum, adding 100 would overflow by 97, so the sum has to stop at the
    // limit. The negative case mirrors it.
    CoinHelper::setCoins(std::numeric_limits<std::int64_t>::max() - 3);
    CoinHelper::update(100);
    EXPECT_EQ(CoinHelper::coins(), std::numeric_limits<std::int64_t>::max());
    CoinHelper::setCoins(std::numeric_limits<std::int64_t>::min() + 3);
    CoinHelper::update(-100);
    EXPECT_EQ(CoinHelper::coins(), std::numeric_limits<std::int64_t>::min());
    // There is no fixture here, so the test itself takes the failing store out again.
    installStores(nullptr, nullptr);
}

TEST_F(ProgressTest, EachLevelUpPaysItsTableReward) {
    EXPECT_EQ(CoinHelper::getRewardAmountOnLevelUp(1), 25'000);
    EXPECT_EQ(CoinHelper::getRewardAmountOnLevelUp(2), 40'000);
}

TEST(LevelTable, ExperienceThresholdsMapToLevelsAndBack) {
    // Entry i is the total experience at which level i + 1 begins, so level 3 begins at 300.
    const int needed[] = {0, 150, 300, 550, 900, 1350, 1900, 2550, 3300, 4150, 5100};
    for (int level = 1; level <= 11; ++level) {
        EXPECT_EQ(LevelHelper::getXpOfLevel(level), static_cast<float>(needed[level - 1])) << level;
        EXPECT_EQ(LevelHelper::xpToLevel(needed[level - 1]), static_cast<float>(level)) << level;
    }
    // Between thresholds the level is a fraction: 225 lies halfway from 150 (level 2) to 300
    // (level 3). At 149 it is about 1.993, which xpToLevelRounded still turns into 1, not 2.
    EXPECT_FLOAT_EQ(LevelHelper::xpToLevel(225), 2.5f);
    EXPECT_EQ(LevelHelper::xpToLevelRounded(149), 1);
    EXPECT_GT(LevelHelper::xpToLevel(149), 1.99f);
}

TEST_F(ProgressTest, ExperienceOnlyGrowsAndPersists) {
    LevelHelper::updateXp(149);
    EXPECT_EQ(LevelHelper::levelInt(), 1);
    LevelHelper::updateXp(0);
    LevelHelper::updateXp(-40);
    EXPECT_EQ(LevelHelper::getCurrentXp(), 149);
    LevelHelper::updateXp(1);
    EXPECT_EQ(LevelHelper::level(), 2.0f);
    LevelHelper::initLevel();
    EXPECT_EQ(LevelHelper::getCurrentXp(), 150);
}

TEST(SpinExperience, WinsEarnMoreAndNeverBelowTen) {
    struct Case {
        std::int64_t totalBet;
        bool won;
        std::int64_t xp;
    };
    // The cases fit one point per 1'000 bet, times 1.4 on a win (20 becomes 28), with a floor of
    // 10: a won bet of 5'000 would come to 7 and is raised.
    const Case cases[] = {{5'000, false, 10}, {5'000, true, 10}, {20'000, false, 20}, {20'000, true, 28}, {0, true, 10}};
    for (const auto& c : cases) EXPECT_EQ(LevelHelper::xpForSpin(c.totalBet, c.won), c.xp) << c.totalBet;
}

}  // namespace
}  // namespace slots
