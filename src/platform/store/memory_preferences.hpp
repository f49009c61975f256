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

namespace slots {

// The protected store when its values cannot be kept (no seal key could be read or made): it works
// for the session, and every save reports that nothing reached the disk.
class UnsavedProtectedPreferences final : public ProtectedEntryStore {
public:
    [[nodiscard]] StoreProblem problem() const override { return StoreProblem::NoSealKey; }

protected:
    [[nodiscard]] bool write(const PendingChanges&) override { return false; }
};

}  // namespace slots
