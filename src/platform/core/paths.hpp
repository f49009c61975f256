#pragma once

#include <filesystem>

namespace slots::paths {

// The player's data directory: SLOTS_DATA_DIR, else $XDG_DATA_HOME/slots, else ~/.local/share/slots.
// Created (owner-only) on first use. `slots --data-dir DIR` overrides it with setDataDir.
std::filesystem::path dataDir();
void setDataDir(const std::filesystem::path& dir);

// Where the game keeps what must not sit beside the player's data (the key that seals it):
// SLOTS_CONFIG_DIR, else $XDG_CONFIG_HOME/slots, else ~/.config/slots. Created owner-only on first
// use. `setConfigDir` overrides it (tests).
std::filesystem::path configDir();
void setConfigDir(const std::filesystem::path& dir);

// The authored data: SLOTS_ASSETS_DIR, else the source tree's assets/ the build was made from.
std::filesystem::path assetsDir();
void setAssetsDir(const std::filesystem::path& dir);

}  // namespace slots::paths
