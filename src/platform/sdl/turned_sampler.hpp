#pragma once

#include <cstddef>
#include <cstdint>

namespace slots {

// A picture of premultiplied ARGB words, `stride` words a row.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int w = 0;
    int h = 0;
    std::size_t stride = 0;
};

// Samples `count` canvas pixels along a row of a picture under an affine map (a wheel turning),
// as pixman's bilinear filter samples it: `u`, `v` are the picture position in 16.16 fixed point
// that the first pixel's centre maps to, `du`, `dv` the step from one pixel to the next; each
// pixel blends the four texels around its position by 7-bit fractions, texels off the picture
// being transparent. A pixel depends on its own position only, so a row sampled in pieces is the
// row sampled whole. Several times faster than pixman's own path where the processor has AVX2;
// `plain` keeps to the path of processors without it.
void sampleTurnedRow(const PixelView& picture, std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv,
                     int count, std::uint32_t* out, bool plain = false);

// The same for a picture stretched upright (a popup growing in), as pixman's bilinear filter
// samples it with its edges padded: `u` is the column (16.16) the first pixel's centre maps to and
// `du` the step, `v` the row, the same along the whole row; texels off the picture are those of
// its nearest edge.
void sampleStretchedRow(const PixelView& picture, std::int32_t u, std::int32_t v, std::int32_t du, int count,
                        std::uint32_t* out, bool plain = false);

}  // namespace slots
