#pragma once

#include <filesystem>

#include "platform/store/entry_store.hpp"
#include "platform/store/sqlite_entry_file.hpp"

namespace slots {

// The plain store (settings, tutorial flags) in an SQLite file, "prefs.db" in the data directory.
// Every value is read at opening; save() writes what changed since the last save in one transaction.
class SqlitePreferences final : public EntryStore<Preferences> {
public:
    explicit SqlitePreferences(const std::filesystem::path& file);

    // False while the file cannot be written: values then wait in memory.
    [[nodiscard]] bool isBacked() const { return file_.isOpen(); }
    [[nodiscard]] StoreProblem problem() const override { return file_.problem(); }
    void retry() override;

protected:
    [[nodiscard]] bool write(const PendingChanges& changes) override;

private:
    SqliteEntryFile file_;
};

}  // namespace slots
