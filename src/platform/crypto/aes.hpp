#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace slots::aes {

// The outcome of one cipher call: the bytes, or the reason it failed. Outside data (a wrong key,
// a ciphertext that is cut short or padded wrongly) ends here as an error, never as an exception.
struct Result {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success

    [[nodiscard]] bool ok() const { return error.empty(); }
};

inline constexpr std::size_t kKeySize = 16;
inline constexpr std::size_t kBlockSize = 16;

// AES-128 in ECB mode with PKCS#7 padding: the reward server's transport cipher. The key is exactly
// 16 bytes (the UTF-8 bytes of a 16-character key).
[[nodiscard]] Result encryptEcb(std::string_view key, std::span<const std::uint8_t> plain);
[[nodiscard]] Result decryptEcb(std::string_view key, std::span<const std::uint8_t> cipher);

[[nodiscard]] inline Result encryptEcb(std::string_view key, std::string_view plain) {
    return encryptEcb(key, std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
}

// The reward server's wire form: the UTF-8 text encrypted, then written as standard Base64.
struct TextResult {
    std::string text;
    std::string error;  // empty on success

    [[nodiscard]] bool ok() const { return error.empty(); }
};
[[nodiscard]] TextResult encryptToBase64(std::string_view key, std::string_view plain);
[[nodiscard]] TextResult decryptFromBase64(std::string_view key, std::string_view base64Text);

}  // namespace slots::aes
