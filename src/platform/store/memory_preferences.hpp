#pragma once

#include "platform/store/entry_store.hpp"

namespace slots {

// Stores that keep everything in memory: the default until start-up installs the SQLite ones, and
// what tests install. save() always succeeds.
class MemoryPreferences final : public EntryStore<Preferences> {
protected:
    [[nodiscard]] bool write(const PendingChanges&) override { return true; }
};

class MemoryProtectedPreferences final : public ProtectedEntryStore {
protected:
    [[nodiscard]] bool write(const PendingChanges&) override { return true; }
};

}  // namespace slots
