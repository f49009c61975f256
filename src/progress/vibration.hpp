#pragma once

#include "platform/device/haptics.hpp"

namespace slots {

// The game's haptic effects, each played only while the player's vibration setting is on.
class Vibration {
  public:
    static void impact(ImpactStyle style);
    static void continuous(float intensity, float sharpness, float duration);
    // The long, strong buzz of big wins, level-ups and the super box: 0.9 / 0.9 for 3 s.
    static void strong();
};

}  // namespace slots
