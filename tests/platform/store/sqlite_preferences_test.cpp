/*
 * Checks that stores kept in SQLite files hold what they are given across a save and a reopen, and
 * what is left when a save or an open fails. The usual path is to set values on one store, save,
 * then read them through another store object on the same path, so that the answer comes from the
 * file and not from memory. Raw connections stand beside the stores to block a write, damage a
 * file or read the rows directly. The last tests go through the process-wide stores behind prefs()
 * and protectedPrefs(), which each of them replaces before its folder goes away.
 */
#include "platform/store/sqlite_preferences.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/store/game_stores.hpp"
#include "platform/store/sqlite_protected_preferences.hpp"
#include "store_test_support.hpp"

namespace slots {
namespace {

using testing::RawDb;
using testing::TempDir;

TEST(SqliteStores, ValuesAtTheEdgesOfTheirTypesSurviveReopening) {
    TempDir dir;
    // Both openings of the sealed store need this same key, since a value sealed under another key
    // reads as absent.
    const SealKey secret{9};
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at the NUL and hold just "a".
    const std::string withNul("a\0b", 3);
    {
        SqlitePreferences plain(dir / "prefs.db");
        SqliteProtectedPreferences sealed(dir / "protected.db", secret);
        plain.setInt("min", std::numeric_limits<int>::min());
        plain.setInt("max", std::numeric_limits<int>::max());
        plain.setFloat("negative_zero", -0.0f);
        // SQLite turns a NaN bound as a floating-point value into NULL, so this value is lost
        // unless the store encodes it in another way.
        plain.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        plain.setFloat("tiny", std::numeric_limits<float>::denorm_min());
        plain.setString("empty", "");
        plain.setString("nul", withNul);
        plain.setString("ключ ✓", "ünïcode");
        sealed.setLong("Coins", std::numeric_limits<std::int64_t>::min());
        sealed.setLong("user_xp", std::numeric_limits<std::int64_t>::max());
        sealed.setBool("flag", true);
        sealed.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        sealed.setString("nul", withNul);
        ASSERT_TRUE(plain.save());
        ASSERT_TRUE(sealed.save());
    }
    SqlitePreferences plain(dir / "prefs.db");
    SqliteProtectedPreferences sealed(dir / "protected.db", secret);
    EXPECT_EQ(plain.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(plain.getInt("max"), std::numeric_limits<int>::max());
    // Negative zero compares equal to zero, so the sign bit is checked instead. The fallback 1.0f
    // has that bit clear, so a missing key fails here too.
    EXPECT_TRUE(std::signbit(plain.getFloat("negative_zero", 1.0f)));
    EXPECT_TRUE(std::isnan(plain.getFloat("nan")));
    EXPECT_EQ(plain.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // An empty string must stay distinct from a missing key: the key exists, and the fallback is
    // not returned.
    EXPECT_TRUE(plain.hasKey("empty"));
    EXPECT_EQ(plain.getString("empty", "fallback"), "");
    EXPECT_EQ(plain.getString("nul"), withNul);
    EXPECT_EQ(plain.getString("ключ ✓"), "ünïcode");
    EXPECT_EQ(sealed.getLong("Coins"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(sealed.getLong("user_xp"), std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(sealed.getBool("flag"));
    EXPECT_TRUE(std::isnan(sealed.getFloat("nan")));
    EXPECT_EQ(sealed.getString("nul"), withNul);
}

TEST(SqliteStores, ChangesReachTheFileOnlyOnSave) {
    TempDir dir;
    {
        SqlitePreferences store(dir / "prefs.db");
        store.setInt("saved", 1);
        ASSERT_TRUE(store.save());
        // Neither this value nor the deletion after it is followed by a save, so the end of the
        // scope must discard both.
        store.setInt("unsaved", 2);
        store.deleteKey("saved");
    }
    SqlitePreferences store(dir / "prefs.db");
    EXPECT_EQ(store.getInt("saved"), 1);
    EXPECT_FALSE(store.hasKey("unsaved"));
}

TEST(SqliteStores, KeysAreDataNotSql) {
    TempDir dir;
    // Pasted into an INSERT, this key would close the string and the value list, then drop the
    // table.
    const std::string key = "x'); DROP TABLE entries; --";
    {
        SqlitePreferences store(dir / "prefs.db");
        store.setString(key, "v");
        ASSERT_TRUE(store.save());
        // Pasted between quotes into a DELETE, this key would give a condition true for every row,
        // and the entry saved above would be gone.
        store.deleteKey("nothing' OR '1'='1");
        ASSERT_TRUE(store.save());
    }
    SqlitePreferences store(dir / "prefs.db");
    EXPECT_EQ(store.getString(key), "v");
}

TEST(SqliteStores, AFailedSaveWritesNothingAndKeepsEveryChangeForTheNextOne) {
    struct Case {
        const char* name;
        const char* block;
        const char* unblock;
    };
    // Each block statement stays in force until its unblock statement runs: the first holds the
    // write lock, the second leaves a trigger in the database.
    const Case cases[] = {
        {"another writer holds the file", "BEGIN IMMEDIATE", "ROLLBACK"},
        // Fails in the middle of the transaction, after earlier changes of the same save went in.
        {"a write refused midway",
         "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'poison' "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
         "DROP TRIGGER refuse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "prefs.db";
        SqlitePreferences store(file);
        store.setInt("a_kept", 1);
        store.setInt("doomed", 1);
        ASSERT_TRUE(store.save());

        // One save now carries an overwrite, new keys and a deletion. By name, 'poison' sorts
        // after 'a_kept' and 'm_fresh' and before 'z_last', so a save in key order is refused with
        // some writes done and others still to come.
        store.setInt("a_kept", 2);
        store.setString("m_fresh", "new");
        store.setString("poison", "p");
        store.setInt("z_last", 3);
        store.deleteKey("doomed");
        RawDb other(file);
        ASSERT_TRUE(other.exec(c.block));
        // Cleared so that the message found below can only come from this save.
        log::clearMessages();
        EXPECT_FALSE(store.save());
        EXPECT_NE(log::lastMessages().find("could not save"), std::string::npos);

        // A separate connection sees only committed rows. They must be the two of the first save:
        // 'a_kept' still 1 and 'doomed' still there, with no trace of 'm_fresh'.
        RawDb disk(file);
        EXPECT_EQ(disk.scalar("SELECT value FROM entries WHERE key = 'a_kept'"), "1");
        EXPECT_EQ(disk.scalar("SELECT count(*) FROM entries"), "2");
        EXPECT_EQ(store.getInt("a_kept"), 2);
        EXPECT_EQ(store.getString("m_fresh"), "new");
        EXPECT_FALSE(store.hasKey("doomed"));

        ASSERT_TRUE(other.exec(c.unblock));
        // Nothing is set again before this save, so what reaches the file is what the store kept
        // from the failed one.
        ASSERT_TRUE(store.save());
        SqlitePreferences reopened(file);
        EXPECT_EQ(reopened.getInt("a_kept"), 2);
        EXPECT_EQ(reopened.getString("m_fresh"), "new");
        EXPECT_EQ(reopened.getString("poison"), "p");
        EXPECT_EQ(reopened.getInt("z_last"), 3);
        EXPECT_FALSE(reopened.hasKey("doomed"));
    }
}

TEST(SqliteStores, AFileThatCannotBeOpenedLeavesAWorkingStoreWhoseSavesFail) {
    TempDir dir;
    // A directory under the database's name makes the open fail whatever the user's permissions.
    std::filesystem::create_directory(dir / "prefs.db");
    SqlitePreferences store(dir / "prefs.db");
    EXPECT_FALSE(store.isBacked());
    store.setInt("k", 5);
    EXPECT_EQ(store.getInt("k"), 5);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store.getInt("k"), 5);
    // Not evidence of a damaged store, so it is left where it is.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.db"));
}

std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& dir,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        // Searching backwards from position 0 can match only at the start of the name.
        if (item.path().filename().string().rfind(prefix, 0) == 0) out.push_back(item.path());
    }
    return out;
}

TEST(SqliteStores, AnUnreadableFileIsMovedAsideAndAFreshStoreOpens) {
    struct Case {
        const char* name;
        void (*damage)(const std::filesystem::path& file);
    };
    const Case cases[] = {
        {"not a database",
         [](const std::filesystem::path& file) { testing::writeFile(file, std::string(5000, 'x')); }},
        {"damaged page",
         [](const std::filesystem::path& file) {
             {
                 SqlitePreferences store(file);
                 for (int i = 0; i < 500; ++i)
                     store.setString("key" + std::to_string(i), std::string(100, 'v'));
                 ASSERT_TRUE(store.save());
             }
             // Moves the pages from the write-ahead log into the main file and empties the log;
             // otherwise intact pages in the log could hide the damage done below.
             RawDb(file).exec("PRAGMA wal_checkpoint(TRUNCATE)");
             std::string bytes = testing::readFile(file);
             ASSERT_GT(bytes.size(), 3u * 4096u);
             // With 4096-byte pages this overwrites bytes 4196 to 12287: the second page after its
             // first 100 bytes, and the whole third page. The first page keeps its header, so the
             // file still passes for a database.
             for (std::size_t i = 4096 + 100; i < std::size_t{3} * 4096; ++i)
                 bytes[i] = static_cast<char>(0xA5);
             testing::writeFile(file, bytes);
         }},
        {"foreign table",
         [](const std::filesystem::path& file) {
             // SQLite reads this file without error; only the columns of its table are not those
             // of a store.
             RawDb db(file);
             ASSERT_TRUE(db.exec("CREATE TABLE entries(name TEXT)"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "prefs.db";
        c.damage(file);
        // Taken before the store opens, to compare with the file moved aside.
        const std::string damaged = testing::readFile(file);

        SqlitePreferences store(file);
        EXPECT_TRUE(store.isBacked());
        EXPECT_FALSE(store.hasKey("key1"));
        store.setInt("after", 1);
        ASSERT_TRUE(store.save());
        EXPECT_EQ(SqlitePreferences(file).getInt("after"), 1);

        const auto aside = filesStartingWith(dir.path(), "prefs.db.corrupt-");
        ASSERT_FALSE(aside.empty());
        // More than one file may carry the prefix, so it is enough that one holds the damaged
        // bytes unchanged.
        EXPECT_TRUE(std::any_of(aside.begin(), aside.end(),
                                [&](const auto& path) { return testing::readFile(path) == damaged; }));
    }
}

TEST(SqliteStores, EveryFileIsOwnerOnly) {
    TempDir dir;
    // Under this mask a file created with mode 0666 becomes 0644, so the 0600 expected below
    // cannot come from a strict umask. The mask belongs to the whole process and is put back after
    // the saves.
    const mode_t previous = ::umask(022);
    installGameStores(dir.path(), dir / "config");
    prefs().setInt("k", 1);
    protectedPrefs().setLong("Coins", 1);
    ASSERT_TRUE(prefs().save());
    ASSERT_TRUE(protectedPrefs().save());
    ::umask(previous);
    // Checked while the stores are still installed, because SQLite normally deletes the -wal file
    // when the last connection closes.
    for (const char* name : {"prefs.db", "prefs.db-wal", "protected.db", "protected.db-wal", "config/seal.key"}) {
        struct stat info {};
        ASSERT_EQ(::stat((dir / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "seal.key")) << "the key never sits beside the data";
    installStores(nullptr, nullptr);
}

TEST(SqliteStores, GameStoresPersistAcrossInstalls) {
    TempDir dir;
    installGameStores(dir.path(), dir / "config");
    prefs().setInt("first_game_tut", 1);
    protectedPrefs().setLong("Coins", 1'234'567);
    ASSERT_TRUE(prefs().save());
    ASSERT_TRUE(protectedPrefs().save());
    // The second install must find the seal key written by the first; under a new key the coins
    // would not verify.
    installGameStores(dir.path(), dir / "config");
    EXPECT_EQ(prefs().getInt("first_game_tut"), 1);
    EXPECT_EQ(protectedPrefs().getLong("Coins"), 1'234'567);
    installStores(nullptr, nullptr);
}

}  // namespace
}  // namespace slots
