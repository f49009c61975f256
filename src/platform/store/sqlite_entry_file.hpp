#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/entry_map.hpp"
#include "platform/store/preferences.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace slots {

// One store's SQLite database: a table of entries keyed by (key, type), each with an optional seal,
// and for sealed stores a second table with a copy of every entry as it was last saved.
//
// Opening never stops the game. A file that is not a database, fails its check or was emptied is
// renamed aside with a timestamp and a fresh one is made. A file that can be read but not written
// (a read-only folder, a full disk) is opened for reading: its values are there, saves report
// failure and why, and every later save tries again to open it for writing, so play goes on by
// itself once the disk allows. A file that cannot be read at all leaves the store in memory only.
class SqliteEntryFile {
public:
    enum class Durability {
        Normal,  // a power cut may lose the last saves, never tear one
        Full,    // every save is on disk when save() returns
    };
    enum class Copies {
        One,
        WithLastGood,  // every write also goes to the copy table, in the same transaction
    };
    enum class Access { None, ReadOnly, ReadWrite };

    struct Row {
        Entry entry;
        std::vector<std::uint8_t> seal;  // empty when the row has none
    };

    // Returns the seal to store beside an entry; nullopt fails the save.
    using Sealer = std::function<std::optional<std::vector<std::uint8_t>>(const Entry&)>;

    SqliteEntryFile(std::filesystem::path file, Durability durability, Copies copies = Copies::One);
    ~SqliteEntryFile();
    SqliteEntryFile(const SqliteEntryFile&) = delete;
    SqliteEntryFile& operator=(const SqliteEntryFile&) = delete;

    [[nodiscard]] bool isOpen() const { return access_ == Access::ReadWrite; }
    [[nodiscard]] Access access() const { return access_; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    // None while saves reach the disk.
    [[nodiscard]] StoreProblem problem() const { return problem_; }
    // False for a file of an earlier version, which had no copies yet (or a new file).
    [[nodiscard]] bool hadLastGood() const { return hadLastGood_; }

    // Every well-formed row of the entries, or of their copies; rows whose type or value do not fit
    // are logged and left out.
    [[nodiscard]] std::vector<Row> readAll();
    [[nodiscard]] std::vector<Row> readLastGood();

    // Writes the changes in one transaction: all of them or, on failure, none. A file open only for
    // reading is first tried for writing again (at most once a second).
    [[nodiscard]] bool write(const PendingChanges& changes, const Sealer& sealer);
    // Tries to open a file that could only be read for writing; true when it now can be written.
    // Saves try at most once a second; `now` tries at once.
    bool reopen(bool now = false);

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    enum class OpenResult { Open, Corrupt, Failed };

    OpenResult open();
    OpenResult openForReading();
    void close();
    void moveAside(const char* why);
    [[nodiscard]] bool emptied() const;
    void note(const std::string& what) const;
    [[nodiscard]] bool exec(const char* sql);
    [[nodiscard]] bool prepare(const char* sql, Statement& out);
    [[nodiscard]] bool writeAll(const PendingChanges& changes, const Sealer& sealer);
    [[nodiscard]] std::vector<Row> readTable(const char* select);
    [[nodiscard]] bool probeLastGood();
    void failed(StoreProblem problem);

    std::filesystem::path file_;
    Durability durability_;
    Copies copies_;
    sqlite3* db_ = nullptr;
    Access access_ = Access::None;
    StoreProblem problem_ = StoreProblem::None;
    bool hadLastGood_ = false;
    // Whether the file may be opened for writing later: it was read at the start, or there was no
    // file to read. A file that could not be read is never written over with this session's values.
    bool mayReopen_ = false;
    bool readAtStart_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastReopen_;
    Statement upsert_;
    Statement remove_;
    Statement wipe_;
    Statement copyUpsert_;
    Statement copyRemove_;
    Statement copyWipe_;
};

}  // namespace slots
