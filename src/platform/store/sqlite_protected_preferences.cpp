#include "platform/store/sqlite_protected_preferences.hpp"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/store/entry_seal.hpp"

namespace slots {

SqliteProtectedPreferences::SqliteProtectedPreferences(const std::filesystem::path& file, const SealKey& secret)
    : file_(file, SqliteEntryFile::Durability::Full, SqliteEntryFile::Copies::WithLastGood), secret_(secret) {
    // Only a file that never had copies can hold values sealed the older way.
    const bool migrating = !file_.hadLastGood();
    using Id = std::pair<std::string, ValueType>;
    std::map<Id, SqliteEntryFile::Row> copies;
    for (auto& row : file_.readLastGood()) {
        Id id{row.entry.key, row.entry.type};
        copies.emplace(std::move(id), std::move(row));
    }

    std::set<std::string> reported;
    bool rewrite = false;
    // Reads `row` when its seal holds; false when it does not.
    const auto take = [&](SqliteEntryFile::Row& row) {
        const Verdict verdict = verify(row, migrating);
        if (verdict == Verdict::Bad) return false;
        // An older file's values are all sealed afresh, with their copies.
        if (migrating) {
            entries_.set(row.entry.key, row.entry.type, std::move(row.entry.value));
            rewrite = true;
        } else {
            entries_.load(std::move(row.entry.key), row.entry.type, std::move(row.entry.value));
        }
        return true;
    };
    const auto fromCopy = [&](const Id& id, const char* what) {
        const auto copy = copies.find(id);
        if (copy != copies.end() && take(copy->second)) {
            // Written back whole at the next save, so the edit is logged once.
            if (const Value* value = entries_.find(id.first, id.second)) entries_.set(id.first, id.second, *value);
            if (reported.insert(id.first).second) {
                log::warn("protected value '" + id.first + "' " + what + "; its last good copy is read");
            }
            return;
        }
        failedSeals_.insert(id.first);
        if (reported.insert(id.first).second) {
            log::warn("protected value '" + id.first + "' " + what + " and has no good copy; reading it as absent");
        }
    };

    std::set<Id> seen;
    for (auto& row : file_.readAll()) {
        Id id{row.entry.key, row.entry.type};
        seen.insert(id);
        if (!take(row)) fromCopy(id, "failed its seal");
    }
    // A copy without its entry: the entry was taken out of the file, which the game never does alone.
    for (const auto& [id, copy] : copies) {
        if (!seen.contains(id)) fromCopy(id, "was missing");
    }
    // A failed row beside a good value of the same key (its type was changed) goes at the next save;
    // one that leaves its key without a value stays, so the next start still sees the damage.
    for (const Id& id : seen) {
        if (entries_.find(id.first, id.second) == nullptr && entries_.hasKey(id.first)) {
            entries_.drop(id.first, id.second);
            failedSeals_.erase(id.first);
        }
    }
    if (migrating && rewrite && save()) log::info("protected values sealed afresh");
}

SqliteProtectedPreferences::Verdict SqliteProtectedPreferences::verify(const SqliteEntryFile::Row& row,
                                                                       bool migrating) const {
    if (sealMatches(secret_, kSealName, row.entry, row.seal)) return Verdict::Good;
    if (migrating && olderSealMatches(secret_, row.entry, row.seal)) return Verdict::Older;
    return Verdict::Bad;
}

void SqliteProtectedPreferences::retry() {
    if (file_.reopen(true)) (void)save();
}

bool SqliteProtectedPreferences::write(const PendingChanges& changes) {
    return file_.write(changes, [this](const Entry& entry) { return sealEntry(secret_, kSealName, entry); });
}

}  // namespace slots
