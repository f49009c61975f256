/*
 * Turns an entry into one unambiguous byte string and computes or checks its HMAC. Sealing and
 * checking share sealedBytes, so changing that layout invalidates every seal already stored.
 */
#include "platform/store/entry_seal.hpp"

#include <bit>

#include "platform/crypto/hmac.hpp"

namespace slots {

namespace {

// Most significant byte first, whatever the machine's order: 258 in 4 bytes is 0, 0, 1, 2.
void appendBigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Length-prefixed key, then the type byte, then the value: no two entries share an encoding.
std::vector<std::uint8_t> sealedBytes(const Entry& entry) {
    std::vector<std::uint8_t> out;
    out.reserve(16 + entry.key.size());
    appendBigEndian(out, entry.key.size(), 4);
    out.insert(out.end(), entry.key.begin(), entry.key.end());
    out.push_back(static_cast<std::uint8_t>(entry.type));
    if (const auto* integer = std::get_if<std::int64_t>(&entry.value)) {
        appendBigEndian(out, static_cast<std::uint64_t>(*integer), 8);
    } else if (const auto* real = std::get_if<float>(&entry.value)) {
        // The exact bit pattern is sealed, so 0.0 and -0.0 get different seals.
        appendBigEndian(out, std::bit_cast<std::uint32_t>(*real), 4);
    } else {
        // Text runs to the end of the buffer and needs no length of its own.
        const auto& text = std::get<std::string>(entry.value);
        out.insert(out.end(), text.begin(), text.end());
    }
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> sealEntry(const SealKey& secret, const Entry& entry) {
    const auto mac = crypto::hmacSha256(secret, sealedBytes(entry));
    if (!mac) return std::nullopt;
    return std::vector<std::uint8_t>(mac->begin(), mac->end());
}

// A MAC that could not be computed counts as a mismatch.
bool sealMatches(const SealKey& secret, const Entry& entry, std::span<const std::uint8_t> seal) {
    const auto mac = crypto::hmacSha256(secret, sealedBytes(entry));
    return mac && crypto::constantTimeEqual(*mac, seal);
}

}  // namespace slots
