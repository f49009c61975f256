#pragma once

#include <filesystem>

namespace slots::paths {

// The player's data directory: SLOTS_DATA_DIR, else $XDG_DATA_HOME/slots, else ~/.local/share/slots.
// Created (owner-only) on first use. `slots --data-dir DIR` overrides it with setDataDir.
std::filesystem::path dataDir();
void setDataDir(const std::filesystem::path& dir);

// The authored data: SLOTS_ASSETS_DIR, else the source tree's assets/ the build was made from.
std::filesystem::path assetsDir();
void setAssetsDir(const std::filesystem::path& dir);

}  // namespace slots::paths
