#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace slots::crypto {

inline constexpr std::size_t kHmacSha256Size = 32;
using HmacSha256 = std::array<std::uint8_t, kHmacSha256Size>;

// HMAC-SHA256 of `data` under `key`; nullopt only if the library itself failed.
[[nodiscard]] std::optional<HmacSha256> hmacSha256(std::span<const std::uint8_t> key,
                                                   std::span<const std::uint8_t> data);

// Compares in time that depends only on the length, so a forger learns nothing from how long a
// rejected seal took. Different lengths are unequal.
[[nodiscard]] bool constantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace slots::crypto
