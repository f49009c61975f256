/*
 * Computes HMAC-SHA256 seals with OpenSSL and compares byte strings without stopping at the first
 * difference.
 */
#include "platform/crypto/hmac.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace slots::crypto {

std::optional<HmacSha256> hmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
    HmacSha256 out{};
    unsigned int length = 0;
    // An empty key or message is still valid HMAC input; OpenSSL only needs non-null pointers.
    static constexpr std::uint8_t kNothing = 0;
    const unsigned char* result =
        HMAC(EVP_sha256(), key.empty() ? &kNothing : key.data(), static_cast<int>(key.size()),
             data.empty() ? &kNothing : data.data(), data.size(), out.data(), &length);
    // The length must match the full 32-byte array, so a caller never gets a partly filled seal.
    if (result == nullptr || length != out.size()) return std::nullopt;
    return out;
}

bool constantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    if (a.size() != b.size()) return false;
    // Two empty spans are equal; returning here keeps their possibly null pointers out of
    // CRYPTO_memcmp.
    if (a.empty()) return true;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace slots::crypto
