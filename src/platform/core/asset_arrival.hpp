#pragma once

#include <filesystem>
#include <string_view>

namespace slots {

// Assets that arrive after the game has started. A browser fetches the pictures and sounds of later
// screens while the first ones play, in the order the screens need them; on the desktop every file
// is there from the start and nothing is ever on its way.

// Whether `file` (a path under the assets folder) is still on its way: missing now, there soon.
[[nodiscard]] bool assetArriving(const std::filesystem::path& file);

// Whether the assets of the first screens (the loading screen and the lobby) are still on their
// way, and how much of them is in (0..1).
[[nodiscard]] bool startAssetsArriving();
[[nodiscard]] double startAssetsShare();

// Asks for the files under `folder` (relative to the assets folder, as "art/china") before the
// others still on their way: the screen the player just chose comes next.
void hurryAssets(std::string_view folder);

}  // namespace slots
