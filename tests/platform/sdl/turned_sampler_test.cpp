#include "platform/sdl/turned_sampler.hpp"

#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace slots {
namespace {

// The turned sampler stands in for pixman's bilinear filter, so pixman is the reference: small
// pictures of random premultiplied pixels (opaque, clear and in between) turned, scaled and moved
// under the canvas by random maps, every pixel compared, on both the wide path and the plain one.
// The rows reach past every edge of the picture, where texels are transparent.
TEST(TurnedSampler, SamplesAsPixmansBilinearFilter) {
    std::mt19937 random(7);
    const auto upTo = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int trial = 0; trial < 200; ++trial) {
        const int w = 2 + upTo(50), h = 2 + upTo(50);
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (std::uint32_t& p : picture) {
            const int kind = upTo(4);
            const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint32_t>(upTo(256));
            const auto channel = [&] { return static_cast<std::uint32_t>(upTo(static_cast<int>(a) + 1)); };
            p = (a << 24) | (channel() << 16) | (channel() << 8) | channel();
        }
        const double angle = upTo(3600) / 10.0 * std::numbers::pi / 180.0, scale = 0.4 + upTo(250) / 100.0;
        pixman_f_transform_t f;
        pixman_f_transform_init_identity(&f);
        f.m[0][0] = std::cos(angle) / scale;
        f.m[0][1] = -std::sin(angle) / scale;
        f.m[0][2] = upTo(2000) / 100.0 - 10;
        f.m[1][0] = std::sin(angle) / scale;
        f.m[1][1] = std::cos(angle) / scale;
        f.m[1][2] = upTo(2000) / 100.0 - 10;
        pixman_transform_t t;
        ASSERT_TRUE(pixman_transform_from_pixman_f_transform(&t, &f));
        pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, picture.data(), w * 4);
        pixman_image_set_transform(source, &t);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        constexpr int kSide = 80;
        std::vector<std::uint32_t> expected(kSide * kSide), got(kSide * kSide);
        pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, expected.data(), kSide * 4);
        const int sx = upTo(20) - 10, sy = upTo(20) - 10;
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, sx, sy, 0, 0, 0, 0, kSide, kSide);
        pixman_image_unref(target);
        pixman_image_unref(source);
        const PixelView view{picture.data(), w, h, static_cast<std::size_t>(w)};
        for (const bool plain : {false, true}) {
            for (int y = 0; y < kSide; ++y) {
                pixman_vector_t v{{pixman_int_to_fixed(sx) + pixman_fixed_1 / 2,
                                   pixman_int_to_fixed(sy + y) + pixman_fixed_1 / 2, pixman_fixed_1}};
                ASSERT_TRUE(pixman_transform_point_3d(&t, &v));
                sampleTurnedRow(view, v.vector[0], v.vector[1], t.matrix[0][0], t.matrix[1][0], kSide,
                                got.data() + y * kSide, plain);
            }
            int differ = 0;
            for (std::size_t i = 0; i < got.size(); ++i) differ += got[i] != expected[i] ? 1 : 0;
            ASSERT_EQ(differ, 0) << "trial " << trial << (plain ? ", plain path" : ", wide path");
        }
    }
}

// Stretched upright, pixman pads the picture's edges instead: a table of pictures drawn at other
// sizes (shrunk as a popup grows in, grown past its size, one row or one column, by a scale that
// is no whole fraction), each from a corner before, on or past the drawn picture's own, so rows
// start and end off its edges.
TEST(TurnedSampler, SamplesStretchedPicturesAsPixmansPaddedFilter) {
    struct Case {
        int w, h;          // the picture
        int drawnW, drawnH;  // the size it is stretched to
        int sx, sy;        // the first canvas pixel, counted from the drawn picture's corner
    };
    const Case cases[] = {
        {40, 30, 13, 9, 0, 0},  {40, 30, 13, 9, -3, -2}, {64, 48, 192, 150, 5, 7}, {64, 48, 61, 47, -6, 40},
        {1, 20, 9, 33, -2, -2}, {25, 1, 70, 4, 3, -1},   {2, 2, 37, 37, -4, -4},   {97, 53, 96, 53, 0, 0},
        {50, 50, 50, 49, 2, 0}, {33, 17, 1, 1, 0, 0},
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h));
        for (std::uint32_t& p : picture) {
            const std::uint32_t a = random() % 3 == 0 ? 255 : random() % 256;
            const auto channel = [&] { return static_cast<std::uint32_t>(random() % (a + 1)); };
            p = (a << 24) | (channel() << 16) | (channel() << 8) | channel();
        }
        pixman_f_transform_t f;
        pixman_f_transform_init_scale(&f, static_cast<double>(c.w) / c.drawnW, static_cast<double>(c.h) / c.drawnH);
        pixman_transform_t t;
        ASSERT_TRUE(pixman_transform_from_pixman_f_transform(&t, &f));
        pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, c.w, c.h, picture.data(), c.w * 4);
        pixman_image_set_transform(source, &t);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
        const int outW = c.drawnW + 8, outH = c.drawnH + 8;
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(outW) * outH), got(expected.size());
        pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, outW, outH, expected.data(), outW * 4);
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, c.sx, c.sy, 0, 0, 0, 0, outW, outH);
        pixman_image_unref(target);
        pixman_image_unref(source);
        const PixelView view{picture.data(), c.w, c.h, static_cast<std::size_t>(c.w)};
        for (const bool plain : {false, true}) {
            for (int y = 0; y < outH; ++y) {
                pixman_vector_t v{{pixman_int_to_fixed(c.sx) + pixman_fixed_1 / 2,
                                   pixman_int_to_fixed(c.sy + y) + pixman_fixed_1 / 2, pixman_fixed_1}};
                ASSERT_TRUE(pixman_transform_point_3d(&t, &v));
                sampleStretchedRow(view, v.vector[0], v.vector[1], t.matrix[0][0], outW, got.data() + y * outW,
                                   plain);
            }
            int differ = 0;
            for (std::size_t i = 0; i < got.size(); ++i) differ += got[i] != expected[i] ? 1 : 0;
            EXPECT_EQ(differ, 0) << c.w << "x" << c.h << " drawn " << c.drawnW << "x" << c.drawnH << " from "
                                 << c.sx << "," << c.sy << (plain ? ", plain path" : ", wide path");
        }
    }
}

}  // namespace
}  // namespace slots
