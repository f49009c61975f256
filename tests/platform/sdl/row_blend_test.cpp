#include "platform/sdl/row_blend.hpp"

#include <gtest/gtest.h>
#include <pixman.h>

#include <random>
#include <vector>

namespace slots {
namespace {

// Pictures blended here must look as those pixman composites, so pixman is the reference: rows of
// random premultiplied pixels (opaque, clear and in between) over rows of random canvas pixels, at
// full opacity and below it, every pixel compared, on both the wide path and the plain one. The
// row lengths leave a tail the wide path hands to the plain one.
TEST(RowBlend, BlendsAsPixmansOver) {
    std::mt19937 random(5);
    const auto pixel = [&random](bool premultiplied) {
        const int kind = static_cast<int>(random() % 4);
        const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
        const auto channel = [&] { return static_cast<std::uint32_t>(random() % ((premultiplied ? a : 255) + 1)); };
        return (a << 24) | (channel() << 16) | (channel() << 8) | channel();
    };
    for (const int count : {1, 7, 8, 45, 300}) {
        for (const int alpha : {255, 254, 128, 1, 0}) {
            std::vector<std::uint32_t> source(static_cast<std::size_t>(count)), canvas(source.size());
            for (std::uint32_t& p : source) p = pixel(true);
            for (std::uint32_t& p : canvas) p = pixel(false);
            std::vector<std::uint32_t> expected = canvas;
            pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, count, 1, source.data(), count * 4);
            pixman_image_t* onto = pixman_image_create_bits(PIXMAN_a8r8g8b8, count, 1, expected.data(), count * 4);
            const pixman_color_t opacity{0, 0, 0, static_cast<std::uint16_t>(alpha * 0x101)};
            pixman_image_t* mask = alpha == 255 ? nullptr : pixman_image_create_solid_fill(&opacity);
            pixman_image_composite32(PIXMAN_OP_OVER, from, mask, onto, 0, 0, 0, 0, 0, 0, count, 1);
            if (mask != nullptr) pixman_image_unref(mask);
            pixman_image_unref(onto);
            pixman_image_unref(from);
            for (const bool plain : {false, true}) {
                std::vector<std::uint32_t> got = canvas;
                blendRowOver(source.data(), got.data(), count, static_cast<std::uint8_t>(alpha), plain);
                int differ = 0;
                for (std::size_t i = 0; i < got.size(); ++i) differ += got[i] != expected[i] ? 1 : 0;
                EXPECT_EQ(differ, 0) << count << " pixels at opacity " << alpha << (plain ? ", plain" : ", wide");
            }
        }
    }
}

}  // namespace
}  // namespace slots
