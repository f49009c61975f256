#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace slots::crypto {

// Bytes from the operating system's cryptographic generator, for keys and masks. Never use the
// game's seeded Random for these: a replayed seed would replay the key too.
[[nodiscard]] bool secureRandomBytes(std::span<std::uint8_t> out);

// A 64-bit draw from the same generator; 0 only if the generator failed.
[[nodiscard]] std::uint64_t secureRandom64();

}  // namespace slots::crypto
