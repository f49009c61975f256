#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace slots {

// The install's secret for sealing protected values: 32 random bytes made on first start.
using SealKey = std::array<std::uint8_t, 32>;

// Reads the key from `file`, or makes a new one there (owner-only, written to a temporary file and
// renamed, so a crash never leaves half a key). A file of the wrong size is renamed aside and
// replaced: the values it sealed then read as absent, which is what a lost key means. nullopt when
// the key can be neither read nor written.
[[nodiscard]] std::optional<SealKey> loadOrCreateSealKey(const std::filesystem::path& file);

// The install's key, kept away from the data it seals. A key an earlier version kept beside the
// data (`olderKeyFile`) is moved to `keyFile` when there is none there yet, so no saved game is
// lost; once `keyFile` holds the key, a key beside the data is never trusted (anyone who can write
// the data folder could have put it there to seal values of their own): it is kept aside, unused.
[[nodiscard]] std::optional<SealKey> loadSealKey(const std::filesystem::path& keyFile,
                                                 const std::filesystem::path& olderKeyFile);

}  // namespace slots
