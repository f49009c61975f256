#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace slots::devserver {

struct CashoutRecord {
    std::string reviewId;
    std::int64_t createdAt = 0;  // Unix seconds
    std::string gameId;
    std::string deviceId;
    std::string currency;
    std::string itemName;
    double itemValue = 0;
    double balance = 0;
    std::string account;
    std::string email;
    std::string achievement;  // the counters the game sent, as JSON text
    std::string requestId;    // the game's id of the request; empty when it sent none
};

// The accepted cash-outs, one row each, in an SQLite file. Safe to use from the server's threads.
class CashoutLedger {
  public:
    [[nodiscard]] static std::unique_ptr<CashoutLedger> open(const std::filesystem::path& file,
                                                             std::string& error);
    ~CashoutLedger();
    CashoutLedger(const CashoutLedger&) = delete;
    CashoutLedger& operator=(const CashoutLedger&) = delete;

    [[nodiscard]] bool record(const CashoutRecord& record, std::string& error);
    // The cash-out recorded under the game's request id, if one is.
    [[nodiscard]] std::optional<CashoutRecord> findByRequest(const std::string& requestId);
    [[nodiscard]] std::int64_t count();

  private:
    explicit CashoutLedger(sqlite3* db) : db_(db) {}
    sqlite3* db_;
    std::mutex mutex_;
};

}  // namespace slots::devserver
