#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/store/preferences.hpp"

namespace slots {

// Integer arrays in the protected store. The stored text is the Base64 form of a byte block: one
// type byte, then the elements, each Int32 as four bytes with the least significant first on every
// machine. The block format is shared with earlier versions of the game, so stored arrays stay
// readable.
class StoredIntArrays {
  public:
    enum class ArrayType : std::uint8_t {
        Float = 0,
        Int32 = 1,
        Bool = 2,
        String = 3,
        Vector2 = 4,
        Vector3 = 5,
        Quaternion = 6,
        Color = 7
    };

    static void write(ProtectedPreferences& store, std::string_view key,
                      const std::vector<int>& values);

    // Empty when the key is absent; also empty (and logged) when the stored block is damaged or holds
    // another type of array.
    [[nodiscard]] static std::vector<int> read(const ProtectedPreferences& store,
                                               std::string_view key);

    // defaultSize copies of defaultValue when the key is absent; otherwise as above.
    [[nodiscard]] static std::vector<int> read(const ProtectedPreferences& store, std::string_view key,
                                               int defaultValue, int defaultSize);

    // The same on the game's protected store.
    static void write(std::string_view key, const std::vector<int>& values) {
        write(protectedPrefs(), key, values);
    }
    [[nodiscard]] static std::vector<int> read(std::string_view key) {
        return read(protectedPrefs(), key);
    }
    [[nodiscard]] static std::vector<int> read(std::string_view key, int defaultValue,
                                               int defaultSize) {
        return read(protectedPrefs(), key, defaultValue, defaultSize);
    }

    // Saves the protected store; false when the values did not reach the disk.
    [[nodiscard]] static bool save() { return protectedPrefs().save(); }
};

}  // namespace slots
