#include <cmath>
#include <numbers>

#include "pictures.hpp"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgba kInk = hex(0x10142A);
const Rgba kGold = hex(0xF5C542);

// Lucky, the tutorials' guide: a gold coin with a face, little arms and a clover on top, waving.
void guide(Art& art) {
    const double w = art.w();
    const double h = art.h();
    const double cx = w / 2;
    const double cy = h * 0.56;
    const double r = w * 0.4;
    // Feet under the coin.
    const Mask feet = art.mask(Path().ellipse(cx - r * 0.42, cy + r * 1.02, r * 0.3, r * 0.14)
                                   .ellipse(cx + r * 0.42, cy + r * 1.02, r * 0.3, r * 0.14));
    art.body(feet, solid(hex(0x8A5A10)), kInk, 3);
    // The arms: the left hangs, the right waves.
    const Mask arms = art.mask(stroke(Path()
                                          .moveTo(cx - r * 0.9, cy + r * 0.15)
                                          .quadTo(cx - r * 1.25, cy + r * 0.5, cx - r * 1.1, cy + r * 0.8)
                                          .moveTo(cx + r * 0.88, cy - r * 0.05)
                                          .quadTo(cx + r * 1.25, cy - r * 0.35, cx + r * 1.12, cy - r * 0.78),
                                      r * 0.16));
    art.body(arms, solid(hex(0xD99A00)), kInk, 3);
    art.body(art.mask(Path().circle(cx - r * 1.1, cy + r * 0.82, r * 0.14).circle(cx + r * 1.12, cy - r * 0.8, r * 0.14)),
             solid(hex(0xFFFFFF)), kInk, 3);
    // The coin.
    const Mask coin = art.mask(Path().circle(cx, cy, r));
    art.shadow(coin, 8, 6);
    art.body(coin, metal(cy - r, cy + r, kGold), hex(0x6B4200), 4);
    art.fill(art.mask(stroke(Path().circle(cx, cy, r * 0.84), 5)), solid(hex(0xB07A10)));
    // Its face: big eyes with a shine, rosy cheeks, a wide smile.
    for (int side : {-1, 1}) {
        const double ex = cx + side * r * 0.32;
        const double ey = cy - r * 0.12;
        art.body(art.mask(Path().ellipse(ex, ey, r * 0.15, r * 0.2)), solid(hex(0xFFFFFF)), kInk, 3);
        art.fill(art.mask(Path().circle(ex + r * 0.03, ey + r * 0.03, r * 0.09)), solid(kInk));
        art.fill(art.mask(Path().circle(ex + r * 0.06, ey - r * 0.02, r * 0.03)), solid(hex(0xFFFFFF)));
        art.fill(art.mask(Path().ellipse(cx + side * r * 0.55, cy + r * 0.22, r * 0.13, r * 0.08)), solid(hex(0xFF6F61)),
                 0.55f);
    }
    const Mask smile = art.mask(Path()
                                    .moveTo(cx - r * 0.32, cy + r * 0.2)
                                    .quadTo(cx, cy + r * 0.75, cx + r * 0.32, cy + r * 0.2)
                                    .quadTo(cx, cy + r * 0.36, cx - r * 0.32, cy + r * 0.2)
                                    .close());
    art.body(smile, solid(hex(0x7A1E12)), kInk, 2);
    art.gloss(coin, cy - r, cy - r * 0.2, 0.35f);
    // A four-leaf clover on top, for luck.
    const double top = cy - r - r * 0.18;
    Path leaves;
    for (int i = 0; i < 4; ++i) {
        const double a = -kPi / 4 + i * kPi / 2;
        leaves.circle(cx + std::cos(a) * r * 0.17, top + std::sin(a) * r * 0.17, r * 0.15);
    }
    art.fill(art.mask(stroke(Path().moveTo(cx, top).quadTo(cx + r * 0.1, top + r * 0.2, cx + r * 0.02, cy - r * 0.95), 5)),
             solid(hex(0x1B7A2E)));
    art.body(art.mask(leaves), vertical(top - r * 0.3, top + r * 0.3, hex(0x7BE07F), hex(0x1B7A2E)), kInk, 3);
}

// The pointer the tutorials and hints show next to what they mean: a bold gold arrow pointing up
// (the screens turn it towards its target).
void pointerArrow(Art& art) {
    const double w = art.w();
    const double h = art.h();
    const Mask arrow = art.mask(Path().polygon({{w / 2, 8},
                                                {w - 10, h * 0.48},
                                                {w * 0.66, h * 0.48},
                                                {w * 0.66, h - 10},
                                                {w * 0.34, h - 10},
                                                {w * 0.34, h * 0.48},
                                                {10, h * 0.48}}));
    art.halo(arrow, hex(0xFFF2B0), 8, 0.8f);
    art.body(arrow, metal(8, h - 10, kGold), hex(0x6B4200), 4);
    art.gloss(arrow, 8, h * 0.5, 0.4f);
}

// The tail of a speech bubble, pointing down from the bubble's edge to who speaks or what is meant.
// Its top runs off the picture, so where it joins the bubble it has no outline.
void bubbleTail(Art& art) {
    const double w = art.w();
    const double h = art.h();
    const Mask tail = art.mask(Path().polygon({{w * 0.12, -8}, {w * 0.88, -8}, {w * 0.5, h - 4}}));
    art.body(tail, vertical(0, h, hex(0xF2F8FE), hex(0xE3F2FD)), hex(0x1565C0), 4);
}

}  // namespace

std::vector<Picture> guidePictures() {
    return {
        {"ui/guide.png", 240, 320, guide},
        {"ui/pointer_arrow.png", 96, 128, pointerArrow},
        {"ui/bubble_tail.png", 72, 64, bubbleTail},
    };
}

}  // namespace artgen
