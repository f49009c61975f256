#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/scene/geometry.hpp"
#include "platform/sdl/picture_decoder.hpp"

namespace slots {

// A rounded, bordered panel at its own pixel size: fill colour at the top, gradient colour at the
// bottom, corner radius and border in pixels.
struct ShapeLook {
    int w = 1;
    int h = 1;
    Color top;
    Color bottom;
    int radius = 0;
    int border = 0;
    Color borderColor{0, 0, 0, 0};
};

// A colour in one word, 0xRRGGBBAA, and back: keys of cached shapes.
[[nodiscard]] std::uint32_t packColor(Color c);
[[nodiscard]] Color unpackColor(std::uint32_t v);

// The colour a fraction `t` of the way from `a` to `b`, each channel rounded.
[[nodiscard]] Color mixColor(Color a, Color b, float t);

// An upright vertical gradient without corners or border is one colour a row, so it needs no
// picture: runs of rows that round to the same colour come out as one band each, a hundred or so
// for a full-screen gradient. The rows are those the shape would have rasterised at the panel's
// own size, so at rest the pixels are the same. `band` gets each band's canvas rows and columns
// [x0, x1) x [y0, y1) and its colour.
void forEachGradientBand(const Affine& world, const Rect& local, Color top, Color bottom,
                         const std::function<void(int x0, int y0, int x1, int y1, Color c)>& band);

// Rasterises the shape, anti-aliased, into `pixels` (ARGB8888 words, `pitch` bytes a row), with
// straight alpha or with the colours premultiplied by it. Returns the rectangle of fully opaque
// pixels (the first run of solid rows, or the solid run through the centre of a shape without one).
PixelRect rasterizeShape(const ShapeLook& look, std::uint32_t* pixels, std::size_t pitch, bool premultiplied);

}  // namespace slots
