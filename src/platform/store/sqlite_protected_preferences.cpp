/*
 * Checks each row's seal when the file is opened and loads only the entries that pass, so the
 * getters work on memory and verify nothing again. Saving makes a fresh seal for each written
 * entry with the same secret.
 */
#include "platform/store/sqlite_protected_preferences.hpp"

#include <set>
#include <string>

#include "platform/core/log.hpp"
#include "platform/store/entry_seal.hpp"

namespace slots {

SqliteProtectedPreferences::SqliteProtectedPreferences(const std::filesystem::path& file,
                                                       const SealKey& secret)
    : file_(file, SqliteEntryFile::Durability::Full), secret_(secret) {
    // A key can have one entry per type, so several of its rows may fail; the set keeps that to
    // one warning.
    std::set<std::string> reported;
    for (auto& row : file_.readAll()) {
        if (!sealMatches(secret_, row.entry, row.seal)) {
            // The key helps find what was edited; the value and the seal stay out of the log.
            if (reported.insert(row.entry.key).second) {
                log::warn("protected value '" + row.entry.key + "' failed its seal; reading it as absent");
            }
            continue;
        }
        entries_.load(std::move(row.entry.key), row.entry.type, std::move(row.entry.value));
    }
}

bool SqliteProtectedPreferences::write(const PendingChanges& changes) {
    return file_.write(changes, [this](const Entry& entry) { return sealEntry(secret_, entry); });
}

}  // namespace slots
