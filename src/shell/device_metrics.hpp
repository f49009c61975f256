#pragma once

#include "platform/core/vec2.hpp"

namespace slots {

// The screen's shape against the 1920x1080 design, worked out once when the screen's size is
// known. Screens that lay out by the aspect (the machine screen's side panel) read it here.
class Device {
  public:
    static constexpr float kDesignWidth = 1920;
    static constexpr float kDesignHeight = 1080;
    static constexpr float kDesignAspect = 1.7777778f;

    // Only the first call with a usable size counts.
    static void init(float screenWidth, float screenHeight);
    [[nodiscard]] static bool initialized();

    [[nodiscard]] static float screenAspect();
    // The design grown in one direction to the screen's shape: taller on narrow screens, wider on
    // wide ones.
    [[nodiscard]] static Vec2 expandedSize();
    [[nodiscard]] static Vec2 widthMatchedSize();
    [[nodiscard]] static Vec2 heightMatchedSize();

    // Tests start over.
    static void reset();
};

}  // namespace slots
