#pragma once

#include <filesystem>

namespace slots {

// Opens the player's stores in `dataDir` ("prefs.db" and "protected.db") with the seal key
// "seal.key" in `keyDir` (made owner-only), away from the data it seals, and installs them as
// prefs() and protectedPrefs(). A key an earlier version left in the data directory is moved to
// `keyDir` (loadSealKey).
// Always succeeds: a store whose file cannot be used runs in memory for the session, and the
// problem is logged and reported by the store's problem().
void installGameStores(const std::filesystem::path& dataDir, const std::filesystem::path& keyDir);
void installGameStores(const std::filesystem::path& dataDir);  // key in paths::configDir()
void installGameStores();                                       // in paths::dataDir()

}  // namespace slots
