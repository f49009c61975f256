#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/store/entry_map.hpp"
#include "platform/store/seal_key.hpp"

namespace slots {

// A protected entry's seal: HMAC-SHA256 over the name of its store, its key, its type and its value.
// The store and the key are inside the MAC, so a sealed value moved to another key, type or store
// does not verify.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> sealEntry(const SealKey& secret, std::string_view store,
                                                                 const Entry& entry);
[[nodiscard]] bool sealMatches(const SealKey& secret, std::string_view store, const Entry& entry,
                               std::span<const std::uint8_t> seal);

// The seals of earlier versions, over key, type and value only: read once when an older store is
// opened, which then seals every value afresh.
[[nodiscard]] bool olderSealMatches(const SealKey& secret, const Entry& entry, std::span<const std::uint8_t> seal);

}  // namespace slots
