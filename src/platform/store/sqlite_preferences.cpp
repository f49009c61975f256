#include "platform/store/sqlite_preferences.hpp"

namespace slots {

// A lost setting costs little, so the plain store skips the sync after every save.
SqlitePreferences::SqlitePreferences(const std::filesystem::path& file)
    : file_(file, SqliteEntryFile::Durability::Normal) {
    for (auto& row : file_.readAll()) {
        entries_.load(std::move(row.entry.key), row.entry.type, std::move(row.entry.value));
    }
}

void SqlitePreferences::retry() {
    if (file_.reopen(true)) (void)save();
}

bool SqlitePreferences::write(const PendingChanges& changes) {
    return file_.write(changes, nullptr);
}

}  // namespace slots
