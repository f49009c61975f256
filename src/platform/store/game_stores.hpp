#pragma once

#include <filesystem>

namespace slots {

// Opens the player's stores in `dir` ("prefs.db", "protected.db" and the seal key "seal.key") and
// installs them as prefs() and protectedPrefs(). Always succeeds: a store whose file cannot be used
// runs in memory for the session, and the problem is logged.
void installGameStores(const std::filesystem::path& dir);
void installGameStores();  // in paths::dataDir()

}  // namespace slots
