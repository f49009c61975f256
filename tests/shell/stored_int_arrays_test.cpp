/*
 * Checks how lists of integers are packed into a text and kept in a protected store. Most tests
 * pass their own in-memory store, while the last uses the short forms that work on the game's
 * installed stores. Together they fix three outcomes of a read: the stored values, the caller's
 * default when the key is absent, and an empty list with a log message when the stored text cannot
 * be used.
 */
#include "shell/stored_int_arrays.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/crypto/base64.hpp"
#include "platform/store/memory_preferences.hpp"

namespace slots {
namespace {

TEST(StoredIntArrays, IntArraysReadBackAsStored) {
    MemoryProtectedPreferences store;
    // An empty list counts as stored too: the read below with a default of four nines must still
    // give an empty list. The last value has four different bytes, so a wrong byte order would
    // show.
    const std::vector<std::vector<int>> arrays = {{}, {0}, {1, -1, INT_MAX, INT_MIN, 0x01020304}};
    for (const auto& values : arrays) {
        StoredIntArrays::write(store, "stamp_counts", values);
        EXPECT_EQ(StoredIntArrays::read(store, "stamp_counts"), values);
        EXPECT_EQ(StoredIntArrays::read(store, "stamp_counts", 9, 4), values);
    }
}

// The stored text is shared with earlier versions of the game, so its bytes are fixed: type byte 1,
// then each value least significant byte first.
TEST(StoredIntArrays, ArraysAreStoredInTheBlockFormatEarlierBuildsWrote) {
    MemoryProtectedPreferences store;
    // After the type byte, 0x01020304 is laid down as 04, 03, 02, 01.
    StoredIntArrays::write(store, "k", {0x01020304});
    EXPECT_EQ(store.getString("k"), "AQQDAgE=");
    StoredIntArrays::write(store, "k", {INT_MAX, INT_MIN});
    EXPECT_EQ(store.getString("k"), "Af///38AAACA");

    store.setString("old", "AQcAAAD/////");  // 7, -1 as an older build wrote them
    EXPECT_EQ(StoredIntArrays::read(store, "old"), (std::vector<int>{7, -1}));
}

TEST(StoredIntArrays, DamagedOrForeignBlocksReadAsEmpty) {
    struct Case {
        std::string stored;
        std::string message;
    };
    // A block must carry the right type byte and then a whole number of four-byte values; three
    // bytes cannot make one.
    const std::vector<Case> cases = {
        {"AAAAgD8=", "k is not a Int32 array"},         // a Float array holding 1.0
        {"AQECAw==", "Corrupt preference file for k"},  // three bytes after the type byte
        {"", "Corrupt preference file for k"},
        {"not base64!", "Corrupt preference file for k"},
    };
    for (const auto& c : cases) {
        MemoryProtectedPreferences store;
        store.setString("k", c.stored);
        log::clearMessages();
        EXPECT_TRUE(StoredIntArrays::read(store, "k").empty()) << c.stored;
        // The default is for absent keys only. A damaged block under an existing key gives an
        // empty list, not three fives.
        EXPECT_TRUE(StoredIntArrays::read(store, "k", 5, 3).empty()) << c.stored;
        EXPECT_NE(log::lastMessages().find(c.message), std::string::npos) << c.stored;
    }
}

TEST(StoredIntArrays, AbsentKeyGivesTheDefault) {
    MemoryProtectedPreferences store;
    EXPECT_TRUE(StoredIntArrays::read(store, "missing").empty());
    // The last two arguments are the default value and how many times it is repeated.
    EXPECT_EQ(StoredIntArrays::read(store, "missing", 7, 3), (std::vector<int>{7, 7, 7}));
    EXPECT_TRUE(StoredIntArrays::read(store, "missing", 7, 0).empty());
}

TEST(StoredIntArrays, TheGameStoreFormsKeepArraysInTheProtectedStore) {
    // The forms without a store argument need installed stores, which are removed again at the end
    // so that later tests do not inherit them.
    installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
    StoredIntArrays::write("task_progress", {3, 1, 4});
    EXPECT_TRUE(StoredIntArrays::save());
    EXPECT_TRUE(protectedPrefs().hasKey("task_progress"));
    EXPECT_FALSE(prefs().hasKey("task_progress"));
    EXPECT_EQ(StoredIntArrays::read("task_progress"), (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(StoredIntArrays::read("other", 0, 2), (std::vector<int>{0, 0}));
    installStores(nullptr, nullptr);
}

}  // namespace
}  // namespace slots
