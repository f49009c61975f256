#pragma once

#include <vector>

#include "platform/core/random.hpp"

namespace slots {

// The arithmetic of the bonus wheel: what its twelve sectors hold and where a spin comes to rest.
struct BonusWheel {
    static constexpr int kNumItems = 12;
    static constexpr float kAnglePerItem = 30.0f;
    static constexpr int kPayPalRewardId = -1;
    static constexpr int kAmazonRewardId = -2;
    static constexpr int kMinCoins = 60000;
    static constexpr int kMaxCoins = 800000;     // excluded
    static constexpr float kSpinSpeed = 300.0f;  // degrees a second of the long spin
    static constexpr float kSnapSpeed = 8.0f;    // degrees a second of the settle
    static constexpr double kSnapLead = 0.2;     // the settle starts this long before the spin ends

    // Prize codes of sectors 0..11: with cash on, four PayPal and two Amazon sectors among six coin
    // amounts; without, twelve coin amounts. Shuffled.
    [[nodiscard]] static std::vector<int> fillCodes(bool cashOn, Random& random = gameRandom());

    // The angle a spin turns to, from `from`: at least six turns, up to two more.
    [[nodiscard]] static float spinTarget(float from, Random& random = gameRandom());
    [[nodiscard]] static double spinDuration(float from, float to);

    struct Snap {
        float target = 0;  // a sector boundary, in degrees
        int sector = 0;    // 0..11
    };
    // Rounds a resting angle to the sector boundary it settles on: back when it is less than 30 % of
    // a sector past one, else forward.
    [[nodiscard]] static Snap snap(float angle);
};

}  // namespace slots
