#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/scene/geometry.hpp"

namespace slots {

// Canvas pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] int width() const { return x1 - x0; }
    [[nodiscard]] int height() const { return y1 - y0; }
    [[nodiscard]] PixelBox intersect(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The pixels a design-space rectangle touches, rounded outwards.
[[nodiscard]] PixelBox pixelsAround(const Rect& r);

struct CanvasSource;

// One thing the software canvas draws: a fill, a picture (tinted and faded) or a coverage mask (a
// run of text, a turned fill) in one colour. An upright one covers whole pixels, `dst`, with the
// `src` part of its source stretched over them; any other is mapped onto the canvas by `toCanvas`
// (source pixels to canvas pixels) and sampled with smooth edges.
struct DrawOp {
    enum class Kind : std::uint8_t { Fill, Picture, Mask };
    Kind kind = Kind::Fill;
    bool upright = true;
    std::uint8_t alpha = 255;            // the opacity it is drawn with (a fill's own alpha included)
    std::uint32_t colour = 0xFFFFFF;     // RGB of a fill or mask; a picture's tint
    std::uint64_t source = 0;            // which picture or mask (ids are never reused); 0 for a fill
    PixelBox dst;                        // upright: the pixels covered
    Rect src;                            // the part of the source shown, in source pixels
    Affine toCanvas;                     // not upright: source pixels to canvas pixels
    PixelBox clip;                       // the clip it was drawn under
    PixelBox bounds;                     // every pixel it may change: its extent within the clip
    const CanvasSource* what = nullptr;  // where its pixels come from; not part of what it draws

    // Whether two operations put the same pixels on the same canvas.
    [[nodiscard]] bool sameDrawing(const DrawOp& o) const;
    [[nodiscard]] std::uint64_t hash() const;
};

// Finds the parts of the canvas that differ between two frames' lists. A pixel is left alone when
// the operations touching it are the same, in the same order, in both frames; so every operation of
// one list that is not paired with an equal one of the other (pairs keep their order) marks its
// bounds as changed. Pairs are found by the unchanged beginning and end of the lists and, between
// them, by taking each new operation's first equal old one after the last pair.
class ChangeFinder {
  public:
    // The bounds of the unpaired operations of both lists (unmerged, possibly overlapping).
    void find(std::span<const DrawOp> before, std::span<const DrawOp> after, std::vector<PixelBox>& changed);

  private:
    std::unordered_map<std::uint64_t, std::vector<int>> byHash_;
    std::vector<char> paired_;
};

}  // namespace slots
