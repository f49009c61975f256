/*
 * Runs one set of tests against four stores, in memory and in SQLite, plain and protected, and
 * then checks how the global stores are replaced. A factory type per store supplies `open` and
 * `settle`; the fixture owns the factory and the current store, and its own `settle` puts whatever
 * the factory returns in place of the old store. A reference taken from `store_` before a settle
 * may therefore dangle after it, which is why the tests fetch the store again.
 */
#include "platform/store/preferences.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/store/memory_preferences.hpp"
#include "platform/store/sqlite_preferences.hpp"
#include "platform/store/sqlite_protected_preferences.hpp"
#include "store_test_support.hpp"

namespace slots {
namespace {

// Behaviour every store shares, whatever keeps it. `settle` saves and, for a store on disk, opens
// it again, so each expectation after it also holds for what was written.
struct MemoryPlain {
    std::unique_ptr<Preferences> open() { return std::make_unique<MemoryPreferences>(); }
    std::unique_ptr<Preferences> settle(std::unique_ptr<Preferences> store) {
        EXPECT_TRUE(store->save());
        return store;
    }
};

// Hides `open` rather than overriding it. That is enough, because the inherited `settle` hands
// back the same store and does not call `open`.
struct MemoryProtected : MemoryPlain {
    std::unique_ptr<Preferences> open() { return std::make_unique<MemoryProtectedPreferences>(); }
};

struct SqlitePlain {
    testing::TempDir dir;
    std::unique_ptr<Preferences> open() { return std::make_unique<SqlitePreferences>(dir / "prefs.db"); }
    std::unique_ptr<Preferences> settle(std::unique_ptr<Preferences> store) {
        EXPECT_TRUE(store->save());
        // Closes the old store before the next one opens, so the values can only come from the
        // file.
        store.reset();
        return open();
    }
};

struct SqliteProtected {
    testing::TempDir dir;
    // Kept in the factory so that each reopening uses the same key as the store that wrote the
    // file.
    SealKey secret{1, 2, 3};
    std::unique_ptr<Preferences> open() {
        return std::make_unique<SqliteProtectedPreferences>(dir / "protected.db", secret);
    }
    std::unique_ptr<Preferences> settle(std::unique_ptr<Preferences> store) {
        EXPECT_TRUE(store->save());
        store.reset();
        return open();
    }
};

template <class Factory>
class PreferencesContract : public ::testing::Test {
protected:
    void settle() { store_ = factory_.settle(std::move(store_)); }

    Factory factory_;
    // Must stay below `factory_`: its initializer calls the factory, and members are destroyed in
    // reverse order, so the store closes while the factory and its directory still exist.
    std::unique_ptr<Preferences> store_ = factory_.open();
};

using Stores = ::testing::Types<MemoryPlain, MemoryProtected, SqlitePlain, SqliteProtected>;
TYPED_TEST_SUITE(PreferencesContract, Stores);

TYPED_TEST(PreferencesContract, EachTypeOfAKeyIsItsOwnEntry) {
    this->store_->setInt("k", 7);
    this->store_->setString("k", "seven");
    this->settle();
    auto& s = *this->store_;
    EXPECT_EQ(s.getInt("k"), 7);
    EXPECT_EQ(s.getString("k"), "seven");
    // No float was set under "k", so the int and the string of that name must not answer for it.
    EXPECT_FLOAT_EQ(s.getFloat("k", -1.5f), -1.5f);
    s.setInt("k", 8);
    this->settle();
    EXPECT_EQ(this->store_->getInt("k"), 8);
    EXPECT_EQ(this->store_->getString("k"), "seven");
}

TYPED_TEST(PreferencesContract, MissingKeysReadTheirFallback) {
    auto& s = *this->store_;
    EXPECT_FALSE(s.hasKey("absent"));
    EXPECT_EQ(s.getInt("absent", 3), 3);
    EXPECT_EQ(s.getString("absent", "x"), "x");
    EXPECT_FLOAT_EQ(s.getFloat("absent", 0.25f), 0.25f);
}

TYPED_TEST(PreferencesContract, DeleteKeyRemovesEveryTypeAndOnlyThatKey) {
    this->store_->setInt("k", 1);
    this->store_->setFloat("k", 2.5f);
    this->store_->setString("k", "x");
    this->store_->setInt("other", 4);
    this->settle();
    this->store_->deleteKey("k");
    // Checked once before saving and again after, so the deletion has to show at once and also
    // last.
    EXPECT_FALSE(this->store_->hasKey("k"));
    this->settle();
    auto& s = *this->store_;
    EXPECT_FALSE(s.hasKey("k"));
    EXPECT_EQ(s.getInt("k", -1), -1);
    EXPECT_FLOAT_EQ(s.getFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(s.getString("k", "gone"), "gone");
    EXPECT_EQ(s.getInt("other"), 4);
}

TYPED_TEST(PreferencesContract, DeleteAllEmptiesTheStoreAndLaterWritesStay) {
    this->store_->setInt("a", 1);
    this->store_->setString("b", "2");
    this->settle();
    this->store_->deleteAll();
    // Written after deleteAll but before the save, so the pending wipe must not take this entry
    // with it.
    this->store_->setInt("c", 3);
    this->settle();
    auto& s = *this->store_;
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_FALSE(s.hasKey("b"));
    EXPECT_EQ(s.getInt("c"), 3);
}

TYPED_TEST(PreferencesContract, DeleteThenRewriteBeforeSavingKeepsTheNewValue) {
    this->store_->setInt("k", 1);
    this->settle();
    // Both changes to the key are pending in the same save, and the later one has to win.
    this->store_->deleteKey("k");
    this->store_->setInt("k", 2);
    this->settle();
    EXPECT_EQ(this->store_->getInt("k"), 2);
}

TEST(InstalledStores, InstallReplacesTheGameStoresAndNullGivesAnEmptyOne) {
    auto plain = std::make_unique<MemoryPreferences>();
    plain->setInt("first_game_tut", 1);
    installStores(std::move(plain), nullptr);
    EXPECT_EQ(prefs().getInt("first_game_tut"), 1);
    protectedPrefs().setLong("Coins", 5);
    // The protected store already came from a null and now holds a value. A second null must give
    // a new store, not keep the current one.
    installStores(nullptr, nullptr);
    EXPECT_FALSE(prefs().hasKey("first_game_tut"));
    EXPECT_FALSE(protectedPrefs().hasKey("Coins"));
}

}  // namespace
}  // namespace slots
