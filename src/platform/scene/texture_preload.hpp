#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace slots {

// Pictures decoded ahead of the frame that first draws them, so that a scene or popup opens without
// a hitch. The window that draws installs the loader; without one (tests, tools) nothing happens.
void setTexturePreloader(std::function<void(std::string_view texture)> loader);
void preloadTexture(std::string_view texture);

// The pictures under `assetsDir/folder` (recursively) as texture names ("art/lobby/background"),
// in groups whose files add up to about `bytesPerGroup`, so that decoding one group fits in a
// frame.
[[nodiscard]] std::vector<std::vector<std::string>> textureGroups(const std::filesystem::path& assetsDir,
                                                                  const std::vector<std::string>& folders,
                                                                  std::uintmax_t bytesPerGroup);

}  // namespace slots
