#include "platform/store/sqlite_entry_file.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <bit>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/store/data_sync.hpp"

namespace slots {

namespace {

// Another copy of the game holding the write lock is the only wait worth having; a short one keeps
// a stuck save from freezing the frame.
constexpr int kBusyTimeoutMs = 250;

// The names SQLite forms by appending to the database's own name: the write-ahead log, its
// shared-memory index and the rollback journal.
constexpr std::array<const char*, 3> kCompanions{"-wal", "-shm", "-journal"};

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return {file.string() + suffix};
}

// The database and its journals hold the player's state: owner-only. SQLite gives the journals the
// database file's mode, so creating the database 0600 covers them too.
void makeOwnerOnly(const std::filesystem::path& file) {
    // An empty file counts as a new, empty database, so creating it here does not disturb SQLite.
    // This has to happen before SQLite opens the file: on POSIX, closing any descriptor of a file
    // drops the locks the process holds on it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        (void)::fchmod(fd, 0600);
        ::close(fd);
    }
    for (const char* companion : kCompanions) {
        const auto path = withSuffix(file, companion);
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) (void)::chmod(path.c_str(), 0600);
    }
}

// UTC without colons or spaces, so the text fits in a file name and names sort by time.
std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return text.data();
}

// With extended result codes on, the low byte holds the primary code and the higher bits the
// detail. For example, 267 (SQLITE_CORRUPT_VTAB) & 0xFF gives 11, SQLITE_CORRUPT.
bool isCorruption(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// What the disk says about the file's folder: full, read-only, or neither.
StoreProblem problemOfFolder(const std::filesystem::path& file) {
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    struct statvfs space {};
    if (::statvfs(dir.c_str(), &space) == 0 && space.f_bavail == 0) return StoreProblem::DiskFull;
    if (::access(dir.c_str(), W_OK) != 0 || (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0))
        return StoreProblem::ReadOnly;
    return StoreProblem::CannotWrite;
}

// What kept a file from being opened or written, from SQLite's code and the system's error, and
// when those do not tell (the log's index could not be made), from the folder itself.
StoreProblem problemOf(sqlite3* db, int code, const std::filesystem::path& file) {
    const int err = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (err == ENOSPC || err == EDQUOT) return StoreProblem::DiskFull;
    if (err == EROFS || err == EACCES || err == EPERM) return StoreProblem::ReadOnly;
    switch (code & 0xFF) {
        case SQLITE_FULL:
            return StoreProblem::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return StoreProblem::ReadOnly;
        default:
            return problemOfFolder(file);
    }
}

// The write-ahead log is merged into the file once it holds this many pages, and cut back to this
// size afterwards: a small volume is not filled by a log that only grows.
constexpr int kCheckpointPages = 64;
constexpr const char* kJournalLimit = "PRAGMA journal_size_limit=65536";

// How often a file that could only be read is tried for writing again.
constexpr auto kReopenInterval = std::chrono::seconds(1);

constexpr const char* kCreateEntries =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT NOT NULL, type INTEGER NOT NULL, value NOT NULL, "
    "seal BLOB, PRIMARY KEY(key, type)) WITHOUT ROWID";
constexpr const char* kCreateLastGood =
    "CREATE TABLE IF NOT EXISTS last_good(key TEXT NOT NULL, type INTEGER NOT NULL, value NOT NULL, "
    "seal BLOB, PRIMARY KEY(key, type)) WITHOUT ROWID";

// NaN cannot be stored as a REAL (SQLite turns it into NULL), so a float is kept as its bit pattern.
std::int64_t floatBits(float value) {
    // Going through the unsigned type keeps the stored number between 0 and 4294967295, the range
    // readValue accepts. 1.0f is stored as 1065353216 and -1.0f as 3212836864, not as a negative
    // number.
    return static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(value));
}

// Turns a column into a value of the given type, or nullopt when it does not fit. The storage
// class is tested first because SQLite's column readers convert silently: the text "12" would
// otherwise come back as the integer 12.
std::optional<Value> readValue(sqlite3_stmt* row, int column, ValueType type) {
    const int stored = sqlite3_column_type(row, column);
    switch (type) {
        case ValueType::Int: {
            if (stored != SQLITE_INTEGER) return std::nullopt;
            const std::int64_t v = sqlite3_column_int64(row, column);
            // A cast would wrap a number too large for int, so 3000000000 stored as an Int is
            // refused instead.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return std::nullopt;
            return Value{v};
        }
        case ValueType::Long:
            if (stored != SQLITE_INTEGER) return std::nullopt;
            return Value{static_cast<std::int64_t>(sqlite3_column_int64(row, column))};
        case ValueType::Bool: {
            if (stored != SQLITE_INTEGER) return std::nullopt;
            const std::int64_t v = sqlite3_column_int64(row, column);
            if (v != 0 && v != 1) return std::nullopt;
            return Value{v};
        }
        case ValueType::Float: {
            if (stored != SQLITE_INTEGER) return std::nullopt;
            const std::int64_t bits = sqlite3_column_int64(row, column);
            if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
            return Value{std::bit_cast<float>(static_cast<std::uint32_t>(bits))};
        }
        case ValueType::String: {
            if (stored != SQLITE_TEXT) return std::nullopt;
            // The text is fetched before its size, since the fetch may convert the column and
            // change the byte count. Using that count keeps zero bytes inside the string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            const int size = sqlite3_column_bytes(row, column);
            return Value{std::string(text ? text : "", static_cast<std::size_t>(size))};
        }
    }
    return std::nullopt;
}

// The range is tested on the full 64-bit number before the cast, so a large number cannot be cut
// down to a valid type.
std::optional<ValueType> toType(std::int64_t stored) {
    if (stored < 1 || stored > static_cast<std::int64_t>(kValueTypeCount)) return std::nullopt;
    return static_cast<ValueType>(stored);
}

// The value must hold the alternative its type calls for, or std::get throws: float for Float,
// string for String, and a 64-bit integer for Int, Long and Bool alike. SQLITE_TRANSIENT makes
// SQLite copy the text, so the entry need not outlive the call.
int bindValue(sqlite3_stmt* statement, int index, ValueType type, const Value& value) {
    switch (type) {
        case ValueType::Float:
            return sqlite3_bind_int64(statement, index, floatBits(std::get<float>(value)));
        case ValueType::String: {
            const auto& text = std::get<std::string>(value);
            return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        }
        case ValueType::Int:
        case ValueType::Long:
        case ValueType::Bool:
            return sqlite3_bind_int64(statement, index, std::get<std::int64_t>(value));
    }
    return SQLITE_MISUSE;
}

}  // namespace

void SqliteEntryFile::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteEntryFile::SqliteEntryFile(std::filesystem::path file, Durability durability, Copies copies)
    : file_(std::move(file)), durability_(durability), copies_(copies) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(file_, ec);
    if (existed && emptied()) moveAside("was emptied");
    OpenResult result = open();
    if (result == OpenResult::Corrupt) {
        moveAside("was unreadable");
        result = open();
    }
    if (result == OpenResult::Open) {
        access_ = Access::ReadWrite;
        readAtStart_ = true;
        mayReopen_ = true;
        return;
    }
    const StoreProblem why = problem_ == StoreProblem::None ? StoreProblem::CannotWrite : problem_;
    close();
    if (std::filesystem::is_regular_file(file_, ec) && openForReading() == OpenResult::Open) {
        access_ = Access::ReadOnly;
        readAtStart_ = true;
        mayReopen_ = true;
        problem_ = why;
        log::error("store " + file_.string() + " cannot be written (" + std::string(describe(why)) +
                   "); its saved values are read, and changes wait until it can be");
        return;
    }
    close();
    problem_ = why;
    // With no file there was nothing to lose, so the session's values may be written once the
    // disk allows; a file that could not be read is left alone.
    mayReopen_ = !std::filesystem::exists(file_, ec) ||
                 (std::filesystem::is_regular_file(file_, ec) && std::filesystem::file_size(file_, ec) == 0);
    log::error("store " + file_.string() + " cannot be opened (" + std::string(describe(why)) +
               "); this session's changes " + (mayReopen_ ? "wait until it can be" : "will not be kept"));
}

SqliteEntryFile::~SqliteEntryFile() {
    close();
}

void SqliteEntryFile::close() {
    upsert_.reset();
    remove_.reset();
    wipe_.reset();
    copyUpsert_.reset();
    copyRemove_.reset();
    copyWipe_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Told once when saving starts to fail, and again only when the reason changes: a full disk must
// not fill the log with the same line at every spin.
void SqliteEntryFile::failed(StoreProblem problem) {
    if (problem != problem_) {
        log::error("could not save " + file_.string() + " (" + std::string(describe(problem)) +
                   "); changes kept in memory until it can be saved");
    } else {
        log::debug("store " + file_.string() + ": still not saved");
    }
    problem_ = problem;
}

bool SqliteEntryFile::probeLastGood() {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'last_good'",
                                      -1, &raw, nullptr);
    Statement probe(raw);
    return rc == SQLITE_OK && sqlite3_step(probe.get()) == SQLITE_ROW;
}

// SQLite's own words for a failure, once: while saves keep failing for a known reason they go to
// the debug level only.
void SqliteEntryFile::note(const std::string& what) const {
    const std::string line = "store " + file_.string() + ": " + what;
    if (problem_ == StoreProblem::None) {
        log::warn(line);
    } else {
        log::debug(line);
    }
}

bool SqliteEntryFile::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) note(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

bool SqliteEntryFile::prepare(const char* sql, Statement& out) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    out.reset(statement);
    if (rc != SQLITE_OK) note(sqlite3_errmsg(db_));
    return rc == SQLITE_OK;
}

// A zero-byte file with no journal to replay holds nothing the game wrote: the store was emptied.
bool SqliteEntryFile::emptied() const {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec) || std::filesystem::file_size(file_, ec) != 0 || ec)
        return false;
    const auto wal = withSuffix(file_, "-wal");
    return !std::filesystem::exists(wal, ec) || std::filesystem::file_size(wal, ec) == 0;
}

SqliteEntryFile::OpenResult SqliteEntryFile::open() {
    std::error_code ec;
    if (std::filesystem::exists(file_, ec) && !std::filesystem::is_regular_file(file_, ec)) {
        log::error("store " + file_.string() + " is not a file");
        problem_ = StoreProblem::CannotWrite;
        return OpenResult::Failed;
    }
    makeOwnerOnly(file_);
    const int opened = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        note(db_ ? sqlite3_errmsg(db_) : "out of memory");
        problem_ = problemOf(db_, opened, file_);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // quick_check reads every page, so it is also where a file that is not a database shows itself.
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &raw, nullptr);
    Statement check(raw);
    std::string verdict;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (verdict.empty() && text) verdict = text;
        }
    }
    check.reset();
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        // A full disk or a read-only folder fails here too (the log's index cannot be made): that is
        // no damage, and the file is then read without it.
        note(sqlite3_errmsg(db_));
        problem_ = problemOf(db_, rc, file_);
        return isCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    if (verdict != "ok") {
        log::error("store " + file_.string() + " failed its check: " + verdict);
        return OpenResult::Corrupt;
    }

    const auto failedWith = [this] {
        problem_ = problemOf(db_, sqlite3_extended_errcode(db_), file_);
        return isCorruption(sqlite3_errcode(db_)) ? OpenResult::Corrupt : OpenResult::Failed;
    };
    // A file the system opened for reading only (a read-only folder whose log index is still there)
    // is read as such, not found out at the first save.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        note("opened for reading only");
        problem_ = problemOfFolder(file_) == StoreProblem::DiskFull ? StoreProblem::DiskFull : StoreProblem::ReadOnly;
        return OpenResult::Failed;
    }
    if (!exec(durability_ == Durability::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL")) {
        return failedWith();
    }
    hadLastGood_ = probeLastGood();
    if (!exec(kCreateEntries)) return failedWith();
    if (copies_ == Copies::WithLastGood && !exec(kCreateLastGood)) return failedWith();
    // A table of another shape (an older or foreign file) fails here, and is treated as unreadable.
    if (!prepare("INSERT INTO entries(key, type, value, seal) VALUES(?1, ?2, ?3, ?4) "
                 "ON CONFLICT(key, type) DO UPDATE SET value = excluded.value, seal = excluded.seal",
                 upsert_) ||
        !prepare("DELETE FROM entries WHERE key = ?1 AND type = ?2", remove_) ||
        !prepare("DELETE FROM entries", wipe_)) {
        return OpenResult::Corrupt;
    }
    if (copies_ == Copies::WithLastGood &&
        (!prepare("INSERT INTO last_good(key, type, value, seal) VALUES(?1, ?2, ?3, ?4) "
                  "ON CONFLICT(key, type) DO UPDATE SET value = excluded.value, seal = excluded.seal",
                  copyUpsert_) ||
         !prepare("DELETE FROM last_good WHERE key = ?1 AND type = ?2", copyRemove_) ||
         !prepare("DELETE FROM last_good", copyWipe_))) {
        return OpenResult::Corrupt;
    }
    // Only now that the file is known to be ours: the switch rewrites its header.
    {
        raw = nullptr;
        const int prepared = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &raw, nullptr);
        Statement mode(raw);
        if (prepared == SQLITE_OK && sqlite3_step(mode.get()) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
            if (!text || std::strcmp(text, "wal") != 0) {
                log::warn("store " + file_.string() + " keeps a rollback journal: " + (text ? text : "?"));
            }
        }
    }
    (void)sqlite3_wal_autocheckpoint(db_, kCheckpointPages);
    (void)exec(kJournalLimit);
    problem_ = StoreProblem::None;
    return OpenResult::Open;
}

// Reading only: first as SQLite reads any file it may not write (which still replays a journal left
// by a killed session when its index is there), then as a file that nothing changes, which needs
// neither the journal's index nor room on the disk.
SqliteEntryFile::OpenResult SqliteEntryFile::openForReading() {
    const auto tryOpen = [this](const std::string& name, int flags) {
        close();
        if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) return false;
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_stmt* raw = nullptr;
        bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &raw, nullptr) == SQLITE_OK &&
                  sqlite3_step(raw) == SQLITE_ROW &&
                  std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)), "ok") == 0;
        sqlite3_finalize(raw);
        raw = nullptr;
        ok = ok && sqlite3_prepare_v2(db_, "SELECT 1 FROM entries LIMIT 1", -1, &raw, nullptr) == SQLITE_OK;
        sqlite3_finalize(raw);
        return ok;
    };
    if (tryOpen(file_.string(), SQLITE_OPEN_READONLY)) {
        hadLastGood_ = probeLastGood();
        return OpenResult::Open;
    }
    char* uri = sqlite3_mprintf("file:%s?immutable=1", file_.c_str());
    const bool immutable = uri != nullptr && tryOpen(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    sqlite3_free(uri);
    if (!immutable) return OpenResult::Failed;
    if (std::error_code ec; std::filesystem::file_size(withSuffix(file_, "-wal"), ec) > 0 && !ec) {
        note("the saves in its journal cannot be read until it can be written");
    }
    hadLastGood_ = probeLastGood();
    return OpenResult::Open;
}

bool SqliteEntryFile::reopen(bool now) {
    if (access_ == Access::ReadWrite) return true;
    if (!mayReopen_) return false;
    const auto at = std::chrono::steady_clock::now();
    if (!now && lastReopen_ && at - *lastReopen_ < kReopenInterval) return false;
    lastReopen_ = at;
    std::error_code ec;
    if (!readAtStart_ && std::filesystem::exists(file_, ec) &&
        (!std::filesystem::is_regular_file(file_, ec) || std::filesystem::file_size(file_, ec) > 0)) {
        // Another copy of the game made the file meanwhile: this session's values stay out of it.
        mayReopen_ = false;
        log::error("store " + file_.string() + " was made by someone else; this session's changes will not be kept");
        return false;
    }
    const Access before = access_;
    close();
    const OpenResult result = open();
    if (result == OpenResult::Open) {
        access_ = Access::ReadWrite;
        log::info("store " + file_.string() + " can be written again");
        return true;
    }
    const StoreProblem why = problem_;
    close();
    access_ = before == Access::ReadOnly && openForReading() == OpenResult::Open ? Access::ReadOnly : Access::None;
    if (access_ == Access::None) close();
    problem_ = why == StoreProblem::None ? StoreProblem::CannotWrite : why;
    return false;
}

void SqliteEntryFile::moveAside(const char* why) {
    close();
    const std::string base = file_.string() + ".corrupt-" + timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        log::error("store " + file_.string() + " could not be moved aside: " + ec.message());
        std::filesystem::remove(file_, ec);
    } else {
        log::error("store " + file_.string() + " " + why + "; kept as " + target + ", starting fresh");
    }
    // A journal left beside a new, empty file would be replayed into it.
    for (const char* companion : kCompanions) {
        const auto path = withSuffix(file_, companion);
        if (!std::filesystem::exists(path, ec)) continue;
        std::filesystem::rename(path, target + companion, ec);
        if (ec) std::filesystem::remove(path, ec);
    }
}

std::vector<SqliteEntryFile::Row> SqliteEntryFile::readAll() {
    return readTable("SELECT key, type, value, seal FROM entries");
}

std::vector<SqliteEntryFile::Row> SqliteEntryFile::readLastGood() {
    if (copies_ != Copies::WithLastGood || !hadLastGood_) return {};
    return readTable("SELECT key, type, value, seal FROM last_good");
}

std::vector<SqliteEntryFile::Row> SqliteEntryFile::readTable(const char* sql) {
    std::vector<Row> rows;
    if (!db_) return rows;
    Statement select;
    if (!prepare(sql, select)) return rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const auto type = toType(sqlite3_column_int64(row, 1));
        std::optional<Value> value = type ? readValue(row, 2, *type) : std::nullopt;
        if (!value) {
            log::warn("store " + file_.string() + ": entry '" + key + "' is malformed; reading it as absent");
            continue;
        }
        Row out{Entry{std::move(key), *type, std::move(*value)}, {}};
        if (const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(row, 3))) {
            out.seal.assign(blob, blob + sqlite3_column_bytes(row, 3));
        }
        rows.push_back(std::move(out));
    }
    if (rc != SQLITE_DONE) log::error("store " + file_.string() + ": " + sqlite3_errmsg(db_));
    return rows;
}

bool SqliteEntryFile::write(const PendingChanges& changes, const Sealer& sealer) {
    if (access_ != Access::ReadWrite && !reopen()) {
        log::debug("store " + file_.string() + " is not writable; changes kept in memory");
        return false;
    }
    if (!exec("BEGIN IMMEDIATE")) {
        failed(problemOf(db_, sqlite3_extended_errcode(db_), file_));
        return false;
    }
    if (writeAll(changes, sealer) && exec("COMMIT")) {
        if (problem_ != StoreProblem::None) log::info("store " + file_.string() + " is saved again");
        problem_ = StoreProblem::None;
        dataDirChanged();
        return true;
    }
    const StoreProblem why = problemOf(db_, sqlite3_extended_errcode(db_), file_);
    // A failed COMMIT may leave the transaction open (a busy or full disk); roll it back so the
    // file stays at the last save.
    if (!sqlite3_get_autocommit(db_)) (void)exec("ROLLBACK");
    failed(why);
    return false;
}

bool SqliteEntryFile::writeAll(const PendingChanges& changes, const Sealer& sealer) {
    const auto run = [this](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE) note(sqlite3_errmsg(db_));
        return rc == SQLITE_DONE;
    };
    const bool copies = copies_ == Copies::WithLastGood;
    if (changes.wipe && (!run(wipe_.get()) || (copies && !run(copyWipe_.get())))) return false;
    for (const auto& [key, type] : changes.removed) {
        for (sqlite3_stmt* statement : {remove_.get(), copies ? copyRemove_.get() : nullptr}) {
            if (statement == nullptr) continue;
            sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            sqlite3_bind_int(statement, 2, static_cast<int>(type));
            if (!run(statement)) return false;
        }
    }
    for (const Entry& entry : changes.written) {
        std::optional<std::vector<std::uint8_t>> seal;
        if (sealer) {
            seal = sealer(entry);
            if (!seal) {
                log::error("store " + file_.string() + ": entry '" + entry.key + "' could not be sealed");
                return false;
            }
        }
        for (sqlite3_stmt* statement : {upsert_.get(), copies ? copyUpsert_.get() : nullptr}) {
            if (statement == nullptr) continue;
            sqlite3_bind_text64(statement, 1, entry.key.data(), entry.key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            sqlite3_bind_int(statement, 2, static_cast<int>(entry.type));
            if (bindValue(statement, 3, entry.type, entry.value) != SQLITE_OK) {
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
                return false;
            }
            if (seal) sqlite3_bind_blob64(statement, 4, seal->data(), seal->size(), SQLITE_TRANSIENT);
            if (!run(statement)) return false;
        }
    }
    return true;
}

}  // namespace slots
