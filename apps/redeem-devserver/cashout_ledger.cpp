/*
 * Stores cash-out records in an SQLite table and finds them again by request id. Opening a file
 * creates or upgrades the table first, so the later statements can rely on all its columns. The
 * three query methods share one connection and take the same mutex, so their statements run one at
 * a time. A unique index on the request id stops a repeated request from being stored twice, and
 * the lookup returns the stored one instead.
 */
#include "cashout_ledger.hpp"

#include <sqlite3.h>

namespace slots::devserver {

namespace {
// An existing table is left as it is, even without the request_id column, which is why open()
// checks for that column afterwards.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS cashouts (
    review_id   TEXT PRIMARY KEY,
    created_at  INTEGER NOT NULL,
    game_id     TEXT NOT NULL,
    device_id   TEXT NOT NULL,
    currency    TEXT NOT NULL,
    item_name   TEXT NOT NULL,
    item_value  REAL NOT NULL,
    balance     REAL NOT NULL,
    account     TEXT NOT NULL,
    email       TEXT NOT NULL,
    achievement TEXT NOT NULL,
    request_id  TEXT
);
)sql";

// Ledgers written before request ids were kept get the column; NULLs never collide in the index.
constexpr const char* kRequestIdColumn = "ALTER TABLE cashouts ADD COLUMN request_id TEXT";
constexpr const char* kRequestIdIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS cashouts_by_request ON cashouts (request_id)";
}  // namespace

std::unique_ptr<CashoutLedger> CashoutLedger::open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // The error code is not examined: if the directory cannot be made, opening the file fails next
    // and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) {
        error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually returns a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 2 s for a lock held by another connection before a statement gives up as busy.
    sqlite3_busy_timeout(db, 2000);
    char* message = nullptr;
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        error = "cannot prepare " + file.string() + ": " + (message ? message : "unknown error");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    bool hasRequestId = false;
    sqlite3_stmt* columns = nullptr;
    // SQLite has no "add column if not exists", so the columns are listed first; field 1 of each
    // row is the name.
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(cashouts)", -1, &columns, nullptr) == SQLITE_OK) {
        while (sqlite3_step(columns) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns, 1));
            if (name != nullptr && std::string(name) == "request_id") hasRequestId = true;
        }
    }
    sqlite3_finalize(columns);
    // The column is added only when missing, and before the index that names it. The index
    // statement runs on each open and does nothing when it exists.
    if ((!hasRequestId && sqlite3_exec(db, kRequestIdColumn, nullptr, nullptr, &message) != SQLITE_OK) ||
        sqlite3_exec(db, kRequestIdIndex, nullptr, nullptr, &message) != SQLITE_OK) {
        error = "cannot prepare " + file.string() + ": " + (message ? message : "unknown error");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<CashoutLedger>(new CashoutLedger(db));
}

CashoutLedger::~CashoutLedger() {
    sqlite3_close(db_);
}

bool CashoutLedger::record(const CashoutRecord& r, std::string& error) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "INSERT INTO cashouts (review_id, created_at, game_id, device_id, currency, item_name, item_value, "
        "balance, account, email, achievement, request_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    const auto text = [&](int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not live until the
        // step.
        sqlite3_bind_text(stmt, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    };
    text(1, r.reviewId);
    sqlite3_bind_int64(stmt, 2, r.createdAt);
    text(3, r.gameId);
    text(4, r.deviceId);
    text(5, r.currency);
    text(6, r.itemName);
    sqlite3_bind_double(stmt, 7, r.itemValue);
    sqlite3_bind_double(stmt, 8, r.balance);
    text(9, r.account);
    text(10, r.email);
    text(11, r.achievement);
    // Requests without an id are stored as NULL, so many of them can stand side by side; equal
    // empty strings would collide in the unique index.
    if (r.requestId.empty()) {
        sqlite3_bind_null(stmt, 12);
    } else {
        text(12, r.requestId);
    }
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    // A repeated review id or request id ends here. The message is read before other calls on the
    // connection can replace it.
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return ok;
}

// Fills only the fields it selects plus the request id; the others keep their defaults. Null
// columns become empty strings, and a query that cannot be prepared looks the same as no match.
std::optional<CashoutRecord> CashoutLedger::findByRequest(const std::string& requestId) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = nullptr;
    std::optional<CashoutRecord> found;
    const char* sql =
        "SELECT review_id, created_at, currency, item_name, item_value FROM cashouts WHERE request_id = ?";
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, requestId.c_str(), static_cast<int>(requestId.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto column = [&](int i) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                return std::string(t != nullptr ? t : "");
            };
            CashoutRecord r;
            r.reviewId = column(0);
            r.createdAt = sqlite3_column_int64(stmt, 1);
            r.currency = column(2);
            r.itemName = column(3);
            r.itemValue = sqlite3_column_double(stmt, 4);
            r.requestId = requestId;
            found = std::move(r);
        }
    }
    sqlite3_finalize(stmt);
    return found;
}

std::int64_t CashoutLedger::count() {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = nullptr;
    std::int64_t n = 0;
    // A failed query gives 0, the same as an empty ledger.
    if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM cashouts", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        n = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return n;
}

}  // namespace slots::devserver
