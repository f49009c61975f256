/*
 * Draws the symbols of the mysterious theme and returns them as a list of file name, size and draw
 * function, to be called later with an Art of their own. The shapes are given as literal
 * coordinates around x = 128, many of them as two mirrored halves. A draw function paints from the
 * back to the front; masks are multiplied to keep a detail inside its part, subtracted to cut
 * holes and united to share one outline. Theme colours come from the palette, fixed ones from the
 * literals.
 */
#include <cmath>

#include "pictures.hpp"

namespace artgen {

namespace {

constexpr double S = kSymbolSize;
const Rgba kInk = hex(0x1A0F24);
const Rgba kGold = hex(0xF5C542);

void book(Art& art, const Palette& p) {
    drawSpecialPlate(art, hex(0xB78CFF), shade(p.primary, -0.3f));
    // The pages lie 14 to the right of the cover and 8 lower. They are drawn first, so what stays
    // visible is a strip from x 188 to 202 and a thin one below the cover, from y 182 to 186.
    const Mask pages = art.mask(Path().roundRect(70, 46, 132, 140, 8));
    art.body(pages, vertical(46, 186, hex(0xFFF6DC), hex(0xD9C79A)), kInk, 3);
    const Mask cover = art.mask(Path().roundRect(56, 38, 132, 144, 10));
    art.shadow(cover, 6, 5);
    art.body(cover, linear({56, 38}, {188, 182}, {{0, hex(0x8E2B2B)}, {1, hex(0x3F0D12)}}), kInk, 4);
    // Multiplied by the cover so the spine keeps its rounded corners.
    const Mask spine = art.mask(Path().rect(56, 38, 18, 144)).times(cover);
    art.fill(spine, vertical(38, 182, hex(0x5C1515), hex(0x2A0608)));
    for (const Pt c : {Pt{188, 38}, Pt{188, 182}}) {
        // From 0 to 6.3 is just over a full turn (6.283), so this is a whole disc around the
        // cover's corner. The multiplication leaves the quarter that lies on the cover. Only the
        // right-hand corners get one, as the spine takes the left side.
        const Mask corner = art.mask(Path().sector(c.x, c.y, 26, 0, 6.3)).times(cover);
        art.fill(corner, metal(c.y - 26, c.y + 26, kGold));
    }
    // A quadratic curve goes halfway to its control point, so the lids reach y 93 and 127, not 76
    // and 144. The iris, from 97 to 123, just fits between them.
    const Mask eye = art.mask(Path().moveTo(92, 110).quadTo(130, 76, 168, 110).quadTo(130, 144, 92, 110).close());
    art.halo(eye, hex(0xFFD86B), 10, 0.9f);
    art.body(eye, metal(84, 136, kGold), kInk, 2);
    const Mask iris = art.mask(Path().circle(130, 110, 13));
    art.body(iris, radial({126, 106}, 14, {{0, hex(0x9CF6FF)}, {1, hex(0x1A6B9E)}}), kInk, 2);
    drawBanner(art, "SCATTER", p.primary);
}

void mask(Art& art, const Palette& p) {
    // The right half comes first, then the left, mirrored at x = 128: 236 answers to 20 and 150 to
    // 106. A point changed on one side needs its partner (256 - x) changed as well.
    const Path face = Path()
                          .moveTo(128, 92)
                          .cubicTo(150, 70, 220, 62, 236, 92)
                          .cubicTo(240, 140, 200, 170, 160, 160)
                          .cubicTo(144, 156, 136, 146, 128, 140)
                          .cubicTo(120, 146, 112, 156, 96, 160)
                          .cubicTo(56, 170, 16, 140, 20, 92)
                          .cubicTo(36, 62, 106, 70, 128, 92)
                          .close();
    Mask m = art.mask(face);
    const Mask eyes = art.mask(Path()
                                   .moveTo(60, 112)
                                   .quadTo(84, 88, 112, 110)
                                   .quadTo(86, 130, 60, 112)
                                   .close()
                                   .moveTo(196, 112)
                                   .quadTo(172, 88, 144, 110)
                                   .quadTo(170, 130, 196, 112)
                                   .close());
    for (int i = 0; i < 3; ++i) {
        const double a = -0.2 + 0.35 * i;
        // The ellipse reaches from y -70 to 2, so its foot is at the origin and the rotation
        // swings the feather about that foot. Only then is it moved to (206, 92), a point inside
        // the face. The three lean by -0.2, 0.15 and 0.5 radians.
        const Path feather = Path().ellipse(0, -34, 11, 36).transformed(
            Affine::translate(206, 92).after(Affine::rotate(a)));
        const Mask f = art.mask(feather);
        art.body(f, vertical(20, 90, shade(p.secondary, 0.4f), shade(p.secondary, -0.4f)), kInk, 3);
    }
    // The eyes are cut out before the shadow and the body are painted, so they are real openings
    // and not patches of colour. The feathers are already there, and the face painted next hides
    // their feet.
    m = m.minus(eyes);
    art.shadow(m, 7, 6);
    art.body(m, linear({20, 70}, {236, 170}, {{0, hex(0xB45CFF)}, {0.5, hex(0x6A22C4)}, {1, hex(0x32105E)}}), kInk, 5);
    // The rim is the mask less a smaller copy of the face. Read the transforms from last to first:
    // move (128, 114) to the origin, shrink, then move to (128, 118). The face's left point (20,
    // 92) lands at about (30.8, 99.5), so the rim is nearly 11 wide there. Without the first move
    // the shrinking would pull the copy towards the picture's corner.
    const Mask trim = m.minus(art.mask(face.transformed(Affine::translate(128, 118)
                                                             .after(Affine::scale(0.9, 0.84))
                                                             .after(Affine::translate(-128, -114)))));
    art.fill(trim, metal(62, 170, kGold));
    art.gloss(m, 66, 150, 0.35f);
    const Mask jewel = art.mask(Path().star(128, 98, 14, 7, 4));
    art.body(jewel, solid(hex(0x8CF5FF)), kInk, 2);
}

void crystal(Art& art, const Palette& p) {
    const Mask ball = art.mask(Path().circle(128, 104, 76));
    // The glow is painted before the stand and the ball itself after it. So the light stays behind
    // the stand, while the ball, whose bottom is at y 180, overlaps the stand's top at 170 and
    // seems to rest in it.
    art.halo(ball, hex(0xC9A6FF), 22, 1.0f);
    const Mask stand = art.mask(Path()
                                    .moveTo(70, 222)
                                    .lineTo(92, 170)
                                    .lineTo(164, 170)
                                    .lineTo(186, 222)
                                    .close()
                                    .roundRect(56, 214, 144, 22, 8));
    art.shadow(stand, 6, 4);
    art.body(stand, metal(170, 236, kGold), kInk, 4);
    art.shadow(ball, 8, 6);
    art.body(ball,
             radial({108, 80}, 100,
                    {{0, hex(0xF4E8FF)}, {0.3, shade(p.secondary, 0.2f)}, {0.75, p.primary}, {1, hex(0x24084A)}}),
             kInk, 4);
    const Mask swirl = art.mask(stroke(Path().moveTo(84, 120).cubicTo(100, 70, 160, 150, 172, 92), 9));
    art.fill(swirl.times(ball), solid(hex(0xFFFFFF)), 0.45f);
    // To turn the ellipse about its own centre it is moved to the origin, rotated and moved back.
    const Mask glint = art.mask(Path().ellipse(100, 70, 20, 12).transformed(
        Affine::translate(100, 70).after(Affine::rotate(-0.6)).after(Affine::translate(-100, -70))));
    art.fill(glint, solid(hex(0xFFFFFF)), 0.85f);
    for (const Pt s : {Pt{150, 128}, Pt{116, 140}, Pt{162, 84}}) {
        art.fill(art.mask(Path().star(s.x, s.y, 7, 2, 4)), solid(hex(0xFFFFFF)), 0.9f);
    }
}

void owl(Art& art, const Palette& p) {
    const Rgba brown = hex(0x8A5A34);
    const Path bodyPath = Path()
                              .moveTo(128, 40)
                              .cubicTo(200, 40, 214, 120, 204, 170)
                              .cubicTo(194, 220, 160, 236, 128, 236)
                              .cubicTo(96, 236, 62, 220, 52, 170)
                              .cubicTo(42, 120, 56, 40, 128, 40)
                              .close();
    const Mask body = art.mask(bodyPath);
    const Mask ears = art.mask(Path().polygon({{58, 70}, {62, 20}, {100, 52}}).polygon({{198, 70}, {194, 20}, {156, 52}}));
    // One mask for body and ears, so the outline runs round both and no line is drawn where they
    // meet.
    const Mask all = body.unite(ears);
    art.halo(all, hex(0xFFD86B), 16, 0.6f);
    art.shadow(all, 8, 6);
    art.body(all, vertical(30, 236, shade(brown, 0.25f), shade(brown, -0.45f)), kInk, 5);
    const Mask belly = art.mask(Path().ellipse(128, 180, 50, 52));
    art.fill(belly, vertical(130, 236, hex(0xE8C99A), hex(0xB88B5A)));
    for (int row = 0; row < 3; ++row)
        for (int i = -1; i <= 1; ++i) {
            // The middle row is shifted by half a step: the feathers of rows 0 and 2 stand at x
            // 98, 122 and 146, those of row 1 at 110, 134 and 158. The multiplication below keeps
            // the strokes on the belly.
            const double x = 128 + i * 24 + (row % 2) * 12 - 6;
            const double y = 160 + row * 20;
            art.fill(art.mask(stroke(Path().moveTo(x - 8, y).quadTo(x, y + 8, x + 8, y), 3)).times(belly),
                     solid(shade(brown, -0.3f)));
        }
    const Mask wings = art.mask(Path()
                                    .moveTo(56, 120)
                                    .cubicTo(30, 170, 60, 220, 84, 214)
                                    .cubicTo(80, 170, 74, 140, 56, 120)
                                    .close()
                                    .moveTo(200, 120)
                                    .cubicTo(226, 170, 196, 220, 172, 214)
                                    .cubicTo(176, 170, 182, 140, 200, 120)
                                    .close());
    art.body(wings, vertical(120, 220, shade(brown, -0.2f), shade(brown, -0.55f)), kInk, 3);
    for (const double x : {94.0, 162.0}) {
        const Mask ring = art.mask(Path().circle(x, 96, 32));
        art.body(ring, radial({x, 96}, 32, {{0, hex(0xFFF2C0)}, {1, hex(0xE0B060)}}), kInk, 3);
        const Mask iris = art.mask(Path().circle(x, 98, 22));
        art.fill(iris, radial({x - 4, 94}, 24, {{0, hex(0xFFE34D)}, {1, hex(0xF08A00)}}));
        art.fill(art.mask(Path().circle(x, 99, 11)), solid(kInk));
        art.fill(art.mask(Path().circle(x - 6, 92, 5)), solid(hex(0xFFFFFF)));
    }
    // Drawn after the eyes, because at y 118 the rings reach in to about x 117 and 139 and would
    // cover the edges of a beak that spans 116 to 140.
    const Mask beak = art.mask(Path().polygon({{116, 118}, {140, 118}, {128, 146}}));
    art.body(beak, vertical(118, 146, hex(0xFFC14D), hex(0xC77700)), kInk, 3);
    (void)p;
}

void moon(Art& art, const Palette& p) {
    const Mask disc = art.mask(Path().circle(128, 128, 96));
    // The circle that is cut away lies up and to the right, its centre about 54 from the disc's.
    // It leaves roughly 96 - (84 - 54) = 66 of the disc at the lower left and runs past the edge
    // on the other side, so the moon is open there.
    const Mask crescent = disc.minus(art.mask(Path().circle(172, 96, 84)));
    art.halo(crescent, withAlpha(p.light, 1.0f), 18, 0.45f);
    art.shadow(crescent, 8, 6);
    art.body(crescent, radial({90, 150}, 120, {{0, hex(0xFFF8E0)}, {1, hex(0xE0C070)}}), kInk, 4);
    for (const Pt c : {Pt{70, 150}, Pt{96, 196}, Pt{60, 110}}) {
        art.fill(art.mask(Path().circle(c.x, c.y, 9)).times(crescent), solid(hex(0xCDAE5E)), 0.7f);
    }
    // The stars come last: the one at (156, 214) lies on the moon's lower horn and would vanish
    // under it.
    for (const Pt s : {Pt{180, 170}, Pt{204, 120}, Pt{156, 214}}) {
        const Mask star = art.mask(Path().star(s.x, s.y, 14, 5, 4));
        art.halo(star, hex(0xFFFFFF), 6, 0.6f);
        art.fill(star, solid(hex(0xFFFFFF)));
    }
}

void potion(Art& art, const Palette& p) {
    const Path flask = Path()
                           .moveTo(108, 70)
                           .lineTo(108, 100)
                           .cubicTo(50, 120, 40, 230, 128, 236)
                           .cubicTo(216, 230, 206, 120, 148, 100)
                           .lineTo(148, 70)
                           .close();
    const Mask glass = art.mask(flask);
    art.halo(glass, p.secondary, 14, 0.6f);
    art.shadow(glass, 8, 6);
    // Half transparent, so what is behind the flask shows through its empty upper part.
    art.body(glass, solid(withAlpha(hex(0xDDE8FF), 0.5f)), kInk, 4);
    // The rectangle gives the liquid a flat surface at y 140 and goes beyond the flask's bottom at
    // 236, so the glass alone shapes the rest.
    const Mask liquid = glass.times(art.mask(Path().rect(0, 140, 256, 120)));
    art.fill(liquid, radial({110, 170}, 110, {{0, hex(0xA6FFE9)}, {0.6, p.secondary}, {1, shade(p.primary, -0.2f)}}));
    // The highest bubble's outline starts at 160 - 7 - 1.5 = 151.5, under the surface at 140. Keep
    // that in mind when moving either.
    for (const Pt b : {Pt{110, 180}, Pt{140, 200}, Pt{126, 160}}) {
        art.fill(art.mask(stroke(Path().circle(b.x, b.y, 7), 3)), solid(hex(0xFFFFFF)), 0.8f);
    }
    art.gloss(glass, 100, 236, 0.35f);
    // Wider than the neck (100 to 156 against 108 to 148) and 6 lower than its top edge, so drawn
    // last it closes the opening.
    const Mask cork = art.mask(Path().roundRect(100, 40, 56, 36, 8));
    art.body(cork, vertical(40, 76, hex(0xD9A566), hex(0x8A5A24)), kInk, 3);
}

void rune(Art& art, const Palette& p) {
    const Mask stone = art.mask(Path()
                                    .moveTo(70, 30)
                                    .lineTo(190, 40)
                                    .lineTo(220, 140)
                                    .lineTo(186, 230)
                                    .lineTo(64, 226)
                                    .lineTo(38, 120)
                                    .close());
    art.shadow(stone, 8, 6);
    art.body(stone, linear({40, 30}, {220, 230}, {{0, hex(0x8A8FA8)}, {1, hex(0x3A3D52)}}), kInk, 4);
    // A stem and four arms, each begun with its own moveTo on the stem. They are stroked into a
    // single mask, so the glow and the fill go over the whole sign at once and the joints are not
    // painted twice.
    const Path sign = Path().moveTo(128, 64).lineTo(128, 196).moveTo(128, 96).lineTo(170, 70).moveTo(128, 96).lineTo(86, 70)
                          .moveTo(128, 150).lineTo(168, 178).moveTo(128, 150).lineTo(88, 178);
    const Mask carved = art.mask(stroke(sign, 14));
    art.halo(carved, p.secondary, 12, 1.0f);
    art.fill(carved, vertical(60, 200, hex(0xC8FFFF), p.secondary));
}

}  // namespace

std::vector<Picture> mysteriousPictures() {
    // Captured by reference in the functions below, which run after the return: the palette has to
    // outlive this call.
    const Palette& p = paletteOf("mysterious");
    const std::string d = "mysterious/";
    std::vector<Picture> out{
        {d + "Wild.png", kSymbolSize, kSymbolSize, [&p](Art& a) { drawWild(a, p); }},
        {d + "Book.png", kSymbolSize, kSymbolSize, [&p](Art& a) { book(a, p); }},
        {d + "Mask.png", kSymbolSize, kSymbolSize, [&p](Art& a) { mask(a, p); }},
        {d + "Crystal.png", kSymbolSize, kSymbolSize, [&p](Art& a) { crystal(a, p); }},
        {d + "Owl.png", kSymbolSize, kSymbolSize, [&p](Art& a) { owl(a, p); }},
        {d + "PayPal.png", kSymbolSize, kSymbolSize, [](Art& a) { drawCashNote(a); }},
        {d + "Amazon.png", kSymbolSize, kSymbolSize, [](Art& a) { drawGiftCard(a); }},
        {d + "Jackpot.png", kSymbolSize, kSymbolSize, [&p](Art& a) { drawJackpot(a, p); }},
        {d + "Moon.png", kSymbolSize, kSymbolSize, [&p](Art& a) { moon(a, p); }},
        {d + "Potion.png", kSymbolSize, kSymbolSize, [&p](Art& a) { potion(a, p); }},
        {d + "Rune.png", kSymbolSize, kSymbolSize, [&p](Art& a) { rune(a, p); }},
    };
    const std::vector<std::pair<std::string, Rgba>> royals{
        {"A", hex(0xE63946)}, {"K", hex(0x2FC2C9)}, {"Q", hex(0x9B5DE5)}, {"J", hex(0x4CC35B)}, {"10", hex(0xF5A623)}};
    for (const auto& [letter, colour] : royals) {
        // The folder in front keeps this A.png apart from the china theme's. Letter and colour are
        // copied, as the list they come from is local.
        out.push_back({d + letter + ".png", kSymbolSize, kSymbolSize,
                       [&p, l = letter, c = colour](Art& a) { drawCardLetter(a, l, c, p); }});
    }
    return out;
}

}  // namespace artgen
