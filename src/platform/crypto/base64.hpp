#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slots::base64 {

// Standard Base64 with padding, as the reward server and the stored arrays use it.
std::string encode(const std::vector<std::uint8_t>& bytes);
std::string encode(std::string_view bytes);

// Whitespace is ignored; anything else that is not Base64 (or bad padding) gives nullopt.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace slots::base64
