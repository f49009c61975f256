#pragma once

#include <filesystem>

#include "synth.hpp"

namespace soundgen {

// Writes `sound` as a mono 16-bit PCM WAV file; false when the file cannot be written.
[[nodiscard]] bool writeWav(const std::filesystem::path& file, const Sound& sound);

}  // namespace soundgen
