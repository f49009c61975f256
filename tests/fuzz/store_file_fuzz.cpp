/*
 * Plants the same fuzz input in two database files, then runs a plain and a sealed store over them
 * in one session of reads, a write and a save. The scratch folder is emptied for each non-empty
 * input, so no rows carry over. If the sealed store reports a sound, backed session, a second
 * instance must find the written value, or the run aborts.
 */
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/log.hpp"
#include "platform/store/sqlite_preferences.hpp"
#include "platform/store/sqlite_protected_preferences.hpp"

namespace {

const slots::SealKey kSecret{0x5e, 0xa1, 0x0f};

// The folder is chosen once per process, and the process id in its name keeps fuzzers running side
// by side out of each other's files.
std::filesystem::path scratch() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto d = base / ("slots-store-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Rows as a player's database editor could leave them: "key|type|kind|value|seal" lines, where kind
// i, r, t or b stores the value as an integer, a real, a text or a blob.
void writeRows(const std::filesystem::path& file, std::string_view rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return;
    for (const char* table : {"entries", "last_good"}) {
        // The value column has no declared type, so SQLite keeps the storage class that was bound:
        // a text "5" stays text and is not turned into an integer.
        const std::string create = std::string("CREATE TABLE ") + table +
                                   "(key TEXT NOT NULL, type INTEGER NOT NULL, value NOT NULL, seal BLOB, "
                                   "PRIMARY KEY(key, type)) WITHOUT ROWID";
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* insert = nullptr;
    // The primary key is key and type together, so one key may hold a row per type; for the same
    // pair the later line wins.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries VALUES(?1, ?2, ?3, ?4)", -1, &insert, nullptr);
    while (!rows.empty()) {
        const auto end = rows.find('\n');
        std::string_view line = rows.substr(0, end);
        rows = end == std::string_view::npos ? std::string_view() : rows.substr(end + 1);
        std::string_view parts[5];
        // "Coins|1|i|5" gives "Coins", "1", "i", "5" and an empty view with no data pointer, which
        // is bound as a NULL seal. With a bar at the end the seal is a zero-length blob instead.
        for (auto& part : parts) {
            const auto bar = line.find('|');
            part = line.substr(0, bar);
            line = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
        }
        sqlite3_bind_text(insert, 1, parts[0].data(), static_cast<int>(parts[0].size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, std::atoll(std::string(parts[1]).c_str()));
        const std::string value(parts[3]);
        // A missing kind counts as text. A real written as "nan" reaches SQLite as NULL, so the
        // NOT NULL column refuses that row and the loop goes on.
        switch (parts[2].empty() ? 't' : parts[2][0]) {
            case 'i': sqlite3_bind_int64(insert, 3, std::atoll(value.c_str())); break;
            case 'r': sqlite3_bind_double(insert, 3, std::atof(value.c_str())); break;
            case 'b': sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
            default: sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
        }
        sqlite3_bind_blob(insert, 4, parts[4].data(), static_cast<int>(parts[4].size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // The statement must be reset before the next line's values can be bound.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "INSERT OR REPLACE INTO last_good SELECT * FROM entries WHERE rowid % 2 = 0", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

}  // namespace

// The store files are the player's to edit, damage or swap. The first byte chooses: the rest is the
// whole file ('F'), or rows written into an otherwise sound file. Either way both stores open, read
// every value they accept, and save over it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::filesystem::path dir = scratch();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const char* name : {"prefs.db", "protected.db"}) {
        const auto file = dir / name;
        if (data[0] == 'F') {
            std::ofstream(file, std::ios::binary) << rest;
        } else {
            writeRows(file, rest);
        }
    }
    // Set inside the block but read after it, once both stores are destroyed and the file can be
    // opened afresh.
    bool saved = false;
    {
        slots::SqlitePreferences plain(dir / "prefs.db");
        slots::SqliteProtectedPreferences sealed(dir / "protected.db", kSecret);
        for (slots::Preferences* store : {static_cast<slots::Preferences*>(&plain), static_cast<slots::Preferences*>(&sealed)}) {
            (void)store->getInt("Coins", 0);
            (void)store->getString("Coins");
            (void)store->getFloat("Coins");
            store->setInt("after", 1);
            (void)store->save();
        }
        (void)sealed.getLong("Coins");
        (void)sealed.failedSeal("Coins");
        saved = sealed.problem() == slots::StoreProblem::None && sealed.isBacked();
    }
    // The same key has to be used here, since the seals were made with it.
    if (saved) {
        // What the session saved reads back at the next start.
        slots::SqliteProtectedPreferences again(dir / "protected.db", kSecret);
        if (again.getInt("after", 0) != 1) std::abort();
    }
    slots::log::clearMessages();
    return 0;
}
