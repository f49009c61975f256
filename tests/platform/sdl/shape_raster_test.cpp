/*
 * Compares the shape rasteriser with a slow reference that computes each pixel independently. The
 * reference, eachPixel, finds a pixel's distance to the rounded outline and derives edge coverage
 * and border mix from it; the test draws a table of shapes both ways and demands identical pixels,
 * with no tolerance.
 */
#include "platform/sdl/shape_raster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace slots {
namespace {

// Every pixel worked out on its own from its distance to the rounded outline: what the rasteriser
// gives, however many rows and runs of a row it fills or copies instead.
std::vector<std::uint32_t> eachPixel(const ShapeLook& look) {
    const int w = look.w, h = look.h;
    const float hw = static_cast<float>(w) * 0.5f, hh = static_cast<float>(h) * 0.5f;
    // A radius larger than half the shorter side is cut down to it: 400 on the 301-pixel circle
    // becomes 150.5.
    const float r = std::min(static_cast<float>(look.radius), std::min(hw, hh));
    const float bw = static_cast<float>(look.border);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // A single row has no gradient to run along and takes the top colour, which also avoids
        // dividing by zero.
        const Color fill =
            mixColor(look.top, look.bottom, h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0);
        const float qy = std::abs(static_cast<float>(y) + 0.5f - hh) - (hh - r);
        for (int x = 0; x < w; ++x) {
            const float qx = std::abs(static_cast<float>(x) + 0.5f - hw) - (hw - r);
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            // Negative inside the outline, positive outside, in pixels. On the 240-pixel circle,
            // pixel (0, 120) is about 119.5 from the centre, so d is about -0.5 and the pixel is
            // almost fully covered.
            const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            Color c = fill;
            // The fill passes into the border over one pixel: with a border of 5, from d = -5.5
            // (all fill) to -4.5 (all border).
            if (bw > 0) c = mixColor(fill, look.borderColor, std::clamp(d + bw + 0.5f, 0.0f, 1.0f));
            const auto a = static_cast<std::uint32_t>(std::lround(static_cast<float>(c.a) * coverage));
            const auto mul = [a](std::uint32_t v) {
                if (a == 255) return v;
                // Divides v * a by 255, rounded, without a division: 200 at alpha 128 gives 25728,
                // then (25728 + 100) >> 8 = 100.
                const std::uint32_t t = v * a + 0x80;
                return (t + (t >> 8)) >> 8;
            };
            out[static_cast<std::size_t>(y) * w + x] = (a << 24) | (mul(c.r) << 16) | (mul(c.g) << 8) | mul(c.b);
        }
    }
    return out;
}

TEST(ShapeRaster, EveryPixelIsTheOutlinesOwnWhateverIsFilledOrCopied) {
    const Color gold = Color::rgb(0xFFD54F), deep{30, 24, 70, 255}, light{58, 47, 122, 255};
    const struct {
        const char* what;
        ShapeLook look;
    } cases[] = {
        {"a popup window: gradient, rounded, bordered", {920, 800, light, deep, 40, 5, gold}},
        {"a full-screen panel", {1920, 1080, light, deep, 24, 3, gold}},
        {"a circle", {301, 301, gold, gold, 400, 0, {}}},
        {"a bordered circle with a gradient", {240, 240, light, deep, 120, 6, gold}},
        {"a pill", {260, 70, light, deep, 35, 2, gold}},
        {"a translucent card", {400, 300, Color{255, 255, 255, 90}, Color{255, 255, 255, 40}, 30, 0, {}}},
        {"a radius under the border", {200, 120, light, deep, 2, 8, gold}},
        {"one column", {1, 50, light, deep, 10, 0, {}}},
        {"one row", {50, 1, light, deep, 10, 1, gold}},
    };
    // Differing pixels are counted, so a broken shape gives one failure bearing its name instead
    // of one for each pixel.
    for (const auto& c : cases) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.look.w) * static_cast<std::size_t>(c.look.h));
        (void)rasterizeShape(c.look, pixels.data(), static_cast<std::size_t>(c.look.w) * 4, true);
        const std::vector<std::uint32_t> expected = eachPixel(c.look);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) differ += pixels[i] != expected[i] ? 1 : 0;
        EXPECT_EQ(differ, 0u) << c.what;
    }
}

}  // namespace
}  // namespace slots
