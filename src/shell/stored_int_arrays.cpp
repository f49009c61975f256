/*
 * Converts int arrays to and from the text kept in the preference store: a tagged byte block
 * wrapped in Base64. write and the two-argument read mirror each other byte for byte, so a layout
 * change in one must be matched in the other. The overload with defaults decides only whether the
 * key exists and leaves decoding to the plain read. Writing does not call save, which stays a
 * separate step for the caller.
 */
#include "shell/stored_int_arrays.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/log.hpp"
#include "platform/crypto/base64.hpp"

namespace slots {

namespace {
// Indexed by the numeric value of ArrayType, so the order here must follow the enum.
constexpr std::array<std::string_view, 8> kTypeNames = {"Float",   "Int32",   "Bool",       "String",
                                                        "Vector2", "Vector3", "Quaternion", "Color"};

std::string_view typeName(StoredIntArrays::ArrayType type) {
    return kTypeNames[static_cast<std::size_t>(type)];
}
}  // namespace

void StoredIntArrays::write(ProtectedPreferences& store, std::string_view key,
                            const std::vector<int>& values) {
    std::vector<std::uint8_t> block;
    block.reserve(1 + values.size() * 4);
    block.push_back(static_cast<std::uint8_t>(ArrayType::Int32));
    for (int value : values) {
        const auto bits = static_cast<std::uint32_t>(value);
        // The unsigned copy makes negative values shift cleanly: 258 is stored as 02 01 00 00 and
        // -1 as FF FF FF FF.
        for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    store.setString(key, base64::encode(block));
}

std::vector<int> StoredIntArrays::read(const ProtectedPreferences& store, std::string_view key) {
    if (!store.hasKey(key)) return {};
    const auto block = base64::decode(store.getString(key));
    // A valid block has 1 + 4n bytes: one byte alone is an empty array, 9 bytes hold two values,
    // and 8 bytes are rejected.
    if (!block || block->empty() || (block->size() - 1) % 4 != 0) {
        log::error("Corrupt preference file for " + std::string(key));
        return {};
    }
    if ((*block)[0] != static_cast<std::uint8_t>(ArrayType::Int32)) {
        log::error(std::string(key) + " is not a " + std::string(typeName(ArrayType::Int32)) + " array");
        return {};
    }
    std::vector<int> values;
    values.reserve((block->size() - 1) / 4);
    for (std::size_t i = 1; i + 3 < block->size(); i += 4) {
        const std::uint32_t bits = static_cast<std::uint32_t>((*block)[i]) |
                                   static_cast<std::uint32_t>((*block)[i + 1]) << 8 |
                                   static_cast<std::uint32_t>((*block)[i + 2]) << 16 |
                                   static_cast<std::uint32_t>((*block)[i + 3]) << 24;
        values.push_back(static_cast<int>(bits));
    }
    return values;
}

std::vector<int> StoredIntArrays::read(const ProtectedPreferences& store, std::string_view key,
                                       int defaultValue, int defaultSize) {
    // A negative size counts as zero. The defaults replace only an absent key, so a damaged block
    // still reads as empty.
    if (!store.hasKey(key))
        return std::vector<int>(static_cast<std::size_t>(std::max(defaultSize, 0)), defaultValue);
    return read(store, key);
}

}  // namespace slots
