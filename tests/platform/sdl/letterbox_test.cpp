/*
 * Checks the two steps between a window and the fixed design area: letterboxIn finds the centred
 * box that keeps the aspect, and windowToDesign maps window points through that box.
 */
#include <gtest/gtest.h>

#include "platform/sdl/sdl_window.hpp"

namespace slots {
namespace {

TEST(Letterbox, FitsTheDesignCentredWithBars) {
    const Vec2 design{1920, 1080};
    struct Case {
        const char* what;
        Vec2 window;
        Rect box;
    };
    // For the upright phone the width limits the scale: 1080 / 1920 = 0.5625, the height becomes
    // 1080 * 0.5625 = 607.5, and the bars are (1920 - 607.5) / 2 = 656.25.
    const Case cases[] = {
        {"same aspect", {1280, 720}, {0, 0, 1280, 720}},
        {"wider: bars left and right", {2000, 720}, {360, 0, 1280, 720}},
        {"taller: bars above and below", {1280, 1000}, {0, 140, 1280, 720}},
        {"a phone held upright", {1080, 1920}, {0, 656.25f, 1080, 607.5f}},
        {"minimised", {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect box = letterboxIn(c.window, design);
        EXPECT_FLOAT_EQ(box.x, c.box.x);
        EXPECT_FLOAT_EQ(box.y, c.box.y);
        EXPECT_FLOAT_EQ(box.w, c.box.w);
        EXPECT_FLOAT_EQ(box.h, c.box.h);
    }
}

TEST(Letterbox, WindowPointsMapIntoTheDesign) {
    const Vec2 design{1920, 1080};
    const Rect box = letterboxIn({2000, 720}, design);  // 360-pixel bars left and right
    struct Case {
        Vec2 window;
        Vec2 expected;
    };
    // The box is 1280 wide for 1920 design units, so a pixel is 1.5 units: x = 100 gives (100 -
    // 360) * 1.5 = -390.
    const Case cases[] = {
        {{360, 0}, {0, 0}},
        {{1640, 720}, {1920, 1080}},
        {{1000, 360}, {960, 540}},
        {{100, 360}, {-390, 540}},  // on the left bar: outside the design, hits nothing
    };
    for (const Case& c : cases) {
        const Vec2 p = windowToDesign(c.window, box, design);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.window.x << "," << c.window.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.window.x << "," << c.window.y;
    }
    // A minimised window has an empty box, which leaves no scale to divide by; the point must
    // still land outside the design.
    const Vec2 gone = windowToDesign({10, 10}, letterboxIn({0, 0}, design), design);
    EXPECT_LT(gone.x, 0);
}

}  // namespace
}  // namespace slots
