#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/store/entry_map.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace slots {

// One store's SQLite database: a table of entries keyed by (key, type), each with an optional seal.
// Opening never stops the game: a file that is not a database or fails its check is renamed aside
// with a timestamp and a fresh one is made; a file that cannot be opened at all leaves the store
// in memory only, and every save reports failure.
class SqliteEntryFile {
public:
    enum class Durability {
        Normal,  // a power cut may lose the last saves, never tear one
        Full,    // every save is on disk when save() returns
    };

    struct Row {
        Entry entry;
        std::vector<std::uint8_t> seal;  // empty when the row has none
    };

    // Returns the seal to store beside an entry; nullopt fails the save.
    using Sealer = std::function<std::optional<std::vector<std::uint8_t>>(const Entry&)>;

    SqliteEntryFile(std::filesystem::path file, Durability durability);
    ~SqliteEntryFile();
    SqliteEntryFile(const SqliteEntryFile&) = delete;
    SqliteEntryFile& operator=(const SqliteEntryFile&) = delete;

    [[nodiscard]] bool isOpen() const { return db_ != nullptr; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    // Every well-formed row; rows whose type or value do not fit are logged and left out.
    [[nodiscard]] std::vector<Row> readAll();

    // Writes the changes in one transaction: all of them or, on failure, none.
    [[nodiscard]] bool write(const PendingChanges& changes, const Sealer& sealer);

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    enum class OpenResult { Open, Corrupt, Failed };

    OpenResult open();
    void close();
    void moveAside();
    [[nodiscard]] bool exec(const char* sql);
    [[nodiscard]] bool prepare(const char* sql, Statement& out);
    [[nodiscard]] bool writeAll(const PendingChanges& changes, const Sealer& sealer);

    std::filesystem::path file_;
    Durability durability_;
    sqlite3* db_ = nullptr;
    Statement upsert_;
    Statement remove_;
    Statement wipe_;
};

}  // namespace slots
