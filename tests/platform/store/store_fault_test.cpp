#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "faulty_vfs.hpp"
#include "platform/core/log.hpp"
#include "platform/store/sqlite_preferences.hpp"
#include "platform/store/sqlite_protected_preferences.hpp"
#include "store_test_support.hpp"

namespace slots {
namespace {

using testing::FaultyVfs;
using testing::RawDb;
using testing::TempDir;
using Fault = FaultyVfs::Fault;

const SealKey kSecret{0x51, 0x07, 0x5e};

std::filesystem::path withWal(const std::filesystem::path& file) {
    return file.string() + "-wal";
}

// The values of one save, all derived from its number, so a save that half-reached the disk shows.
template <class Store>
void writeSave(Store& store, int n) {
    store.setInt("level", n);
    store.setString("email", "player" + std::to_string(n) + "@example.com");
    for (int i = 0; i < 40; ++i) store.setString("filler" + std::to_string(i), std::string(200, char('a' + n)));
    if (n % 2 == 0) {
        store.setFloat("even", 1.5f);
    } else {
        store.deleteKey("even");
    }
}

// The save whose values the store holds; -1 (with a failure) when they come from more than one.
template <class Store>
int heldSave(const Store& store) {
    const int n = store.getInt("level", -1);
    bool agreed = store.getString("email") == "player" + std::to_string(n) + "@example.com" &&
                  store.hasKey("even") == (n % 2 == 0);
    for (int i = 0; i < 40; ++i) {
        agreed &= store.getString("filler" + std::to_string(i)) == std::string(200, char('a' + n));
    }
    EXPECT_TRUE(agreed) << "values of more than one save, level " << n;
    return agreed ? n : -1;
}

struct PlainFileStore {
    static constexpr const char* kName = "plain";
    static std::unique_ptr<SqlitePreferences> open(const std::filesystem::path& file) {
        return std::make_unique<SqlitePreferences>(file);
    }
};
struct SealedFileStore {
    static constexpr const char* kName = "protected";
    static std::unique_ptr<SqliteProtectedPreferences> open(const std::filesystem::path& file) {
        return std::make_unique<SqliteProtectedPreferences>(file, kSecret);
    }
};

template <class Kind>
class FailingDisk : public ::testing::Test {};
using Kinds = ::testing::Types<PlainFileStore, SealedFileStore>;
TYPED_TEST_SUITE(FailingDisk, Kinds);

// A save that meets a full or failing disk at any point of its transaction reports failure, leaves
// the file at the previous save and keeps every change for the next save, which succeeds once the
// disk does.
TYPED_TEST(FailingDisk, ASaveThatFailsLeavesThePreviousSaveAndTheNextOneSucceeds) {
    struct Case {
        const char* name;
        Fault fault;
        int after;  // -1: the last write of the save
    };
    const Case cases[] = {
        {"disk full at the first write", Fault::DiskFull, 0},
        {"disk full midway", Fault::DiskFull, 2},
        {"disk full at the last write", Fault::DiskFull, -1},
        {"write error at the first write", Fault::WriteError, 0},
        {"write error at the last write", Fault::WriteError, -1},
        {"flush to disk fails", Fault::SyncError, 0},
    };
    // How many writes the second save makes, for the cases that fail its last one.
    const int writesOfSecondSave = [] {
        TempDir dir;
        FaultyVfs vfs(dir.path().string());
        auto store = TypeParam::open(dir / "store.db");
        writeSave(*store, 1);
        EXPECT_TRUE(store->save());
        writeSave(*store, 2);
        const int before = vfs.writes();
        EXPECT_TRUE(store->save());
        return vfs.writes() - before;
    }();
    ASSERT_GT(writesOfSecondSave, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "store.db";
        FaultyVfs vfs(dir.path().string());
        auto store = TypeParam::open(file);
        ASSERT_TRUE(store->isBacked());
        writeSave(*store, 1);
        ASSERT_TRUE(store->save());

        writeSave(*store, 2);
        vfs.arm(c.fault, c.after < 0 ? writesOfSecondSave - 1 : c.after);
        log::clearMessages();
        const bool saved = store->save();
        vfs.disarm();

        // The plain store does not flush on every save, so a failing flush may not reach it.
        const bool mustFail = c.fault != Fault::SyncError || std::string(TypeParam::kName) == "protected";
        if (mustFail) {
            EXPECT_GT(vfs.failures(), 0) << "the fault never came into play";
            EXPECT_FALSE(saved);
        }
        if (!saved) {
            EXPECT_NE(log::lastMessages(256).find("could not save"), std::string::npos);
        }
        EXPECT_EQ(heldSave(*store), 2);
        EXPECT_EQ(RawDb(file).scalar("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(heldSave(*TypeParam::open(file)), saved ? 2 : 1);

        ASSERT_TRUE(store->save());
        EXPECT_EQ(heldSave(*TypeParam::open(file)), 2);
    }
}

// A store whose disk is full or whose folder is read-only when the game starts: the saved values are
// read all the same, the store says why it cannot save, the saves fail quietly (the reason is told
// once), and once the disk allows, the next try writes everything the session changed.
TYPED_TEST(FailingDisk, AStoreThatCannotBeWrittenAtStartReadsItsValuesAndSavesOnceItCan) {
    struct Case {
        const char* name;
        Fault fault;
        StoreProblem problem;
    };
    for (const Case c : {Case{"full disk", Fault::NoRoom, StoreProblem::DiskFull},
                         Case{"read-only folder", Fault::ReadOnlyFolder, StoreProblem::ReadOnly}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "store.db";
        FaultyVfs vfs(dir.path().string());
        {
            auto store = TypeParam::open(file);
            writeSave(*store, 3);
            ASSERT_TRUE(store->save());
        }
        vfs.arm(c.fault);
        log::clearMessages();
        auto store = TypeParam::open(file);
        EXPECT_EQ(heldSave(*store), 3);
        EXPECT_EQ(store->problem(), c.problem);
        EXPECT_FALSE(store->isBacked());
        EXPECT_NE(log::lastMessages(256).find(std::string(describe(c.problem))), std::string::npos);
        log::clearMessages();
        writeSave(*store, 4);
        for (int i = 0; i < 50; ++i) {
            store->setInt("tries", i);
            EXPECT_FALSE(store->save());
            store->retry();
        }
        EXPECT_EQ(store->problem(), c.problem);
        const std::string logged = log::lastMessages(256);
        EXPECT_EQ(logged.find(std::string(describe(c.problem))), std::string::npos) << "told once, at the start";
        EXPECT_EQ(logged.find("could not save"), std::string::npos) << logged;

        vfs.disarm();
        store->retry();
        EXPECT_EQ(store->problem(), StoreProblem::None);
        EXPECT_TRUE(store->isBacked());
        store.reset();
        auto reopened = TypeParam::open(file);
        EXPECT_EQ(heldSave(*reopened), 4);
        EXPECT_EQ(reopened->getInt("tries"), 49);
        EXPECT_EQ(RawDb(file).scalar("PRAGMA integrity_check"), "ok");
    }
}

// The disk fills in the middle of play: the store says so, tells it once however many saves fail,
// and saves everything once there is room again.
TYPED_TEST(FailingDisk, ADiskThatFillsInPlayIsToldOnceAndTheSavesCatchUp) {
    TempDir dir;
    const auto file = dir / "store.db";
    FaultyVfs vfs(dir.path().string());
    auto store = TypeParam::open(file);
    writeSave(*store, 1);
    ASSERT_TRUE(store->save());
    vfs.arm(Fault::NoRoom);
    log::clearMessages();
    for (int n = 2; n < 40; ++n) {
        writeSave(*store, n);
        EXPECT_FALSE(store->save());
    }
    EXPECT_EQ(store->problem(), StoreProblem::DiskFull);
    const std::string logged = log::lastMessages(256);
    std::size_t told = 0;
    for (auto at = logged.find("could not save"); at != std::string::npos; at = logged.find("could not save", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << logged;
    vfs.disarm();
    ASSERT_TRUE(store->save());
    EXPECT_EQ(store->problem(), StoreProblem::None);
    EXPECT_EQ(heldSave(*TypeParam::open(file)), 39);
}

// Many saves leave a small log beside the file: it is merged back and cut down as it goes, so a
// small volume does not fill up with it. (Left to SQLite's defaults, these saves grow it to 4 MB.)
TYPED_TEST(FailingDisk, TheWriteAheadLogStaysSmallOverManySaves) {
    TempDir dir;
    const auto file = dir / "store.db";
    auto store = TypeParam::open(file);
    std::uintmax_t largest = 0;
    for (int i = 0; i < 300; ++i) {
        for (int k = 0; k < 4; ++k) {
            store->setString("spin" + std::to_string((i * 4 + k) % 50), std::string(1000, static_cast<char>('a' + i % 26)));
        }
        ASSERT_TRUE(store->save());
        std::error_code ec;
        largest = std::max(largest, std::filesystem::file_size(withWal(file), ec));
    }
    EXPECT_LT(largest, 700u * 1024) << "the log grew to " << largest << " bytes";
    std::cout << "[ figures  ] largest write-ahead log over 300 saves: " << largest << " bytes\n";
}

// A read that fails while the store opens is the disk's trouble, not a damaged file: the player's
// file must be there, untouched, the next time the game starts.
TYPED_TEST(FailingDisk, AReadErrorAtOpeningNeverCostsTheSavedValues) {
    for (int after : {0, 1, 3}) {
        SCOPED_TRACE("reads before the failure: " + std::to_string(after));
        TempDir dir;
        const auto file = dir / "store.db";
        FaultyVfs vfs(dir.path().string());
        {
            auto store = TypeParam::open(file);
            writeSave(*store, 3);
            ASSERT_TRUE(store->save());
        }
        vfs.arm(Fault::ReadError, after);
        {
            auto store = TypeParam::open(file);
            EXPECT_GT(vfs.failures(), 0) << "the fault never came into play";
            vfs.disarm();
            store->setInt("level", 99);
            (void)store->save();
            const int held = store->getInt("level", -1);
            EXPECT_EQ(held, 99);
        }
        for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
            EXPECT_EQ(item.path().filename().string().find(".corrupt-"), std::string::npos)
                << "a readable file was put aside: " << item.path();
        }
        auto reopened = TypeParam::open(file);
        const int level = reopened->getInt("level", -1);
        // Either the session read its values and saved on top of them, or it was kept in memory.
        if (level == 3) {
            EXPECT_EQ(heldSave(*reopened), 3);
        } else {
            EXPECT_EQ(level, 99);
            EXPECT_EQ(reopened->getString("email"), "player3@example.com");
        }
    }
}

// A file cut short (a full disk when it was copied, a broken backup) opens as a working store; the
// values it still holds are the saved ones, never altered ones.
TEST(DamagedStoreFile, ATruncatedFileOpensAndHoldsNoAlteredValue) {
    struct Case {
        const char* name;
        double keep;  // the share of the file that is left
    };
    const Case cases[] = {
        {"emptied", 0.0}, {"header only", -100}, {"cut in half", 0.5}, {"last page missing", 0.99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "protected.db";
        {
            SqliteProtectedPreferences store(file, kSecret);
            writeSave(store, 4);
            ASSERT_TRUE(store.save());
        }
        ASSERT_FALSE(std::filesystem::exists(dir / "protected.db-wal"));
        const auto size = std::filesystem::file_size(file);
        const auto kept = c.keep < 0 ? static_cast<std::uintmax_t>(-c.keep)
                                     : static_cast<std::uintmax_t>(static_cast<double>(size) * c.keep);
        std::filesystem::resize_file(file, kept);

        log::clearMessages();
        SqliteProtectedPreferences store(file, kSecret);
        EXPECT_TRUE(store.isBacked());
        EXPECT_EQ(store.getInt("level", 4), 4);
        EXPECT_EQ(store.getString("email", "player4@example.com"), "player4@example.com");
        for (int i = 0; i < 40; ++i) {
            const std::string filler(200, 'e');
            EXPECT_EQ(store.getString("filler" + std::to_string(i), filler), filler);
        }
        if (kept > 0 && !store.hasKey("level")) {
            EXPECT_NE(log::lastMessages(256).find("store"), std::string::npos) << "lost values were not logged";
        }
        store.setInt("level", 5);
        ASSERT_TRUE(store.save());
        EXPECT_EQ(SqliteProtectedPreferences(file, kSecret).getInt("level"), 5);
    }
}

// The log beside the file holds the saves not yet merged into it. Garbage there, or a log cut in the
// middle of a save, costs at most the saves it held.
TEST(DamagedStoreFile, ADamagedJournalCostsAtMostTheSavesItHeld) {
    struct Case {
        const char* name;
        void (*damage)(const std::filesystem::path& wal);
    };
    const Case cases[] = {
        {"garbage journal", [](const std::filesystem::path& wal) { testing::writeFile(wal, std::string(9000, '\x5a')); }},
        {"journal cut mid-save",
         [](const std::filesystem::path& wal) {
             std::filesystem::resize_file(wal, std::filesystem::file_size(wal) - 700);
         }},
        {"journal bytes flipped",
         [](const std::filesystem::path& wal) {
             std::string bytes = testing::readFile(wal);
             for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) bytes[i] = static_cast<char>(~bytes[i]);
             testing::writeFile(wal, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TempDir crashed;
        const auto file = dir / "protected.db";
        {
            SqliteProtectedPreferences store(file, kSecret);
            writeSave(store, 1);
            ASSERT_TRUE(store.save());
            ASSERT_TRUE(RawDb(file).exec("PRAGMA wal_checkpoint(TRUNCATE)"));
            writeSave(store, 2);
            ASSERT_TRUE(store.save());
            // What a kill at this moment leaves: the file and its journal, not merged.
            for (const char* name : {"protected.db", "protected.db-wal"}) {
                std::filesystem::copy_file(dir / name, crashed / name);
            }
        }
        const auto copy = crashed / "protected.db";
        c.damage(crashed / "protected.db-wal");

        SqliteProtectedPreferences store(copy, kSecret);
        EXPECT_TRUE(store.isBacked());
        if (store.hasKey("level")) {
            const int held = heldSave(store);
            EXPECT_TRUE(held == 1 || held == 2) << held;
        }
        store.setInt("level", 7);
        ASSERT_TRUE(store.save());
        EXPECT_EQ(SqliteProtectedPreferences(copy, kSecret).getInt("level"), 7);
    }
}

// Every single byte of a sealed entry, changed on disk, is caught: the value, the key it is filed
// under and the seal itself. Changed in the entry alone, the entry reads as its last good copy;
// changed in the copy too, it reads as absent and is reported. The other entries stay.
TEST(DamagedStoreFile, EveryByteOfASealedEntryIsCovered) {
    TempDir dir;
    const auto file = dir / "protected.db";
    {
        SqliteProtectedPreferences store(file, kSecret);
        store.setLong("Coins", 1'234'567'890'123);
        store.setString("rdm_email", "player@example.com");
        store.setInt("stamp_count", 12);
        ASSERT_TRUE(store.save());
    }
    const std::string pristine = testing::readFile(file);

    struct Column {
        const char* key;
        const char* column;  // read and written back as a blob of bytes
        const char* cast;    // how the edited bytes go back into the column
    };
    const Column columns[] = {
        {"Coins", "seal", "?1"},
        {"rdm_email", "seal", "?1"},
        {"rdm_email", "value", "CAST(?1 AS TEXT)"},
        {"rdm_email", "key", "CAST(?1 AS TEXT)"},
        {"Coins", "key", "CAST(?1 AS TEXT)"},
    };
    const auto othersStay = [](const SqliteProtectedPreferences& store, const std::string& edited) {
        EXPECT_EQ(store.getInt("stamp_count"), 12);
        if (edited != "Coins") {
            EXPECT_EQ(store.getLong("Coins"), 1'234'567'890'123);
        }
        if (edited != "rdm_email") {
            EXPECT_EQ(store.getString("rdm_email"), "player@example.com");
        }
    };
    int edits = 0;
    for (const auto& col : columns) {
        const std::string original = [&] {
            RawDb db(file);
            return db.scalar(std::string("SELECT hex(") + col.column + ") FROM entries WHERE key = '" + col.key + "'");
        }();
        ASSERT_FALSE(original.empty()) << col.key << "." << col.column;
        for (std::size_t byte = 0; byte * 2 < original.size(); ++byte) {
            std::string edited = original;
            const int value = std::stoi(original.substr(byte * 2, 2), nullptr, 16) ^ 0xFF;
            static const char* kHex = "0123456789ABCDEF";
            edited[byte * 2] = kHex[value >> 4];
            edited[byte * 2 + 1] = kHex[value & 15];
            const std::string bytes = std::string(col.cast) == "?1" ? "X'" + edited + "'" : "CAST(X'" + edited + "' AS TEXT)";
            for (const bool bothCopies : {false, true}) {
                SCOPED_TRACE(std::string(col.key) + "." + col.column + " byte " + std::to_string(byte) +
                             (bothCopies ? " in both copies" : " in the entry"));
                testing::writeFile(file, pristine);
                for (const char* table : {"entries", "last_good"}) {
                    if (std::string(table) == "last_good" && !bothCopies) continue;
                    ASSERT_TRUE(RawDb(file).exec(std::string("UPDATE ") + table + " SET " + col.column + " = " + bytes +
                                                 " WHERE key = '" + col.key + "'"));
                }
                ++edits;
                SqliteProtectedPreferences store(file, kSecret);
                if (bothCopies) {
                    EXPECT_FALSE(store.hasKey(col.key));
                    // A key renamed in both copies leaves nothing under its own name to report.
                    if (std::string(col.column) != "key") {
                        EXPECT_TRUE(store.failedSeal(col.key));
                    }
                } else if (std::string(col.key) == "Coins") {
                    EXPECT_EQ(store.getLong("Coins"), 1'234'567'890'123);
                } else {
                    EXPECT_EQ(store.getString("rdm_email"), "player@example.com");
                }
                othersStay(store, col.key);
            }
        }
    }
    // The integer value itself: every byte of its 64 bits.
    for (int byte = 0; byte < 8; ++byte) {
        const std::int64_t edited = 1'234'567'890'123LL ^ (std::int64_t{0xFF} << (8 * byte));
        for (const bool bothCopies : {false, true}) {
            SCOPED_TRACE("Coins value byte " + std::to_string(byte) + (bothCopies ? " in both copies" : ""));
            testing::writeFile(file, pristine);
            for (const char* table : {"entries", "last_good"}) {
                if (std::string(table) == "last_good" && !bothCopies) continue;
                ASSERT_TRUE(RawDb(file).exec(std::string("UPDATE ") + table + " SET value = " + std::to_string(edited) +
                                             " WHERE key = 'Coins'"));
            }
            ++edits;
            SqliteProtectedPreferences store(file, kSecret);
            EXPECT_EQ(store.getLong("Coins", -1), bothCopies ? -1 : 1'234'567'890'123);
            EXPECT_EQ(store.failedSeal("Coins"), bothCopies);
            othersStay(store, "Coins");
        }
    }
    EXPECT_GT(edits, 200);
}

// An older copy of the store put back (a restored backup) is a consistent earlier state: every value
// is the one that save wrote, none is mixed with the later saves, and play goes on from it.
TEST(DamagedStoreFile, AnOlderFilePutBackReadsAsThatWholeSave) {
    TempDir dir;
    TempDir older;
    const auto file = dir / "protected.db";
    {
        SqliteProtectedPreferences store(file, kSecret);
        writeSave(store, 1);
        ASSERT_TRUE(store.save());
    }
    std::filesystem::copy_file(file, older / "protected.db");
    {
        SqliteProtectedPreferences store(file, kSecret);
        writeSave(store, 2);
        ASSERT_TRUE(store.save());
        // The newer journal stays beside the file when the older file is put back under it.
        std::filesystem::copy_file(dir / "protected.db-wal", older / "protected.db-wal-newer");
    }

    struct Case {
        const char* name;
        bool withNewerJournal;
    };
    for (const Case c : {Case{"file alone", false}, Case{"under the newer journal", true}}) {
        SCOPED_TRACE(c.name);
        TempDir run;
        std::filesystem::copy_file(older / "protected.db", run / "protected.db");
        if (c.withNewerJournal) std::filesystem::copy_file(older / "protected.db-wal-newer", run / "protected.db-wal");
        SqliteProtectedPreferences store(run / "protected.db", kSecret);
        ASSERT_TRUE(store.isBacked());
        if (store.hasKey("level")) {
            const int held = heldSave(store);
            EXPECT_TRUE(held == 1 || held == 2) << held;
        }
        writeSave(store, 3);
        ASSERT_TRUE(store.save());
        EXPECT_EQ(heldSave(SqliteProtectedPreferences(run / "protected.db", kSecret)), 3);
        EXPECT_EQ(RawDb(run / "protected.db").scalar("PRAGMA integrity_check"), "ok");
    }
}

}  // namespace
}  // namespace slots
