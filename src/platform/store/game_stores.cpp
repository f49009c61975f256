/*
 * Opens the plain and the protected store and hands both over to installStores. The protected one
 * needs the seal key; without it a store that lasts only for the session takes its place, while
 * the plain store is opened either way. The shorter overloads fill in default directories and end
 * in the first.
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

void installGameStores(const std::filesystem::path& dataDir, const std::filesystem::path& keyDir) {
    auto plain = std::make_unique<SqlitePreferences>(dataDir / "prefs.db");
    std::unique_ptr<ProtectedPreferences> sealed;
    std::error_code ec;
    // A directory that already exists keeps its permissions. The error_code overloads report a
    // file system failure through ec instead of throwing, so start-up goes on to the key.
    if (!std::filesystem::exists(keyDir, ec)) {
        std::filesystem::create_directories(keyDir, ec);
        std::filesystem::permissions(keyDir, std::filesystem::perms::owner_all, ec);
    }
    if (const auto secret = loadSealKey(keyDir / "seal.key", dataDir / "seal.key")) {
        sealed = std::make_unique<SqliteProtectedPreferences>(dataDir / "protected.db", *secret);
    } else {
        // Without a kept key nothing saved now could be read back next time, so nothing is saved.
        log::error("protected values will not be kept this session");
        sealed = std::make_unique<UnsavedProtectedPreferences>();
    }
    installStores(std::move(plain), std::move(sealed));
}

void installGameStores(const std::filesystem::path& dataDir) {
    installGameStores(dataDir, paths::configDir());
}

void installGameStores() {
    installGameStores(paths::dataDir());
}

}  // namespace slots
