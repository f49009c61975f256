/*
 * Checks that a store of sealed entries turns away changes made behind its back, and that the key
 * file behind the seals is created, reused and replaced. The store tests start from the same four
 * seeded values, then either change the closed file through a separate SQLite connection or open
 * it with a different key. A newly opened store must treat an entry whose seal no longer fits as
 * absent, so its getters return the caller's default. The key file tests need no store and call
 * loadOrCreateSealKey directly in a temporary directory.
 */
#include "platform/store/sqlite_protected_preferences.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/core/log.hpp"
#include "store_test_support.hpp"

namespace slots {
namespace {

using testing::RawDb;
using testing::TempDir;

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Flips one bit of a stored seal, the smallest edit there is.
void flipSealBit(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT seal FROM entries WHERE key = ?1", -1, &read, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(read, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(read, 0));
    // Copied out because SQLite's blob pointer is valid only until the statement is stepped again
    // or finalized.
    std::string seal(reinterpret_cast<const char*>(blob),
                     static_cast<std::size_t>(sqlite3_column_bytes(read, 0)));
    sqlite3_finalize(read);
    ASSERT_FALSE(seal.empty());
    // The length stays the same, so only a check of the seal's content can notice this. For 32
    // bytes the edited index is 16.
    seal[seal.size() / 2] = static_cast<char>(seal[seal.size() / 2] ^ 0x01);
    sqlite3_stmt* write = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE entries SET seal = ?1 WHERE key = ?2", -1, &write, nullptr),
              SQLITE_OK);
    sqlite3_bind_blob(write, 1, seal.data(), static_cast<int>(seal.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(write, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    // An UPDATE that matches no row also ends in SQLITE_DONE; the SQLITE_ROW above already proved
    // that the key exists.
    ASSERT_EQ(sqlite3_step(write), SQLITE_DONE);
    sqlite3_finalize(write);
    sqlite3_close(db);
}

// The store is destroyed on return, so callers edit a file that no store holds open. A failed
// ASSERT here leaves only this helper, not the calling test.
void seed(const std::filesystem::path& file, const SealKey& secret) {
    SqliteProtectedPreferences store(file, secret);
    store.setLong("Coins", 1000);
    store.setInt("stamp_countCat", 50);
    store.setInt("stamp_countDog", 1);
    store.setString("rdm_name", "ann");
    ASSERT_TRUE(store.save());
}

class SealedStore : public ::testing::Test {
protected:
    void SetUp() override { seed(file_, secret_); }

    TempDir dir_;
    // Must stay declared after dir_, since members are initialized in declaration order and this
    // path is built from it.
    std::filesystem::path file_ = dir_ / "protected.db";
    SealKey secret_{0x5e, 0xa1};
};

TEST_F(SealedStore, AnEditedEntryReadsAsAbsentAndTheRestStay) {
    struct Case {
        const char* name;
        const char* key;
        const char* sql;  // empty: flip a bit of the key's seal instead
    };
    // The copied rows carry a genuine pair, 50 with its own seal, so they are refused only if the
    // seal also depends on the key. Moving Coins to another type likewise leaves its value and
    // seal intact, so the type must count too.
    const Case cases[] = {
        {"value raised", "Coins", "UPDATE entries SET value = 987654321 WHERE key = 'Coins'"},
        {"text edited", "rdm_name", "UPDATE entries SET value = 'bob' WHERE key = 'rdm_name'"},
        {"seal bit flipped", "Coins", ""},
        {"seal removed", "Coins", "UPDATE entries SET seal = NULL WHERE key = 'Coins'"},
        {"seal of zeros", "Coins", "UPDATE entries SET seal = zeroblob(32) WHERE key = 'Coins'"},
        {"another key's value and seal copied over", "stamp_countDog",
         "UPDATE entries SET (value, seal) = (SELECT value, seal FROM entries WHERE key = 'stamp_countCat') "
         "WHERE key = 'stamp_countDog'"},
        {"sealed row copied under a new key", "stamp_countFox",
         "INSERT INTO entries SELECT 'stamp_countFox', type, value, seal FROM entries WHERE key = "
         "'stamp_countCat'"},
        {"entry moved to another type", "Coins", "UPDATE entries SET type = 1 WHERE key = 'Coins'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "protected.db";
        seed(file, secret_);
        if (*c.sql) {
            ASSERT_TRUE(RawDb(file).exec(c.sql));
        } else {
            flipSealBit(file, c.key);
        }
        // Cleared before opening and read before any getter runs, so the message counted below has
        // to come from the constructor itself.
        log::clearMessages();
        SqliteProtectedPreferences store(file, secret_);
        const std::string logged = log::lastMessages(256);

        EXPECT_FALSE(store.hasKey(c.key));
        EXPECT_EQ(store.getLong(c.key, -1), -1);
        EXPECT_EQ(store.getInt(c.key, -1), -1);
        EXPECT_EQ(store.getString(c.key, "none"), "none");
        // The quotes keep the match to the exact key. One message is expected per refused entry,
        // and the next two checks keep the edited values out of the log.
        EXPECT_EQ(occurrences(logged, "'" + std::string(c.key) + "'"), 1u) << logged;
        EXPECT_EQ(logged.find("987654321"), std::string::npos);
        EXPECT_EQ(logged.find("bob"), std::string::npos);

        const std::string key = c.key;
        if (key != "Coins") {
            EXPECT_EQ(store.getLong("Coins"), 1000);
        }
        if (key != "rdm_name") {
            EXPECT_EQ(store.getString("rdm_name"), "ann");
        }
        // Needs no condition: some cases copy from this entry, but none changes it.
        EXPECT_EQ(store.getInt("stamp_countCat"), 50);
    }
}

TEST_F(SealedStore, AnEditedEntryIsSealedAfreshWhenTheGameWritesIt) {
    // With 5 under the old seal, Coins loads as absent, so the write below starts from a refused
    // entry.
    ASSERT_TRUE(RawDb(file_).exec("UPDATE entries SET value = 5 WHERE key = 'Coins'"));
    {
        SqliteProtectedPreferences store(file_, secret_);
        store.setLong("Coins", 1'000'000);
        ASSERT_TRUE(store.save());
    }
    EXPECT_EQ(SqliteProtectedPreferences(file_, secret_).getLong("Coins"), 1'000'000);
}

TEST_F(SealedStore, ValuesSealedUnderAnotherInstallsKeyReadAsAbsent) {
    SealKey other = secret_;
    // Index 31 is the last of the 32 key bytes, so a single bit at the very end must already be
    // enough to refuse each entry.
    other[31] ^= 1;
    SqliteProtectedPreferences store(file_, other);
    EXPECT_FALSE(store.hasKey("Coins"));
    EXPECT_FALSE(store.hasKey("rdm_name"));
}

TEST(SealKeyFile, IsMadeOnceOwnerOnlyAndReusedAfterwards) {
    TempDir dir;
    const auto file = dir / "seal.key";
    const auto first = loadOrCreateSealKey(file);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(testing::readFile(file).size(), 32u);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(loadOrCreateSealKey(file), first);
    EXPECT_FALSE(std::filesystem::exists(dir / "seal.key.tmp"));
}

TEST(SealKeyFile, ADamagedKeyIsMovedAsideAndReplaced) {
    TempDir dir;
    const auto file = dir / "seal.key";
    testing::writeFile(file, "short");
    const auto key = loadOrCreateSealKey(file);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(testing::readFile(file).size(), 32u);
    bool keptAside = false;
    for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test that leaves the rest of the name open.
        keptAside |= item.path().filename().string().rfind("seal.key.damaged-", 0) == 0 &&
                     testing::readFile(item.path()) == "short";
    }
    EXPECT_TRUE(keptAside);
    // Reading the same key again shows that the replacement reached the disk and was not just
    // handed back.
    EXPECT_EQ(loadOrCreateSealKey(file), key);
}

TEST(SealKeyFile, AnUnwritableDirectoryGivesNoKey) {
    TempDir dir;
    // The parent directory does not exist, so the key cannot be stored, and the caller gets no key
    // instead of one that would be lost at exit.
    EXPECT_FALSE(loadOrCreateSealKey(dir / "missing" / "seal.key").has_value());
}

}  // namespace
}  // namespace slots
