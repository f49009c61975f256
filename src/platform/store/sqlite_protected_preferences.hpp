#pragma once

#include <filesystem>

#include "platform/store/entry_store.hpp"
#include "platform/store/seal_key.hpp"
#include "platform/store/sqlite_entry_file.hpp"

namespace slots {

// The protected store (coins, supplies, cash-out states) in an SQLite file, "protected.db" in the
// data directory. Each value is saved with its seal and synced to disk before save() returns; a
// value whose seal does not verify reads as absent.
class SqliteProtectedPreferences final : public ProtectedEntryStore {
public:
    SqliteProtectedPreferences(const std::filesystem::path& file, const SealKey& secret);

    [[nodiscard]] bool isBacked() const { return file_.isOpen(); }

protected:
    [[nodiscard]] bool write(const PendingChanges& changes) override;

private:
    SqliteEntryFile file_;
    SealKey secret_;
};

}  // namespace slots
