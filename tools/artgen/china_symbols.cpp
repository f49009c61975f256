/*
 * Draws the symbols of the china theme and hands them over as a list of file name, size and draw
 * function. Nothing is painted while the list is built: the generator's main calls a picture's
 * function later, with a new Art for it. A draw function turns paths into masks and paints them
 * back to front, so the order of its calls decides which part covers which. y grows downwards, and
 * the coordinates are literals around x = 128, not derived from kSymbolSize, so they do not follow
 * a change of it.
 */
#include <cmath>
#include <numbers>

#include "pictures.hpp"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double S = kSymbolSize;
// Local to this source through the unnamed namespace: the other symbol sources give their own kInk
// another value, so a change here recolours this theme alone.
const Rgba kInk = hex(0x2A0505);
const Rgba kGold = hex(0xF5C542);
const Rgba kRed = hex(0xD62828);

// As the scatter symbol the lantern is smaller and sits higher, its body from y 46 to 170 instead
// of 52 to 196, which leaves the lower part of the plate to the banner. The caps, ribs and charm
// are placed from cy and ry, so they follow either size.
void lantern(Art& art, const Palette& p, bool scatter) {
    if (scatter) drawSpecialPlate(art, hex(0xFFB347), shade(p.primary, -0.35f));
    const double top = scatter ? 34 : 40;
    const double cy = scatter ? 108 : 124;
    const double ry = scatter ? 62 : 72;
    art.fill(art.mask(stroke(Path().moveTo(128, 0).lineTo(128, top), 4)), solid(kInk));
    const Mask body = art.mask(Path().ellipse(128, cy, 84, ry));
    art.halo(body, hex(0xFF7A3D), 14, 0.7f);
    art.shadow(body, 7, 5);
    art.body(body, radial({112, cy - 20}, 100, {{0, hex(0xFF6B5B)}, {0.7, kRed}, {1, hex(0x7A0C0C)}}), kInk, 4);
    // The ribs are ellipses as high as the body but narrower, so they meet at its top and bottom
    // like the wires of a round lantern. Multiplying by the body keeps the stroke's outer half
    // from spilling over the edge there.
    for (const double rx : {28.0, 58.0}) {
        const Mask rib = art.mask(stroke(Path().ellipse(128, cy, rx, ry), 4)).times(body);
        art.fill(rib, solid(shade(kRed, -0.35f)), 0.8f);
    }
    art.fill(art.mask(stroke(Path().moveTo(128, cy - ry).lineTo(128, cy + ry), 4)).times(body),
             solid(shade(kRed, -0.35f)), 0.8f);
    art.gloss(body, cy - ry, cy + ry, 0.3f);
    for (const double y : {cy - ry - 4, cy + ry - 10}) {
        const Mask cap = art.mask(Path().roundRect(94, y, 68, 16, 5));
        art.body(cap, metal(y, y + 16, kGold), kInk, 3);
    }
    if (!scatter) {
        // Five tassel threads, 7 apart at the top and 9 apart at y 246, so they fan out. They
        // start at cy + ry + 6, which is the bottom edge of the lower cap: 186 + 16 = 202.
        for (int i = -2; i <= 2; ++i) {
            const double x = 128 + i * 7;
            art.fill(art.mask(stroke(Path().moveTo(x, cy + ry + 6).lineTo(x + i * 2, 246), 4)), solid(kGold));
        }
    }
    // A gold knot charm in the middle, the lantern's lucky mark.
    const Mask charm = art.mask(Path().star(128, cy, 30, 17, 4, std::numbers::pi / 4).circle(128, cy, 15));
    art.body(charm, metal(cy - 30, cy + 30, kGold), kInk, 3);
    art.fill(art.mask(Path().circle(128, cy, 7)), solid(kRed));
    if (scatter) drawBanner(art, "SCATTER", p.primary);
}

// Built from the back: mane, horns, head, snout, then the features of the face. The horns start at
// y 66, below the head's top edge at 60, so they must be drawn before the head for it to hide
// their ends.
void dragon(Art& art, const Palette& p) {
    const Rgba green = hex(0x2E9E5B);
    const Mask mane = art.mask(Path().star(128, 118, 112, 78, 14, 0.1));
    art.halo(mane, hex(0xFFD86B), 18, 0.8f);
    art.body(mane, radial({128, 118}, 112, {{0.5, hex(0xFFB000)}, {1, hex(0xE8491D)}}), kInk, 4);
    for (const double side : {-1.0, 1.0}) {
        Path horn;
        horn.moveTo(128 + side * 30, 66).quadTo(128 + side * 54, 30, 128 + side * 44, 6);
        // The second moveTo starts a side branch on the horn itself: at y 40 the main curve is
        // about 43.5 from the middle, next to the branch's 44. Moving the main curve means moving
        // this point too.
        horn.moveTo(128 + side * 44, 40).quadTo(128 + side * 66, 38, 128 + side * 74, 18);
        const Mask h = art.mask(stroke(horn, 12));
        art.body(h, metal(6, 70, kGold), kInk, 3);
    }
    const Path headPath = Path().roundRect(66, 60, 124, 124, 52);
    const Mask head = art.mask(headPath);
    art.shadow(head, 8, 6);
    art.body(head, vertical(60, 184, shade(green, 0.35f), shade(green, -0.4f)), kInk, 5);
    const Mask snout = art.mask(Path().ellipse(128, 160, 50, 36));
    art.body(snout, vertical(124, 196, hex(0x8EE6A8), shade(green, -0.1f)), kInk, 4);
    art.fill(art.mask(Path().circle(112, 150, 6).circle(144, 150, 6)), solid(kInk));
    const Mask mouth = art.mask(Path().moveTo(96, 174).quadTo(128, 214, 160, 174).close());
    art.body(mouth, solid(hex(0xA0101A)), kInk, 3);
    for (int i = 0; i < 4; ++i) {
        const double x = 104 + i * 16;
        art.fill(art.mask(Path().polygon({{x, 176}, {x + 12, 176}, {x + 6, 188}})), solid(hex(0xFFFFFF)));
    }
    for (const double x : {102.0, 154.0}) {
        const Mask eye = art.mask(Path().circle(x, 106, 20));
        art.body(eye, solid(hex(0xFFF6D0)), kInk, 3);
        // The pupils shift 3 towards the nose, to x 105 and 151, while the glints below shift left
        // in both eyes, as if lit from one side.
        art.fill(art.mask(Path().circle(x + (x < 128 ? 3 : -3), 108, 10)), solid(kInk));
        art.fill(art.mask(Path().circle(x - 3, 102, 4)), solid(hex(0xFFFFFF)));
        const Mask brow = art.mask(stroke(Path().moveTo(x - 24, 84).quadTo(x, 70, x + 24, 84), 9));
        art.body(brow, solid(kRed), kInk, 2);
    }
    for (const double side : {-1.0, 1.0}) {
        const Mask whisker = art.mask(stroke(Path()
                                                 .moveTo(128 + side * 44, 160)
                                                 .cubicTo(128 + side * 84, 150, 128 + side * 72, 214,
                                                          128 + side * 104, 212),
                                             7));
        art.body(whisker, solid(kGold), kInk, 2);
    }
    (void)p;
}

void fan(Art& art, const Palette& p) {
    const double cx = 128;
    const double cy = 196;
    // Angles are in radians, and negative ones point up because y grows downwards. The fan opens
    // from -165.6 to -14.4 degrees, 151.2 in all, so its 12 folds take 12.6 degrees each.
    const double from = -kPi * 0.92;
    const double to = -kPi * 0.08;
    // The leaf is a ring sector from radius 40 to 124. The folds and the blossom are multiplied by
    // it, so they leave the inner part free for the ribs.
    const Mask leaf = art.mask(Path().sector(cx, cy, 124, from, to)).minus(art.mask(Path().circle(cx, cy, 40)));
    art.shadow(leaf, 7, 5);
    art.body(leaf, solid(kRed), kInk, 4);
    const int folds = 12;
    for (int i = 0; i < folds; ++i) {
        const double a0 = from + (to - from) * i / folds;
        const double a1 = from + (to - from) * (i + 1) / folds;
        const Mask fold = art.mask(Path().sector(cx, cy, 124, a0, a1)).times(leaf);
        // The gradient's first stop is at 0.3 * 124 = 37.2, just inside the leaf's inner edge, so
        // nearly the whole colour range shows. Odd and even folds take different colours, which
        // makes the pleats.
        art.fill(fold, radial({cx, cy}, 124, {{0.3, i % 2 ? hex(0xFFE1A8) : hex(0xFFD07A)}, {1, i % 2 ? hex(0xF05A3C) : kRed}}));
    }
    const Mask blossom = art.mask(Path().circle(156, 110, 12).circle(102, 124, 9).circle(130, 92, 8));
    art.body(blossom.times(leaf), solid(hex(0xFF9EC4)), hex(0xB0305A), 2);
    // Runs to folds inclusive: 12 folds have 13 borders, with a rib on each. A rib is 46 long, so
    // it reaches 6 into the leaf that starts at radius 40.
    for (int i = 0; i <= folds; ++i) {
        const double a = from + (to - from) * i / folds;
        const Mask rib = art.mask(stroke(Path().moveTo(cx, cy).lineTo(cx + 46 * std::cos(a), cy + 46 * std::sin(a)), 6));
        art.body(rib, solid(hex(0x7A3B12)), kInk, 1);
    }
    // The outer 10 units of the leaf. It is painted after the folds, which reach the same radius
    // and would cover it.
    const Mask rim = leaf.minus(art.mask(Path().circle(cx, cy, 114)));
    art.fill(rim, metal(30, 200, kGold));
    const Mask pivot = art.mask(Path().circle(cx, cy, 12));
    art.body(pivot, metal(cy - 12, cy + 12, kGold), kInk, 3);
    art.fill(art.mask(stroke(Path().moveTo(cx, cy + 8).quadTo(cx + 10, cy + 34, cx - 4, 250), 5)), solid(kRed));
    (void)p;
}

void coin(Art& art, const Palette& p) {
    const Mask disc = art.mask(Path().circle(128, 128, 104));
    art.halo(disc, hex(0xFFE58A), 12, 0.5f);
    art.shadow(disc, 8, 6);
    art.body(disc, metal(24, 232, kGold), hex(0x6B4200), 4);
    // Only prepared here; the cut comes at the very end. The rim's stroke of 8 lies half inside
    // this square, so the cut leaves its outer 4.
    const Mask hole = art.mask(Path().rect(104, 104, 48, 48));
    const Mask innerRing = art.mask(stroke(Path().circle(128, 128, 82), 6));
    const Mask holeRim = art.mask(stroke(Path().rect(104, 104, 48, 48), 8));
    art.fill(innerRing.unite(holeRim), solid(hex(0xB07A10)));
    for (int i = 0; i < 4; ++i) {
        // Quarter turns put the marks at (182, 128), (128, 182), (74, 128) and (128, 74). At
        // distance 54 they fit between the hole's rim and the inner ring.
        const double a = kPi / 2 * i;
        const double x = 128 + 54 * std::cos(a);
        const double y = 128 + 54 * std::sin(a);
        const Mask mark = art.mask(Path().roundRect(x - 12, y - 12, 24, 24, 4));
        art.fill(mark.minus(art.mask(Path().rect(x - 5, y - 5, 10, 10))), solid(hex(0xA06A08)));
    }
    art.gloss(disc, 24, 200, 0.35f);
    // The square hole is cut right through, so the reel shows in it.
    art.canvas.erase(hole);
    (void)p;
}

void drum(Art& art, const Palette& p) {
    // The sticks come first, so the skin covers their lower ends and they seem to stand behind the
    // drum. They cross at about y 85, just under the skin's upper edge at 80.
    const Mask sticks = art.mask(stroke(Path().moveTo(70, 20).lineTo(150, 110).moveTo(186, 20).lineTo(106, 110), 12));
    art.body(sticks, solid(hex(0xC98A4B)), kInk, 3);
    art.fill(art.mask(Path().circle(70, 20, 14).circle(186, 20, 14)), solid(hex(0xF2F2F2)));
    const Mask side = art.mask(Path().rect(40, 110, 176, 96).ellipse(128, 206, 88, 30));
    art.shadow(side, 8, 6);
    art.body(side, linear({40, 0}, {216, 0}, {{0, hex(0x7A0C0C)}, {0.35, hex(0xFF5040)}, {1, hex(0x6A0808)}}), kInk, 4);
    const Mask skin = art.mask(Path().ellipse(128, 110, 88, 30));
    art.body(skin, radial({128, 104}, 90, {{0, hex(0xFFF1D0)}, {1, hex(0xD8B07A)}}), kInk, 4);
    for (const double y : {124.0, 196.0}) {
        for (int i = 0; i < 9; ++i) {
            const double x = 52 + i * 19;
            // Half the height of the drum's ellipse at this x, so the row of studs curves with the
            // drum. At x = 128 it is 30 and the upper stud lands at 124 + 13.5 = 137.5; at x = 52
            // it is about 15.1, giving 130.8. The max keeps the root's argument from going
            // negative should a stud be placed beyond the drum's edge, 88 from the middle.
            const double bulge = 30 * std::sqrt(std::max(0.0, 1 - std::pow((x - 128) / 88, 2)));
            art.fill(art.mask(Path().circle(x, y + bulge * 0.45, 5)), metal(y, y + 20, kGold));
        }
    }
    const Mask band = art.mask(stroke(Path().moveTo(44, 160).quadTo(128, 200, 212, 160), 8)).times(side);
    art.fill(band, metal(150, 200, kGold));
    (void)p;
}

void firecracker(Art& art, const Palette& p) {
    for (int i = 0; i < 3; ++i) {
        const double angle = -0.3 + 0.3 * i;
        // The rotation is applied first, about the tube's own centre, and the move second; the
        // other way round the tube would swing about the picture's corner. The middle tube stands
        // upright at (128, 136), the outer ones lean 0.3 radians outwards at y 150.
        const Affine place = Affine::translate(68 + 60 * i, 150 - (i == 1 ? 14 : 0)).after(Affine::rotate(angle));
        const Mask tube = art.mask(Path().roundRect(-24, -64, 48, 128, 8).transformed(place));
        art.shadow(tube, 6, 5);
        // The gradient's ends go through the same transform as the tube, so the shine runs across
        // a leaning tube too.
        art.body(tube, linear(place.apply({-24, 0}), place.apply({24, 0}),
                              {{0, hex(0x8A0C0C)}, {0.4, hex(0xFF5A4A)}, {1, hex(0x7A0808)}}),
                 kInk, 3);
        for (const double y : {-50.0, 50.0}) {
            art.fill(art.mask(Path().rect(-24, y - 5, 48, 10).transformed(place)).times(tube), solid(kGold));
        }
        // The fuse's ends are moved with the tube, but the bend between them is set in picture
        // coordinates. For the middle tube they are (128, 72) and (136, 46), where the spark sits.
        const Pt top = place.apply({0, -64});
        const Pt tip = place.apply({8, -90});
        art.fill(art.mask(stroke(Path().moveTo(top.x, top.y).quadTo(top.x - 6, top.y - 16, tip.x, tip.y), 4)),
                 solid(hex(0xE8D8B0)));
        if (i == 1) {
            const Mask spark = art.mask(Path().star(tip.x, tip.y, 22, 7, 8));
            art.halo(spark, hex(0xFFD23F), 12, 0.9f);
            art.fill(spark, radial(tip, 22, {{0, hex(0xFFFFFF)}, {1, hex(0xFFB000)}}));
        }
    }
    (void)p;
}

}  // namespace

std::vector<Picture> chinaPictures() {
    // The draw functions keep a reference to the palette and run after this function has returned,
    // so paletteOf must give a reference to an object that lives on, not a temporary.
    const Palette& p = paletteOf("china");
    const std::string d = "china/";
    std::vector<Picture> out{
        {d + "Wild.png", kSymbolSize, kSymbolSize, [&p](Art& a) { drawWild(a, p); }},
        {d + "Lantern.png", kSymbolSize, kSymbolSize, [&p](Art& a) { lantern(a, p, true); }},
        {d + "Dragon.png", kSymbolSize, kSymbolSize, [&p](Art& a) { dragon(a, p); }},
        {d + "Fan.png", kSymbolSize, kSymbolSize, [&p](Art& a) { fan(a, p); }},
        {d + "Coin.png", kSymbolSize, kSymbolSize, [&p](Art& a) { coin(a, p); }},
        {d + "Drum.png", kSymbolSize, kSymbolSize, [&p](Art& a) { drum(a, p); }},
        {d + "PayPal.png", kSymbolSize, kSymbolSize, [](Art& a) { drawCashNote(a); }},
        {d + "Amazon.png", kSymbolSize, kSymbolSize, [](Art& a) { drawGiftCard(a); }},
        {d + "Jackpot.png", kSymbolSize, kSymbolSize, [&p](Art& a) { drawJackpot(a, p); }},
        {d + "Firecracker.png", kSymbolSize, kSymbolSize, [&p](Art& a) { firecracker(a, p); }},
    };
    const std::vector<std::pair<std::string, Rgba>> royals{
        {"A", hex(0xE63946)}, {"K", hex(0xF5B700)}, {"Q", hex(0x2E9E5B)}, {"J", hex(0x3A86FF)}};
    for (const auto& [letter, colour] : royals) {
        // The letter and its colour are copied into the function: royals is gone by the time it is
        // called.
        out.push_back({d + letter + ".png", kSymbolSize, kSymbolSize,
                       [&p, l = letter, c = colour](Art& a) { drawCardLetter(a, l, c, p); }});
    }
    return out;
}

}  // namespace artgen
