/*
 * Chooses the stores for the session and hands them to installStores. The plain store does not
 * depend on the seal key, so losing the key affects protected values alone.
 */
#include "platform/store/game_stores.hpp"

#include <memory>

#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/store/memory_preferences.hpp"
#include "platform/store/seal_key.hpp"
#include "platform/store/sqlite_preferences.hpp"
#include "platform/store/sqlite_protected_preferences.hpp"

namespace slots {

void installGameStores(const std::filesystem::path& dir) {
    auto plain = std::make_unique<SqlitePreferences>(dir / "prefs.db");
    std::unique_ptr<ProtectedPreferences> sealed;
    if (const auto secret = loadOrCreateSealKey(dir / "seal.key")) {
        sealed = std::make_unique<SqliteProtectedPreferences>(dir / "protected.db", *secret);
    } else {
        // Without a kept key nothing saved now could be read back next time, so nothing is saved.
        log::error("protected values will not be kept this session");
        // Its save() returns false while changes are pending, so callers can tell that nothing was
        // kept, which the plain in-memory store would hide.
        sealed = std::make_unique<UnsavedProtectedPreferences>();
    }
    installStores(std::move(plain), std::move(sealed));
}

void installGameStores() {
    installGameStores(paths::dataDir());
}

}  // namespace slots
