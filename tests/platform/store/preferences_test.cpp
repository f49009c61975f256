#include "platform/store/preferences.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/store/memory_preferences.hpp"

namespace slots {
namespace {

// Behaviour every store shares, whatever keeps it.
struct MemoryStores {
    static std::unique_ptr<ProtectedPreferences> make() { return std::make_unique<MemoryProtectedPreferences>(); }
};

template <class Factory>
class PreferencesContract : public ::testing::Test {
protected:
    std::unique_ptr<ProtectedPreferences> store_ = Factory::make();
};

using Stores = ::testing::Types<MemoryStores>;
TYPED_TEST_SUITE(PreferencesContract, Stores);

TYPED_TEST(PreferencesContract, EachTypeOfAKeyIsItsOwnEntry) {
    auto& s = *this->store_;
    s.setInt("k", 7);
    s.setString("k", "seven");
    s.setLong("k", 7'000'000'000'000LL);
    EXPECT_EQ(s.getInt("k"), 7);
    EXPECT_EQ(s.getString("k"), "seven");
    EXPECT_EQ(s.getLong("k"), 7'000'000'000'000LL);
    EXPECT_FLOAT_EQ(s.getFloat("k", -1.5f), -1.5f);
    EXPECT_TRUE(s.getBool("k", true));
    s.setInt("k", 8);
    EXPECT_EQ(s.getString("k"), "seven");
}

TYPED_TEST(PreferencesContract, MissingKeysReadTheirFallback) {
    auto& s = *this->store_;
    EXPECT_FALSE(s.hasKey("absent"));
    EXPECT_EQ(s.getInt("absent", 3), 3);
    EXPECT_EQ(s.getString("absent", "x"), "x");
    EXPECT_EQ(s.getLong("absent", -9), -9);
}

TYPED_TEST(PreferencesContract, DeleteKeyRemovesEveryTypeAndOnlyThatKey) {
    auto& s = *this->store_;
    s.setInt("k", 1);
    s.setFloat("k", 2.5f);
    s.setBool("k", true);
    s.setInt("other", 4);
    s.deleteKey("k");
    EXPECT_FALSE(s.hasKey("k"));
    EXPECT_EQ(s.getInt("k", -1), -1);
    EXPECT_FLOAT_EQ(s.getFloat("k", -1.0f), -1.0f);
    EXPECT_FALSE(s.getBool("k"));
    EXPECT_EQ(s.getInt("other"), 4);
}

TYPED_TEST(PreferencesContract, DeleteAllEmptiesTheStore) {
    auto& s = *this->store_;
    s.setInt("a", 1);
    s.setString("b", "2");
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_FALSE(s.hasKey("b"));
    s.setInt("a", 5);
    EXPECT_EQ(s.getInt("a"), 5);
}

TEST(InstalledStores, InstallReplacesTheGameStoresAndNullGivesAnEmptyOne) {
    auto plain = std::make_unique<MemoryPreferences>();
    plain->setInt("first_game_tut", 1);
    installStores(std::move(plain), nullptr);
    EXPECT_EQ(prefs().getInt("first_game_tut"), 1);
    protectedPrefs().setLong("Coins", 5);
    installStores(nullptr, nullptr);
    EXPECT_FALSE(prefs().hasKey("first_game_tut"));
    EXPECT_FALSE(protectedPrefs().hasKey("Coins"));
}

}  // namespace
}  // namespace slots
