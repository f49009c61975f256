#pragma once

#include <filesystem>

#include "platform/store/entry_store.hpp"
#include "platform/store/seal_key.hpp"
#include "platform/store/sqlite_entry_file.hpp"

namespace slots {

// The protected store (coins, supplies, cash-out states) in an SQLite file, "protected.db" in the
// data directory. Each value is saved with its seal, and with a sealed copy in a second table, and
// synced to disk before save() returns.
//
// Reading: a value whose seal verifies is read; one that fails (an edit, a damaged page) or is
// missing while its copy verifies reads as that last good copy, and is written back whole at the
// next save; one whose copy fails too reads as absent and is reported by failedSeal(). Each is
// logged once, by key; the value and the seal stay out of the log.
//
// A file of an earlier version (values sealed without their store's name, no copies) is read under
// those seals once and sealed afresh, with copies, at once.
class SqliteProtectedPreferences final : public ProtectedEntryStore {
public:
    // The name of this store inside every seal.
    static constexpr const char* kSealName = "protected";

    SqliteProtectedPreferences(const std::filesystem::path& file, const SealKey& secret);

    [[nodiscard]] bool isBacked() const { return file_.isOpen(); }
    [[nodiscard]] StoreProblem problem() const override { return file_.problem(); }
    void retry() override;

protected:
    [[nodiscard]] bool write(const PendingChanges& changes) override;

private:
    enum class Verdict { Good, Older, Bad };
    [[nodiscard]] Verdict verify(const SqliteEntryFile::Row& row, bool migrating) const;

    SqliteEntryFile file_;
    SealKey secret_;
};

}  // namespace slots
