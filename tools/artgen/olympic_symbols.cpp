/*
 * Lists the pictures of the "olympic" machine and paints the symbols that are its own.
 * olympicPictures() only builds a table of paths, sizes and lambdas; the painting happens when a
 * caller runs an entry's draw on an Art. The helpers paint back to front, so the order of calls
 * decides what covers what. Most coordinates are absolute figures for a 256 unit square with y
 * growing downwards, while flame() and torch() place themselves by their arguments.
 */
#include <cmath>
#include <numbers>

#include "pictures.hpp"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double S = kSymbolSize;
const Rgba kInk = hex(0x0A1430);
const Rgba kGold = hex(0xF5C542);

void flame(Art& art, double cx, double base, double height, double width) {
    // The right side is one curve from tip to foot. The left one stops at three quarters of the
    // height, a little left of centre, and close() runs straight from there to the tip, which
    // makes the flame lopsided. The foot stays at base + 4 whatever the scale, so the inner tongue
    // is rooted in the outer one.
    const auto tongue = [&](double scale) {
        return Path()
            .moveTo(cx, base - height * scale)
            .cubicTo(cx + width * 0.9 * scale, base - height * 0.55 * scale, cx + width * scale, base,
                     cx, base + 4)
            .cubicTo(cx - width * scale, base, cx - width * 0.6 * scale, base - height * 0.5 * scale,
                     cx - width * 0.15 * scale, base - height * 0.75 * scale)
            .close();
    };
    const Mask outer = art.mask(tongue(1.0));
    art.halo(outer, hex(0xFF9A3D), 14, 0.9f);
    art.body(outer, vertical(base - height, base, hex(0xFFD23F), hex(0xE8491D)), hex(0x7A1A00), 3);
    art.fill(art.mask(tongue(0.6)), vertical(base - height * 0.6, base, hex(0xFFFBE0), hex(0xFFC93C)));
}

// top is the y where the handle begins, not the top of the drawing: the flame's tip lies 100 *
// scale above it and the handle ends 130 * scale below. For the wild (top 100, scale 0.78) that is
// y 22 to about 201.
void torch(Art& art, double cx, double top, double scale) {
    const Path handle = Path().polygon({{cx - 30 * scale, top}, {cx + 30 * scale, top}, {cx + 10 * scale, top + 130 * scale},
                                        {cx - 10 * scale, top + 130 * scale}});
    const Mask h = art.mask(handle);
    art.shadow(h, 6, 4);
    art.body(h, linear({cx - 30 * scale, 0}, {cx + 30 * scale, 0},
                       {{0, hex(0x9E7A1A)}, {0.35, hex(0xFFF0A8)}, {1, hex(0x8A6510)}}),
             kInk, 3);
    // The cup hides the handle's upper edge, and the flame comes last so that its foot covers the
    // cup's rim.
    const Mask cup = art.mask(Path().roundRect(cx - 38 * scale, top - 10 * scale, 76 * scale, 18 * scale, 6 * scale));
    art.body(cup, metal(top - 10 * scale, top + 8 * scale, kGold), kInk, 3);
    flame(art, cx, top - 10 * scale, 90 * scale, 36 * scale);
}

void wildTorch(Art& art, const Palette& p) {
    drawSpecialPlate(art, hex(0xFFB347), shade(p.primary, -0.3f));
    torch(art, 128, 100, 0.78);
    art.label("WILD", Face::SansBold, 62, {S / 2, 196}, 200, hex(0xFFFFFF), hex(0xFFE08A), kInk, 5);
}

// The torch wild grown over a whole reel of three rows.
void expandedTorch(Art& art, const Palette& p) {
    const Mask frame = art.mask(Path().roundRect(12, 12, art.w() - 24, art.h() - 24, 40));
    art.halo(frame, hex(0xFFB347), 14, 0.9f);
    art.body(frame, vertical(12, art.h() - 12, shade(p.primary, 0.1f), shade(p.primary, -0.6f)), kInk, 3);
    // Cutting the inner rectangle out of the frame leaves a gold ring 12 units wide.
    art.fill(frame.minus(art.mask(Path().roundRect(24, 24, art.w() - 48, art.h() - 48, 30))), metal(12, art.h(), kGold));
    torch(art, 128, 330, 1.7);
    art.label("WILD", Face::SansBold, 66, {S / 2, 640}, 200, hex(0xFFFFFF), hex(0xFFE08A), kInk, 5);
}

void ribbon(Art& art, Rgba colour) {
    const Mask band = art.mask(Path().polygon({{70, 0}, {112, 0}, {150, 110}, {118, 120}})
                                   .polygon({{186, 0}, {144, 0}, {106, 110}, {138, 120}}));
    art.body(band, vertical(0, 120, shade(colour, 0.25f), shade(colour, -0.3f)), kInk, 3);
}

void medal(Art& art, Rgba metalColour, Rgba ribbonColour, const std::string& mark) {
    // The ribbon goes first because the disc, which starts at y 72, has to cover its lower ends at
    // 110 and 120.
    ribbon(art, ribbonColour);
    const Mask disc = art.mask(Path().circle(128, 156, 84));
    art.shadow(disc, 8, 6);
    art.body(disc, metal(72, 240, metalColour), kInk, 4);
    art.fill(art.mask(stroke(Path().circle(128, 156, 68), 5)), solid(shade(metalColour, -0.35f)));
    const Mask star = art.mask(Path().star(128, 156, 58, 40, 12));
    // Cutting a circle of radius 48 from a star of radii 58 and 40 removes its middle and its
    // valleys, leaving twelve short rays around the mark.
    art.fill(star.minus(art.mask(Path().circle(128, 156, 48))), solid(shade(metalColour, 0.3f)), 0.6f);
    art.label(mark, Face::SerifBold, 86, {128, 158}, 90, shade(metalColour, 0.6f), shade(metalColour, -0.3f), kInk, 4);
    art.gloss(disc, 72, 220, 0.35f);
}

void scatterMedal(Art& art, const Palette& p) {
    drawSpecialPlate(art, hex(0x7FD3FF), shade(p.primary, -0.2f));
    // The straps end inside the body of the star, which is painted later and hides those ends.
    const Mask band = art.mask(Path().polygon({{84, 24}, {116, 24}, {146, 100}, {120, 108}})
                                   .polygon({{172, 24}, {140, 24}, {110, 100}, {136, 108}}));
    art.body(band, vertical(24, 108, hex(0xFF6B6B), hex(0xB0202E)), kInk, 3);
    const Mask star = art.mask(Path().star(128, 122, 66, 34, 5));
    art.halo(star, hex(0xFFF2B0), 14, 0.9f);
    art.body(star, metal(56, 180, kGold), kInk, 4);
    art.gloss(star, 56, 160);
    drawBanner(art, "SCATTER", p.accent);
}

void laurel(Art& art, const Palette& p) {
    const Rgba green = hex(0x3FA34D);
    for (const double side : {-1.0, 1.0}) {
        Path stem;
        stem.moveTo(128 + side * 6, 224).cubicTo(128 + side * 84, 212, 128 + side * 96, 84, 128 + side * 52, 34);
        art.body(art.mask(stroke(stem, 7)), solid(hex(0x6B4A1A)), kInk, 2);
        for (int i = 0; i < 7; ++i) {
            // t runs from 0.1 to 0.88, which keeps the leaves' feet off both ends of the stem.
            const double t = 0.1 + 0.13 * i;
            const double u = 1 - t;
            // a to d repeat the stem's control points; change both sets together or the leaves
            // drift off the stem.
            const Pt a{128 + side * 6, 224};
            const Pt b{128 + side * 84, 212};
            const Pt c{128 + side * 96, 84};
            const Pt d{128 + side * 52, 34};
            // The cubic Bezier point at t. On the right side with t = 0.1 the weights are 0.729,
            // 0.243, 0.027 and 0.001, giving about (155.4, 217.1).
            const Pt at{u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
                        u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
            const Pt dir{3 * u * u * (b.x - a.x) + 6 * u * t * (c.x - b.x) + 3 * t * t * (d.x - c.x),
                         3 * u * u * (b.y - a.y) + 6 * u * t * (c.y - b.y) + 3 * t * t * (d.y - c.y)};
            // Leaves point along the stem towards its tip, one to each side.
            const double along = std::atan2(dir.y, dir.x) + kPi / 2;
            // The leaf is built pointing up, hence the quarter turn added to the stem's angle:
            // where a stem climbs straight up, atan2 gives -pi/2 and along is 0. The pair then
            // opens 0.6 radians, about 34 degrees, to either side.
            for (const double out : {1.0, -1.0}) {
                // The ellipse spans y -46 to 2, so the origin it turns about is its foot. Rotation
                // has to come before translation to keep that foot on the stem.
                const Path leaf = Path().ellipse(0, -22, 10, 24).transformed(
                    Affine::translate(at.x, at.y).after(Affine::rotate(along + out * 0.6)));
                const Mask m = art.mask(leaf);
                art.body(m, linear({at.x - 20, at.y - 20}, {at.x + 20, at.y + 20},
                                   {{0, shade(green, 0.35f)}, {1, shade(green, -0.35f)}}),
                         kInk, 2);
            }
        }
    }
    const Mask knot = art.mask(Path().circle(128, 222, 12));
    art.body(knot, solid(hex(0xE63946)), kInk, 2);
    (void)p;
}

void discus(Art& art, const Palette& p) {
    const Mask disc = art.mask(Path().ellipse(128, 132, 104, 62));
    art.shadow(disc, 8, 6);
    art.body(disc, linear({24, 70}, {232, 194}, {{0, hex(0xF0F4FA)}, {0.45, hex(0x9AA6B8)}, {1, hex(0x4A5466)}}), kInk, 4);
    // The cut-out sits 2 higher than the disc, so the rim is 12 deep at the top and 16 at the
    // bottom, as on a tilted disc.
    const Mask rim = disc.minus(art.mask(Path().ellipse(128, 130, 86, 48)));
    art.fill(rim, solid(p.primary), 0.85f);
    const Mask hub = art.mask(Path().ellipse(128, 128, 34, 20));
    art.body(hub, metal(108, 148, hex(0xC8D0DA)), kInk, 3);
    for (int i = 0; i < 3; ++i) {
        const double y = 60 - i * 18;
        art.fill(art.mask(stroke(Path().moveTo(30 + i * 8, y + 40).quadTo(80, y, 140, y + 6), 5)), solid(hex(0xFFFFFF)), 0.5f);
    }
}

void trophy(Art& art, const Palette& p) {
    const Mask cup = art.mask(Path().moveTo(66, 36).lineTo(190, 36).cubicTo(190, 120, 160, 150, 128, 152)
                                  .cubicTo(96, 150, 66, 120, 66, 36).close());
    const Mask handles = art.mask(stroke(Path().moveTo(70, 56).cubicTo(24, 56, 30, 120, 84, 120)
                                             .moveTo(186, 56).cubicTo(232, 56, 226, 120, 172, 120), 12));
    const Mask stem = art.mask(Path().polygon({{116, 150}, {140, 150}, {148, 188}, {108, 188}}));
    const Mask base = art.mask(Path().roundRect(76, 186, 104, 40, 6));
    // One silhouette of all the parts takes the halo, the shadow and a dilated ink layer. The
    // parts are then filled without outlines, so ink shows around the whole trophy and not at the
    // joints.
    const Mask all = cup.unite(handles).unite(stem).unite(base);
    art.halo(all, hex(0xFFE58A), 12, 0.5f);
    art.shadow(all, 8, 6);
    art.canvas.fill(dilate(all, 4), solid(kInk));
    // Handles and stem go first: the cup covers the handles' inner ends and the base covers the
    // stem's foot.
    art.fill(handles.unite(stem), metal(36, 190, kGold));
    art.fill(cup, linear({66, 0}, {190, 0}, {{0, hex(0xB8860B)}, {0.35, hex(0xFFF3B0)}, {0.6, kGold}, {1, hex(0x9A6A00)}}));
    art.fill(base, vertical(186, 226, shade(p.primary, 0.2f), shade(p.primary, -0.4f)));
    art.fill(art.mask(Path().roundRect(96, 198, 64, 16, 4)), metal(198, 214, kGold));
    const Mask star = art.mask(Path().star(128, 84, 24, 10, 5));
    art.fill(star, solid(hex(0xFFFBE0)));
}

}  // namespace

std::vector<Picture> olympicPictures() {
    // The lambdas refer to the Palette object itself, so it has to outlive the returned list.
    const Palette& p = paletteOf("olympic");
    const std::string d = "olympic/";
    std::vector<Picture> out{
        {d + "Torch.png", kSymbolSize, kSymbolSize, [&p](Art& a) { wildTorch(a, p); }},
        {d + "Wild.png", kSymbolSize, kSymbolSize, [&p](Art& a) { wildTorch(a, p); }},
        {d + "TorchExpanded.png", kSymbolSize, kSymbolSize * 3, [&p](Art& a) { expandedTorch(a, p); }},
        {d + "Medal.png", kSymbolSize, kSymbolSize, [&p](Art& a) { scatterMedal(a, p); }},
        {d + "Gold.png", kSymbolSize, kSymbolSize, [](Art& a) { medal(a, hex(0xF5C542), hex(0xE63946), "1"); }},
        {d + "Silver.png", kSymbolSize, kSymbolSize, [](Art& a) { medal(a, hex(0xC8D0DA), hex(0x1F6FE0), "2"); }},
        {d + "Bronze.png", kSymbolSize, kSymbolSize, [](Art& a) { medal(a, hex(0xCD7F45), hex(0x2E9E5B), "3"); }},
        {d + "Laurel.png", kSymbolSize, kSymbolSize, [&p](Art& a) { laurel(a, p); }},
        {d + "PayPal.png", kSymbolSize, kSymbolSize, [](Art& a) { drawCashNote(a); }},
        {d + "Amazon.png", kSymbolSize, kSymbolSize, [](Art& a) { drawGiftCard(a); }},
        {d + "Jackpot.png", kSymbolSize, kSymbolSize, [&p](Art& a) { drawJackpot(a, p); }},
        {d + "Discus.png", kSymbolSize, kSymbolSize, [&p](Art& a) { discus(a, p); }},
        {d + "Trophy.png", kSymbolSize, kSymbolSize, [&p](Art& a) { trophy(a, p); }},
    };
    const std::vector<std::pair<std::string, Rgba>> royals{
        {"A", hex(0xE63946)}, {"K", hex(0x1F6FE0)}, {"Q", hex(0x2E9E5B)}, {"J", hex(0xF2A900)}};
    for (const auto& [letter, colour] : royals) {
        // royals ends with this function, so letter and colour are copied into the closure;
        // references to them would dangle by the time the picture is drawn.
        out.push_back({d + letter + ".png", kSymbolSize, kSymbolSize,
                       [&p, l = letter, c = colour](Art& a) { drawCardLetter(a, l, c, p); }});
    }
    return out;
}

}  // namespace artgen
