#include "platform/store/sqlite_protected_preferences.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/crypto/hmac.hpp"
#include "platform/store/entry_seal.hpp"
#include "platform/store/game_stores.hpp"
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
void flipSealBit(const std::filesystem::path& file, const std::string& key, const std::string& table) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, ("SELECT seal FROM " + table + " WHERE key = ?1").c_str(), -1, &read, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(read, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(read, 0));
    std::string seal(reinterpret_cast<const char*>(blob),
                     static_cast<std::size_t>(sqlite3_column_bytes(read, 0)));
    sqlite3_finalize(read);
    ASSERT_FALSE(seal.empty());
    seal[seal.size() / 2] = static_cast<char>(seal[seal.size() / 2] ^ 0x01);
    sqlite3_stmt* write = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, ("UPDATE " + table + " SET seal = ?1 WHERE key = ?2").c_str(), -1, &write,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_blob(write, 1, seal.data(), static_cast<int>(seal.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(write, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(write), SQLITE_DONE);
    sqlite3_finalize(write);
    sqlite3_close(db);
}

// A row as an earlier version sealed it: HMAC-SHA256 over the length-prefixed key, the type byte
// and the value (eight bytes big-endian for integers, the bytes of a text).
void insertOlderSealed(const std::filesystem::path& file, const SealKey& secret, const Entry& entry) {
    const auto* text = std::get_if<std::string>(&entry.value);
    // Reserved up front: the whole record is known, and GCC's -O3 overflow check misreads the growth.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(4 + entry.key.size() + 1 + (text != nullptr ? text->size() : 8));
    for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(entry.key.size() >> (8 * i)));
    bytes.insert(bytes.end(), entry.key.begin(), entry.key.end());
    bytes.push_back(static_cast<std::uint8_t>(entry.type));
    if (const auto* integer = std::get_if<std::int64_t>(&entry.value)) {
        for (int i = 7; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(*integer) >> (8 * i)));
    } else if (text != nullptr) {
        bytes.insert(bytes.end(), text->begin(), text->end());
    }
    const auto mac = crypto::hmacSha256(secret, bytes);
    ASSERT_TRUE(mac);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* write = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries(key, type, value, seal) VALUES(?1, ?2, ?3, ?4)",
                                 -1, &write, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(write, 1, entry.key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(write, 2, static_cast<int>(entry.type));
    if (const auto* integer = std::get_if<std::int64_t>(&entry.value)) {
        sqlite3_bind_int64(write, 3, *integer);
    } else {
        sqlite3_bind_text(write, 3, std::get<std::string>(entry.value).c_str(), -1, SQLITE_TRANSIENT);
    }
    sqlite3_bind_blob(write, 4, mac->data(), static_cast<int>(mac->size()), SQLITE_TRANSIENT);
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

// Edits a player with a database editor could make to one row. `{table}` names the table edited.
struct Edit {
    const char* name;
    const char* key;
    const char* sql;  // empty: flip a bit of the key's seal instead
};
const Edit kEdits[] = {
    {"value raised", "Coins", "UPDATE {table} SET value = 987654321 WHERE key = 'Coins'"},
    {"text edited", "rdm_name", "UPDATE {table} SET value = 'bob' WHERE key = 'rdm_name'"},
    {"seal bit flipped", "Coins", ""},
    {"seal removed", "Coins", "UPDATE {table} SET seal = NULL WHERE key = 'Coins'"},
    {"seal of zeros", "Coins", "UPDATE {table} SET seal = zeroblob(32) WHERE key = 'Coins'"},
    {"another key's value and seal copied over", "stamp_countDog",
     "UPDATE {table} SET (value, seal) = (SELECT value, seal FROM {table} WHERE key = 'stamp_countCat') "
     "WHERE key = 'stamp_countDog'"},
    {"entry moved to another type", "Coins", "UPDATE {table} SET type = 1 WHERE key = 'Coins'"},
};

std::string inTable(std::string sql, const std::string& table) {
    for (auto at = sql.find("{table}"); at != std::string::npos; at = sql.find("{table}")) sql.replace(at, 7, table);
    return sql;
}

void apply(const Edit& edit, const std::filesystem::path& file, const std::string& table) {
    if (*edit.sql) {
        ASSERT_TRUE(RawDb(file).exec(inTable(edit.sql, table)));
    } else {
        flipSealBit(file, edit.key, table);
    }
}

// One edited row: the entry reads as its last good copy (the player gains nothing), the edit is
// logged once by key and never by value, and the next save writes the entry back whole.
TEST_F(SealedStore, AnEditedEntryReadsAsItsLastGoodCopyAndIsWrittenBackWhole) {
    for (const Edit& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        TempDir dir;
        const auto file = dir / "protected.db";
        seed(file, secret_);
        apply(edit, file, "entries");
        log::clearMessages();
        {
            SqliteProtectedPreferences store(file, secret_);
            const std::string logged = log::lastMessages(256);
            EXPECT_EQ(store.getLong("Coins"), 1000);
            EXPECT_EQ(store.getString("rdm_name"), "ann");
            EXPECT_EQ(store.getInt("stamp_countCat"), 50);
            EXPECT_EQ(store.getInt("stamp_countDog"), 1);
            EXPECT_FALSE(store.failedSeal(edit.key));
            EXPECT_EQ(occurrences(logged, "'" + std::string(edit.key) + "'"), 1u) << logged;
            EXPECT_EQ(logged.find("987654321"), std::string::npos);
            EXPECT_EQ(logged.find("bob"), std::string::npos);
            ASSERT_TRUE(store.save());
        }
        log::clearMessages();
        SqliteProtectedPreferences healed(file, secret_);
        EXPECT_EQ(healed.getLong("Coins"), 1000);
        EXPECT_EQ(log::lastMessages(256).find("failed its seal"), std::string::npos) << "logged once, not at every start";
    }
}

// The same edit made to the entry and to its copy: the entry reads as absent and the store says so,
// so what it guarded falls back to nothing rather than to a first start's default.
TEST_F(SealedStore, AnEntryEditedInBothCopiesReadsAsAbsentAndIsReported) {
    for (const Edit& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        TempDir dir;
        const auto file = dir / "protected.db";
        seed(file, secret_);
        apply(edit, file, "entries");
        apply(edit, file, "last_good");
        log::clearMessages();
        SqliteProtectedPreferences store(file, secret_);
        const std::string logged = log::lastMessages(256);
        EXPECT_FALSE(store.hasKey(edit.key));
        EXPECT_EQ(store.getLong(edit.key, -1), -1);
        EXPECT_EQ(store.getInt(edit.key, -1), -1);
        EXPECT_EQ(store.getString(edit.key, "none"), "none");
        EXPECT_TRUE(store.failedSeal(edit.key));
        EXPECT_EQ(occurrences(logged, "'" + std::string(edit.key) + "'"), 1u) << logged;
        const std::string key = edit.key;
        if (key != "Coins") {
            EXPECT_EQ(store.getLong("Coins"), 1000);
        }
        if (key != "rdm_name") {
            EXPECT_EQ(store.getString("rdm_name"), "ann");
        }
        EXPECT_EQ(store.getInt("stamp_countCat"), 50);
        EXPECT_FALSE(store.failedSeal("stamp_countCat"));

        // Written by the game again, the key is an ordinary value once more.
        store.setLong(edit.key, 7);
        EXPECT_FALSE(store.failedSeal(edit.key));
    }
}

// A seal holds only for its own key, type and store: a sealed row copied under another key, or a
// value sealed for another store, does not verify even with the install's key.
TEST_F(SealedStore, ASealMovedToAnotherKeyOrStoreDoesNotVerify) {
    ASSERT_TRUE(RawDb(file_).exec("INSERT INTO entries SELECT 'stamp_countFox', type, value, seal FROM entries "
                                  "WHERE key = 'stamp_countCat'"));
    ASSERT_TRUE(RawDb(file_).exec("INSERT INTO last_good SELECT 'stamp_countFox', type, value, seal FROM last_good "
                                  "WHERE key = 'stamp_countCat'"));
    const Entry forged{"Coins", ValueType::Long, std::int64_t{999'999'999}};
    const auto otherStore = sealEntry(secret_, "prefs", forged);
    ASSERT_TRUE(otherStore);
    for (const char* table : {"entries", "last_good"}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* write = nullptr;
        const std::string sql = std::string("UPDATE ") + table + " SET value = 999999999, seal = ?1 WHERE key = 'Coins'";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &write, nullptr), SQLITE_OK);
        sqlite3_bind_blob(write, 1, otherStore->data(), static_cast<int>(otherStore->size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(write), SQLITE_DONE);
        sqlite3_finalize(write);
        sqlite3_close(db);
    }
    SqliteProtectedPreferences store(file_, secret_);
    EXPECT_FALSE(store.hasKey("stamp_countFox"));
    EXPECT_FALSE(store.hasKey("Coins"));
    EXPECT_TRUE(store.failedSeal("Coins"));
    EXPECT_EQ(store.getInt("stamp_countCat"), 50);
}

// The key-value seals of earlier versions (no store name, no copies): such a file is read once under
// them and sealed afresh with copies at once; after that an older seal is worth nothing.
TEST(SealedStoreOfAnEarlierVersion, IsReadOnceAndSealedAfresh) {
    TempDir dir;
    const auto file = dir / "protected.db";
    const SealKey secret{0x42, 0x17};
    ASSERT_TRUE(RawDb(file).exec("CREATE TABLE entries(key TEXT NOT NULL, type INTEGER NOT NULL, value NOT NULL, "
                                 "seal BLOB, PRIMARY KEY(key, type)) WITHOUT ROWID"));
    insertOlderSealed(file, secret, Entry{"Coins", ValueType::Long, std::int64_t{4321}});
    insertOlderSealed(file, secret, Entry{"rdm_name", ValueType::String, std::string("ann")});
    {
        SqliteProtectedPreferences store(file, secret);
        EXPECT_EQ(store.getLong("Coins"), 4321);
        EXPECT_EQ(store.getString("rdm_name"), "ann");
    }
    EXPECT_EQ(RawDb(file).scalar("SELECT count(*) FROM last_good"), "2");
    // A value sealed the older way after the file was sealed afresh is refused.
    insertOlderSealed(file, secret, Entry{"Coins", ValueType::Long, std::int64_t{999'999'999}});
    ASSERT_TRUE(RawDb(file).exec("DELETE FROM last_good WHERE key = 'Coins'"));
    SqliteProtectedPreferences store(file, secret);
    EXPECT_FALSE(store.hasKey("Coins"));
    EXPECT_TRUE(store.failedSeal("Coins"));
    EXPECT_EQ(store.getString("rdm_name"), "ann");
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

// An earlier version kept the key in the data directory: it moves to the key directory (owner-only)
// and the saved game reads as before.
TEST(SealKeyFile, AKeyBesideTheDataMovesOutAndTheSavedGameStays) {
    TempDir dir;
    const auto data = dir / "data";
    const auto keys = dir / "config";
    std::filesystem::create_directories(data);
    const auto older = loadOrCreateSealKey(data / "seal.key");
    ASSERT_TRUE(older);
    {
        SqliteProtectedPreferences store(data / "protected.db", *older);
        store.setLong("Coins", 1'150'100);
        ASSERT_TRUE(store.save());
    }
    installGameStores(data, keys);
    EXPECT_EQ(protectedPrefs().getLong("Coins"), 1'150'100);
    EXPECT_FALSE(std::filesystem::exists(data / "seal.key"));
    EXPECT_EQ(loadOrCreateSealKey(keys / "seal.key"), older);
    struct stat info {};
    ASSERT_EQ(::stat((keys / "seal.key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(keys.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    installGameStores(data, keys);
    EXPECT_EQ(protectedPrefs().getLong("Coins"), 1'150'100);
    installStores(nullptr, nullptr);
}

// Seals `forged` under `secret` in place of the row of its key, in `table`.
void reseal(const std::filesystem::path& file, const std::string& table, const SealKey& secret, const Entry& forged) {
    const auto seal = sealEntry(secret, SqliteProtectedPreferences::kSealName, forged);
    ASSERT_TRUE(seal);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* write = nullptr;
    const std::string sql = "UPDATE " + table + " SET value = ?1, seal = ?2 WHERE key = ?3";
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &write, nullptr), SQLITE_OK);
    sqlite3_bind_int64(write, 1, std::get<std::int64_t>(forged.value));
    sqlite3_bind_blob(write, 2, seal->data(), static_cast<int>(seal->size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(write, 3, forged.key.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(write), SQLITE_DONE);
    sqlite3_finalize(write);
    sqlite3_close(db);
}

// Whoever can write the data folder can put a key of their own there and seal any value with it,
// the way this game seals or the way earlier versions did. Once the install keeps its key elsewhere,
// such a key is put aside unused, and its values do not pay.
TEST(SealKeyFile, ValuesResealedWithAKeyPutBesideTheDataAreRefused) {
    const Entry forged{"Coins", ValueType::Long, std::int64_t{999'999'999}};
    struct Case {
        const char* name;
        void (*forge)(const std::filesystem::path& file, const SealKey& forger, const Entry& forged);
    };
    const Case cases[] = {
        {"both copies resealed",
         [](const std::filesystem::path& file, const SealKey& forger, const Entry& e) {
             reseal(file, "entries", forger, e);
             reseal(file, "last_good", forger, e);
         }},
        {"copies dropped and sealed the older way",
         [](const std::filesystem::path& file, const SealKey& forger, const Entry& e) {
             ASSERT_TRUE(RawDb(file).exec("DROP TABLE last_good"));
             insertOlderSealed(file, forger, e);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto data = dir / "data";
        const auto keys = dir / "config";
        std::filesystem::create_directories(data);
        installGameStores(data, keys);
        protectedPrefs().setLong("Coins", 500);
        ASSERT_TRUE(protectedPrefs().save());
        installStores(nullptr, nullptr);

        const auto forger = loadOrCreateSealKey(data / "seal.key");
        ASSERT_TRUE(forger);
        c.forge(data / "protected.db", *forger, forged);
        log::clearMessages();
        installGameStores(data, keys);
        EXPECT_FALSE(protectedPrefs().hasKey("Coins"));
        EXPECT_TRUE(protectedPrefs().failedSeal("Coins"));
        EXPECT_NE(log::lastMessages(256).find("not this install's"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(data / "seal.key"));
        installStores(nullptr, nullptr);
    }
}

}  // namespace
}  // namespace slots
