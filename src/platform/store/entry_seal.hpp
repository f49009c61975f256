#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/store/entry_map.hpp"
#include "platform/store/seal_key.hpp"

namespace slots {

// A protected entry's seal: HMAC-SHA256 over its key, type and value. The key is inside the MAC, so
// a sealed value copied under another key (or type) does not verify.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> sealEntry(const SealKey& secret, const Entry& entry);
[[nodiscard]] bool sealMatches(const SealKey& secret, const Entry& entry, std::span<const std::uint8_t> seal);

}  // namespace slots
