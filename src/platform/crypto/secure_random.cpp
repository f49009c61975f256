/*
 * Fills buffers from OpenSSL's random generator and builds 64-bit numbers from the same bytes.
 */
#include "platform/crypto/secure_random.hpp"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>

namespace slots::crypto {

bool secureRandomBytes(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        // RAND_bytes takes an int count, so larger buffers are filled in pieces.
        const std::size_t chunk = std::min<std::size_t>(out.size() - done, INT_MAX);
        if (RAND_bytes(out.data() + done, static_cast<int>(chunk)) != 1) return false;
        done += chunk;
    }
    return true;
}

std::uint64_t secureRandom64() {
    std::array<std::uint8_t, 8> bytes{};
    if (!secureRandomBytes(bytes)) return 0;
    std::uint64_t value = 0;
    // The first byte ends up in the top 8 bits.
    for (const std::uint8_t b : bytes) value = (value << 8) | b;
    return value;
}

}  // namespace slots::crypto
