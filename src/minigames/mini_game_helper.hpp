#pragma once

#include <string_view>

namespace slots {

// The plays each mini-game has in store, kept in the protected store; never below zero.
class MiniGameHelper {
public:
    static constexpr std::string_view kPlinkoKey = "plinko_key";
    static constexpr std::string_view kScratchKey = "scratch_key";
    static constexpr std::string_view kStampKey = "stamp_key";
    static constexpr std::string_view kWheelKey = "wheel_key";

    // Reads the stored plays (start-up).
    static void init();

    [[nodiscard]] static int plinkoKeys() { return plinkoKeys_; }
    [[nodiscard]] static int scratchKeys() { return scratchKeys_; }
    [[nodiscard]] static int stampKeys() { return stampKeys_; }
    [[nodiscard]] static int wheelKeys() { return wheelKeys_; }

    // Adds `amount` (may be negative), stops at 0, stores and saves.
    static void updatePlinkoKeys(int amount);
    static void updateScratchKeys(int amount);
    static void updateStampKeys(int amount);
    static void updateWheelKeys(int amount);

private:
    static inline int plinkoKeys_ = 3;
    static inline int scratchKeys_ = 0;
    static inline int stampKeys_ = 3;
    static inline int wheelKeys_ = 0;
};

}  // namespace slots
