#pragma once

#include "platform/store/entry_store.hpp"

namespace slots::testing {

// The protected store of a full disk or a read-only folder, in memory: its saves fail with `why`
// until a test sets it back to None (or a retry heals it, when `healOnRetry`).
class UnsavedStore final : public ProtectedEntryStore {
public:
    explicit UnsavedStore(StoreProblem problem = StoreProblem::DiskFull) : why(problem) {}

    [[nodiscard]] StoreProblem problem() const override { return why; }
    void retry() override {
        ++retries;
        if (healOnRetry) why = StoreProblem::None;
        (void)save();
    }

    StoreProblem why;
    bool healOnRetry = false;
    int retries = 0;
    int saved = 0;  // saves that reached the "disk"

protected:
    [[nodiscard]] bool write(const PendingChanges&) override {
        if (why != StoreProblem::None) return false;
        ++saved;
        return true;
    }
};

}  // namespace slots::testing
