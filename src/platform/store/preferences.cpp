/*
 * Holds the two current stores of the process and gives out references to them. Both begin in
 * memory on first use, so prefs() and protectedPrefs() work before installStores has run.
 * Installing destroys the stores it replaces, so a reference taken earlier must not be used
 * afterwards.
 */
#include "platform/store/preferences.hpp"

#include "platform/store/memory_preferences.hpp"

namespace slots {

namespace {
std::unique_ptr<Preferences>& plainStore() {
    static std::unique_ptr<Preferences> store = std::make_unique<MemoryPreferences>();
    return store;
}
std::unique_ptr<ProtectedPreferences>& sealedStore() {
    static std::unique_ptr<ProtectedPreferences> store = std::make_unique<MemoryProtectedPreferences>();
    return store;
}
}  // namespace

std::string_view describe(StoreProblem problem) {
    switch (problem) {
        case StoreProblem::None:
            return "nothing is wrong";
        case StoreProblem::DiskFull:
            return "the disk is full";
        case StoreProblem::ReadOnly:
            return "the game's data folder cannot be written";
        case StoreProblem::CannotWrite:
            return "the game's data files cannot be written";
        case StoreProblem::NoSealKey:
            return "the key that protects the saved game cannot be read or made";
    }
    // Reached only by a value outside the enumerators.
    return "the game's data files cannot be written";
}

Preferences& prefs() {
    return *plainStore();
}
ProtectedPreferences& protectedPrefs() {
    return *sealedStore();
}

void installStores(std::unique_ptr<Preferences> plain, std::unique_ptr<ProtectedPreferences> sealed) {
    // A null argument installs a new, empty in-memory store, so the accessors never dereference
    // null. Values in the old store are not carried over.
    plainStore() = plain ? std::move(plain) : std::make_unique<MemoryPreferences>();
    sealedStore() = sealed ? std::move(sealed) : std::make_unique<MemoryProtectedPreferences>();
}

}  // namespace slots
