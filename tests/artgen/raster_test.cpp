/*
 * Checks the drawing code against values worked out by hand: paths become coverage masks, strokes
 * and dilation shape them, gradients give colours, and a canvas blends those through a mask. A
 * mask holds from 0 to 1 per pixel, the share of the pixel's square that the shape covers, so
 * expected values are plain areas. Pixel (x, y) spans x to x + 1 and y to y + 1, with its centre
 * half a pixel in, which explains the offsets of 0.5 in the gradient tests.
 */
#include "raster.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/case_name.hpp"

namespace artgen {
namespace {

// Added up in double, so that rounding over the 1024 pixels of a 32 by 32 mask stays far below the
// tolerances used.
double total(const Mask& m) {
    double sum = 0;
    for (const float v : m.values()) sum += v;
    return sum;
}

struct CoverageCase {
    std::string name;
    Path path;
    // Column and row of the one pixel looked at, which must lie within the 32 by 32 mask.
    int x;
    int y;
    float expected;
};

class Coverage : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(Coverage, PixelHoldsTheAreaOfTheShapeInsideIt) {
    const auto& c = GetParam();
    const Mask m = rasterise(c.path, 32, 32);
    EXPECT_NEAR(m.at(c.x, c.y), c.expected, 1e-3) << c.name;
}

// The same outline walked the other way, which turns its winding around without changing its area.
std::vector<Pt> reversed(std::vector<Pt> p) {
    return {p.rbegin(), p.rend()};
}

// A rect is given as x, y, width, height: the first spans 10.25 to 20.75, so pixels 10 and 20 are
// each covered by 0.75 and pixel 22 not at all. The shallow edge lies at y = 10 + x / 32; across
// pixel 16 its mean height is 10.515625, which leaves 0.484375 of the pixel below it.
INSTANTIATE_TEST_SUITE_P(
    Edges, Coverage,
    ::testing::Values(
        CoverageCase{"left edge a quarter into its pixel", Path().rect(10.25, 4, 10.5, 8), 10, 6, 0.75f},
        CoverageCase{"right edge a quarter short of its pixel", Path().rect(10.25, 4, 10.5, 8), 20, 6, 0.75f},
        CoverageCase{"inside", Path().rect(10.25, 4, 10.5, 8), 15, 6, 1.0f},
        CoverageCase{"outside", Path().rect(10.25, 4, 10.5, 8), 22, 6, 0.0f},
        CoverageCase{"top edge half into its row", Path().rect(2, 3.5, 8, 8), 5, 3, 0.5f},
        CoverageCase{"corner: a quarter of the pixel", Path().rect(2.5, 2.5, 8, 8), 2, 2, 0.25f},
        CoverageCase{"diagonal through the pixel's corners", Path().polygon({{0, 0}, {32, 0}, {0, 32}}), 10, 21, 0.5f},
        CoverageCase{"a shallow edge crossing several pixels of a row",
                     Path().polygon({{0, 10}, {32, 11}, {32, 32}, {0, 32}}), 16, 10, 0.484375f},
        CoverageCase{"shape hanging off the left side still fills the first column",
                     Path().rect(-40, 0, 50, 10), 0, 5, 1.0f},
        CoverageCase{"shape hanging off the right side", Path().rect(20, 0, 40, 10), 31, 5, 1.0f},
        CoverageCase{"shape hanging off the top", Path().rect(0, -20, 10, 25.5), 5, 5, 0.5f},
        CoverageCase{"overlapping shapes saturate instead of adding past full",
                     Path().rect(4, 4, 10, 10).rect(8, 8, 10, 10), 10, 10, 1.0f},
        CoverageCase{"an inner outline wound the other way cuts a hole",
                     Path()
                         .polygon({{2, 2}, {30, 2}, {30, 30}, {2, 30}})
                         .polygon(reversed({{10, 10}, {20, 10}, {20, 20}, {10, 20}})),
                     15, 15, 0.0f}),
    slots::testing::NamedCase{});

TEST(Rasterise, CoverageAddsUpToTheShapesArea) {
    // A slanted triangle cuts most of its pixels at odd angles; the coverage must still sum exactly.
    const Mask m = rasterise(Path().polygon({{3.3, 2.1}, {28.7, 9.4}, {11.2, 29.6}}), 32, 32);
    // Half the cross product of two sides: (25.4 * 27.5 - 7.9 * 7.3) / 2 = 320.415.
    const double area = std::abs((28.7 - 3.3) * (29.6 - 2.1) - (11.2 - 3.3) * (9.4 - 2.1)) / 2;
    EXPECT_NEAR(total(m), area, 1e-3);
}

TEST(Rasterise, ClockwiseAndAnticlockwiseFillTheSame) {
    const std::vector<Pt> tri{{3.3, 2.1}, {28.7, 9.4}, {11.2, 29.6}};
    const Mask a = rasterise(Path().polygon(tri), 32, 32);
    const Mask b = rasterise(Path().polygon(reversed(tri)), 32, 32);
    // Compared without tolerance: the winding may turn the sign of the sum but not its size in any
    // pixel.
    EXPECT_EQ(a.values(), b.values());
}

TEST(Stroke, JoinsOfAClosedOutlineDoNotCancel) {
    // Every piece of a stroke is wound the same way; a reversed piece would punch holes at the joins.
    const Path square = Path().polygon({{8, 8}, {24, 8}, {24, 24}, {8, 24}});
    // A width of 4 reaches 2 to each side of the outline, so the top side at y = 8 covers 6 to 10.
    // Row 2 and the middle at (16, 16) are well clear of it.
    const Mask m = rasterise(stroke(square, 4), 32, 32);
    EXPECT_NEAR(m.at(8, 8), 1.0f, 1e-3) << "corner";
    EXPECT_NEAR(m.at(16, 8), 1.0f, 1e-3) << "middle of a side";
    EXPECT_NEAR(m.at(16, 16), 0.0f, 1e-3) << "inside the outline";
    EXPECT_NEAR(m.at(16, 2), 0.0f, 1e-3) << "beyond the stroke's half-width";
}

TEST(Stroke, OpenLineHasRoundCapsAndItsWidth) {
    const Mask m = rasterise(stroke(Path().moveTo(8, 16).lineTo(24, 16), 6), 32, 32);
    // The line is 16 long and 6 wide, and the two caps make one disc of radius 3: 96 + 9 * pi,
    // about 124.3. The tolerance is wider than for straight edges to leave room for the round
    // caps.
    EXPECT_NEAR(total(m), 16 * 6 + std::numbers::pi * 9, 1.0);
}

TEST(Dilate, GrowsByTheRadiusAndNoFurther) {
    Mask dot(32, 32);
    dot(16, 16) = 1;
    const Mask grown = dilate(dot, 3);
    // Distances from the dot decide: 3 is still full and 4 is empty. The diagonal pixel (19, 19)
    // is about 4.24 away, where a square of the same radius would have filled it.
    EXPECT_FLOAT_EQ(grown.at(19, 16), 1.0f);
    EXPECT_FLOAT_EQ(grown.at(16, 13), 1.0f);
    EXPECT_FLOAT_EQ(grown.at(20, 16), 0.0f);
    EXPECT_LT(grown.at(19, 19), 0.5f) << "a disc, not a square";
}

TEST(Gradient, StopsHoldBeyondTheEndsAndMixBetween) {
    const std::vector<Stop> stops{{0, hex(0xFF0000)}, {0.5, hex(0x00FF00)}, {1, hex(0x0000FF)}};
    struct Case {
        double t;
        Rgba expected;
    };
    // 0.25 is halfway between the stops at 0 and 0.5, so red and green mix to 0.5 each, straight
    // on the channel values. Positions of -3 and 7 take the nearest end colour.
    for (const Case c : {Case{-3, hex(0xFF0000)}, Case{0, hex(0xFF0000)}, Case{0.25, Rgba{0.5f, 0.5f, 0, 1}},
                         Case{0.5, hex(0x00FF00)}, Case{1, hex(0x0000FF)}, Case{7, hex(0x0000FF)}}) {
        const Rgba got = colourAt(stops, c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6) << c.t;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6) << c.t;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6) << c.t;
    }
}

TEST(Gradient, LinearReachesItsEndColoursAtTheShapesEdges) {
    // A gradient laid across a 100 px button from x = 0 to x = 100: first and last pixels within a
    // hundredth of the end colours, the middle an even mix.
    const Paint p = linear({0, 0}, {100, 0}, {{0, hex(0x000000)}, {1, hex(0xFFFFFF)}});
    // The paint is evaluated at the pixel's centre: pixel 0 is at 0.5 of 100, giving 0.005, and
    // pixel 99 at 99.5, giving 0.995. Passing 49.5 lands exactly on 50.
    EXPECT_NEAR(p(0, 5).r, 0.005f, 1e-4);
    EXPECT_NEAR(p(99, 5).r, 0.995f, 1e-4);
    EXPECT_NEAR(p(49.5, 5).r, 0.5f, 1e-4);
    EXPECT_NEAR(p(42, 0).r, p(42, 77).r, 1e-6) << "a horizontal gradient does not change downwards";
}

TEST(Gradient, RadialGoesFromCentreToRim) {
    const Paint p = radial({16, 16}, 10, {{0, hex(0xFFFFFF)}, {1, hex(0x000000)}});
    // With the half pixel added, 15.5 is the centre itself and 25.5 lies exactly 10 away, on the
    // rim. The last point is outside the circle and keeps the rim's colour.
    EXPECT_NEAR(p(15.5, 15.5).r, 1.0f, 1e-6);
    EXPECT_NEAR(p(25.5, 15.5).r, 0.0f, 1e-6);
    EXPECT_NEAR(p(30, 30).r, 0.0f, 1e-6);
}

TEST(Canvas, HalfCoveredPixelOverColourIsAnEvenMix) {
    Canvas c(4, 1);
    c.fillAll(solid(hex(0x0000FF)));
    // The shape spans 1.5 to 4.5 and is cut off at the canvas edge: pixel 0 gets nothing, pixel 1
    // half, pixels 2 and 3 all. Half red over opaque blue leaves 0.5 of each, and alpha must stay
    // 1.
    const Mask half = rasterise(Path().rect(1.5, 0, 3, 1), 4, 1);
    c.fill(half, solid(hex(0xFF0000)));
    EXPECT_NEAR(c.pixel(0, 0).r, 0.0f, 1e-6);
    EXPECT_NEAR(c.pixel(1, 0).r, 0.5f, 1e-6);
    EXPECT_NEAR(c.pixel(1, 0).b, 0.5f, 1e-6);
    EXPECT_NEAR(c.pixel(1, 0).a, 1.0f, 1e-6);
    EXPECT_NEAR(c.pixel(3, 0).r, 1.0f, 1e-6);
}

TEST(Canvas, ErasedPixelsAreTransparent) {
    Canvas c(4, 4);
    c.fillAll(solid(hex(0xFFFFFF)));
    // The mask covers pixels 1 and 2 in both directions completely, so (1, 1) loses all its alpha
    // while (0, 0), outside it, keeps its own.
    c.erase(rasterise(Path().rect(1, 1, 2, 2), 4, 4));
    EXPECT_FLOAT_EQ(c.pixel(1, 1).a, 0.0f);
    EXPECT_FLOAT_EQ(c.pixel(0, 0).a, 1.0f);
}

}  // namespace
}  // namespace artgen
