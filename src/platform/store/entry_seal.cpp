/*
 * Turns an entry into one unambiguous byte string and computes or checks its HMAC-SHA256. The
 * current form puts a tag and the store's name before the entry, the older form has the entry
 * alone. Sealing and checking share the same builders, so any change to the layout makes seals
 * already on disk stop matching.
 */
#include "platform/store/entry_seal.hpp"

#include <bit>
#include <string>

#include "platform/crypto/hmac.hpp"

namespace slots {

namespace {

// Marks the seals that name their store, so no byte string means both an older seal's input and
// this one's.
constexpr std::string_view kSealTag = "slots seal 2";

// Most significant byte first on any processor: 12 in 4 bytes is 00 00 00 0C.
void appendBigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The length keeps neighbours apart: "ab" then "c" differs from "a" then "bc".
void appendText(std::vector<std::uint8_t>& out, std::string_view text) {
    appendBigEndian(out, text.size(), 4);
    out.insert(out.end(), text.begin(), text.end());
}

// Length-prefixed key, then the type byte, then the value: no two entries share an encoding.
void appendEntry(std::vector<std::uint8_t>& out, const Entry& entry) {
    appendText(out, entry.key);
    out.push_back(static_cast<std::uint8_t>(entry.type));
    // Int, Long and Bool all take these 8 bytes, so an Int 1 and a Bool 1 differ only in the type
    // byte, 1 against 5.
    if (const auto* integer = std::get_if<std::int64_t>(&entry.value)) {
        appendBigEndian(out, static_cast<std::uint64_t>(*integer), 8);
    } else if (const auto* real = std::get_if<float>(&entry.value)) {
        appendBigEndian(out, std::bit_cast<std::uint32_t>(*real), 4);
    } else {
        const auto& text = std::get<std::string>(entry.value);
        // Needs no length, being the last thing in the input.
        out.insert(out.end(), text.begin(), text.end());
    }
}

std::vector<std::uint8_t> sealedBytes(std::string_view store, const Entry& entry) {
    std::vector<std::uint8_t> out;
    out.reserve(32 + store.size() + entry.key.size());
    // An older input whose key is the tag itself starts with the same 16 bytes, but its next byte
    // is a type, 1 to 5, where this one has the top byte of the store name's length, 0 for any
    // name under 16 MiB.
    appendText(out, kSealTag);
    appendText(out, store);
    appendEntry(out, entry);
    return out;
}

std::vector<std::uint8_t> olderSealedBytes(const Entry& entry) {
    std::vector<std::uint8_t> out;
    out.reserve(16 + entry.key.size());
    appendEntry(out, entry);
    return out;
}

// A MAC that cannot be computed counts as a mismatch.
bool matches(const SealKey& secret, const std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> seal) {
    const auto mac = crypto::hmacSha256(secret, bytes);
    return mac && crypto::constantTimeEqual(*mac, seal);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> sealEntry(const SealKey& secret, std::string_view store,
                                                   const Entry& entry) {
    const auto mac = crypto::hmacSha256(secret, sealedBytes(store, entry));
    if (!mac) return std::nullopt;
    return std::vector<std::uint8_t>(mac->begin(), mac->end());
}

bool sealMatches(const SealKey& secret, std::string_view store, const Entry& entry,
                 std::span<const std::uint8_t> seal) {
    return matches(secret, sealedBytes(store, entry), seal);
}

bool olderSealMatches(const SealKey& secret, const Entry& entry, std::span<const std::uint8_t> seal) {
    return matches(secret, olderSealedBytes(entry), seal);
}

}  // namespace slots
