/*
 * Draws the interface pictures as layered vector shapes and lists them for the generator. A
 * drawing function builds masks from paths sized to the canvas it is given, then paints them back
 * to front on the shared Art, so the order of the calls is the stacking order and moving one
 * changes what covers what. Pressed variants shift and darken the moving part while the base stays
 * where it is. uiPictures pairs file names and canvas sizes with these functions and draws nothing
 * itself. Some shapes use fixed pixel insets and others fractions of the width, so a new canvas
 * size affects them differently.
 */
#include <cmath>

#include "pictures.hpp"

namespace artgen {

namespace {

// The shared dark outline colour, also used as a plain fill for small details such as the pig's
// eye and nostrils.
const Rgba kInk = hex(0x10142A);
const Rgba kGold = hex(0xF5C542);

// The house button: a rounded slab with a darker lip underneath; pressed, the slab sinks onto its
// lip and darkens, so the press reads even on a small screen.
void button(Art& art, Rgba colour, bool pressed) {
    // At 360 by 120 the lip covers y 14 to 114. The raised slab covers y 6 to 100, leaving 14
    // pixels of lip below it; pressed, it covers 14 to 108 and leaves 6. The outer shape therefore
    // keeps its place between the two pictures.
    const double w = art.w();
    const double h = art.h();
    const double r = h * 0.32;
    const double sink = pressed ? 8 : 0;
    // The lip takes no sink: it is the fixed base that the slab moves against, and the shadow is
    // cast from it for the same reason.
    const Mask lip = art.mask(Path().roundRect(6, 14, w - 12, h - 20, r));
    art.shadow(lip, 6, 4, 0.5f);
    art.body(lip, solid(shade(colour, -0.55f)), kInk, 3);
    const Mask slab = art.mask(Path().roundRect(6, 6 + sink, w - 12, h - 26, r));
    const Rgba base = pressed ? shade(colour, -0.18f) : colour;
    // The gradient ends are the slab's own top and bottom edges, 6 + sink and h - 20 + sink, so
    // the shading travels with the slab.
    art.body(slab, vertical(6 + sink, h - 20 + sink, shade(base, 0.35f), shade(base, -0.2f)), kInk, 3);
    // Multiplying by the slab mask trims the highlight to the slab, whatever the corner radii work
    // out to. It covers the top 42 percent, about 39 of the slab's 94 pixels.
    const Mask shine = art.mask(Path().roundRect(20, 12 + sink, w - 40, (h - 26) * 0.42, r * 0.7)).times(slab);
    art.fill(shine, vertical(12 + sink, 12 + sink + (h - 26) * 0.42, withAlpha(hex(0xFFFFFF), 0.55f),
                             withAlpha(hex(0xFFFFFF), 0.08f)));
}

void spinButton(Art& art, bool pressed) {
    // Half the width serves as the centre on both axes, so the canvas must be square. With 240
    // pixels c is 120 and the ring, centred at y 126 with radius 112, spans y 14 to 238, which
    // leaves room above for nothing but the shadow's blur.
    const double c = art.w() / 2.0;
    const double sink = pressed ? 8 : 0;
    const Mask ring = art.mask(Path().circle(c, c + 6, c - 8));
    art.shadow(ring, 8, 6);
    art.body(ring, metal(8, art.h() - 4, kGold), kInk, 3);
    const Mask lip = art.mask(Path().circle(c, c + 8, c - 26));
    art.fill(lip, solid(hex(0x0E6B2A)));
    // Raised, the dome spans y 28 to 212 over a lip that reaches y 222, so 10 pixels of dark green
    // show below. Pressed, it shares the lip's centre and an even 2 pixel rim remains.
    const Mask dome = art.mask(Path().circle(c, c + sink, c - 28));
    const Rgba base = pressed ? hex(0x1C9C45) : hex(0x2ECC5A);
    // The light centre sits up and to the left of the dome's centre and moves with sink, so the
    // dome looks lit from the same side in both states.
    art.fill(dome, radial({c - 20, c - 30 + sink}, c, {{0, shade(base, 0.45f)}, {0.7, base}, {1, shade(base, -0.4f)}}));
    // 28 + sink is the dome's top edge: its centre c + sink minus its radius c - 28.
    art.gloss(dome, 28 + sink, c + sink, 0.4f);
    // The label follows sink as well, otherwise the word would seem to float while the dome goes
    // down. Its width limit is 156 pixels at this size, inside the dome's 184 pixel diameter.
    art.label("SPIN", Face::SansBold, 64, {c, c + sink}, c * 1.3, hex(0xFFFFFF), hex(0xE8FFE8), hex(0x0B4A1C), 4);
}

void panel(Art& art) {
    const double w = art.w();
    const double h = art.h();
    const Mask outer = art.mask(Path().roundRect(8, 8, w - 16, h - 16, 40));
    art.shadow(outer, 10, 8, 0.6f);
    art.body(outer, metal(8, h - 8, kGold), kInk, 3);
    // Set in 14 pixels from the outer shape on every side, which is what leaves the gold visible
    // as a frame. The smaller radius keeps the corners of the two shapes roughly parallel.
    const Mask inner = art.mask(Path().roundRect(22, 22, w - 44, h - 44, 30));
    art.fill(inner, vertical(22, h - 22, hex(0x2B3C8F), hex(0x141B4D)));
    // The sheen fades to zero alpha at y 90, its own lower edge, so no line shows where it stops.
    const Mask sheen = art.mask(Path().roundRect(30, 30, w - 60, 60, 24)).times(inner);
    art.fill(sheen, vertical(30, 90, withAlpha(hex(0xFFFFFF), 0.18f), withAlpha(hex(0xFFFFFF), 0.0f)));
}

void header(Art& art) {
    const double w = art.w();
    const double h = art.h();
    // The notches in both ends meet at h / 2 + 6, halfway between the ribbon's top at 20 and its
    // bottom at h - 8. With a height of 110 that is y 61, between 20 and 102. Changing either edge
    // means changing this value too.
    const Mask ribbon = art.mask(Path()
                                     .moveTo(0, 20)
                                     .lineTo(w, 20)
                                     .lineTo(w - 30, h / 2 + 6)
                                     .lineTo(w, h - 8)
                                     .lineTo(0, h - 8)
                                     .lineTo(30, h / 2 + 6)
                                     .close());
    art.shadow(ribbon, 6, 5);
    art.body(ribbon, vertical(20, h - 8, hex(0xFF5A6E), hex(0xA8142E)), kInk, 3);
    // The light band is laid across the full width and then cut by the ribbon mask, so that it
    // follows the slanted ends instead of crossing the notches.
    const Mask band = art.mask(Path().rect(0, 26, w, 10)).times(ribbon);
    art.fill(band, solid(hex(0xFFFFFF)), 0.25f);
}

void badge(Art& art) {
    // Expects a square canvas. The gradient's centre lies above and left of the middle, which
    // makes the flat dot look like a bead.
    const double c = art.w() / 2.0;
    const Mask dot = art.mask(Path().circle(c, c, c - 6));
    art.shadow(dot, 3, 2, 0.5f);
    art.body(dot, radial({c - 6, c - 8}, c, {{0, hex(0xFF8A8A)}, {1, hex(0xD01030)}}), hex(0xFFFFFF), 3);
}

void balanceFrame(Art& art) {
    const double w = art.w();
    const double h = art.h();
    // A radius of half the height turns the ends into half circles; the well below repeats this
    // with an 8 pixel inset, so the gold rim has an even width all round.
    const Mask pill = art.mask(Path().roundRect(4, 4, w - 8, h - 8, (h - 8) / 2));
    art.body(pill, metal(4, h - 4, kGold), kInk, 3);
    const Mask well = art.mask(Path().roundRect(12, 12, w - 24, h - 24, (h - 24) / 2));
    art.fill(well, vertical(12, h - 12, hex(0x050A1E), hex(0x1D2A5C)));
    // The plus button at the right end, where the shop opens.
    const double c = h / 2;
    // The button shares its centre with the well's right end cap. On a 400 by 88 canvas c is 44,
    // both centres are at (356, 44), and the radii are 30 and 32, so a 2 pixel dark ring separates
    // them.
    const Mask plus = art.mask(Path().circle(w - c, c, c - 14));
    art.body(plus, radial({w - c - 4, c - 4}, c, {{0, hex(0x8CF57A)}, {1, hex(0x1E9E3A)}}), kInk, 2);
    art.fill(art.mask(Path().rect(w - c - 12, c - 4, 24, 8).rect(w - c - 4, c - 12, 8, 24)), solid(hex(0xFFFFFF)));
}

void coinIcon(Art& art) {
    const double c = art.w() / 2.0;
    // With 128 pixels c is 64 and the disc reaches from 8 to 120, the same range the metal
    // gradient runs over.
    const Mask disc = art.mask(Path().circle(c, c, c - 8));
    art.shadow(disc, 5, 4);
    art.body(disc, metal(8, art.h() - 8, kGold), hex(0x6B4200), 3);
    art.fill(art.mask(stroke(Path().circle(c, c, c * 0.72), 4)), solid(hex(0xB07A10)));
    art.label("$", Face::SansBold, c * 1.1, {c, c}, c, hex(0xFFF3B0), hex(0xD99A00), hex(0x6B4200), 2);
    // Painted last, so the shine lies over the dollar sign and the inner ring as well as the
    // metal.
    art.gloss(disc, 8, c * 1.6, 0.35f);
}

void gemIcon(Art& art) {
    const double s = art.w();
    // Corners are fractions of the width used on both axes, so the canvas must be square. The flat
    // top is at 0.22, the widest part at 0.42 and the tip at 0.9.
    const Mask gem = art.mask(Path().polygon({{s * 0.25, s * 0.22}, {s * 0.75, s * 0.22}, {s * 0.94, s * 0.42},
                                              {s * 0.5, s * 0.9}, {s * 0.06, s * 0.42}}));
    // The halo goes down before the body, which then covers the part of the glow that falls inside
    // the gem.
    art.halo(gem, hex(0x8AD8FF), 8, 0.6f);
    art.body(gem, linear({0, s * 0.2}, {0, s * 0.9}, {{0, hex(0xBDF2FF)}, {0.5, hex(0x2FA8F5)}, {1, hex(0x1450A8)}}),
             kInk, 3);
    // The facet shares the gem's top edge and narrows towards the widest line, suggesting a cut
    // face.
    const Mask facet = art.mask(Path().polygon({{s * 0.25, s * 0.22}, {s * 0.75, s * 0.22}, {s * 0.64, s * 0.42},
                                                {s * 0.36, s * 0.42}}));
    art.fill(facet, solid(hex(0xFFFFFF)), 0.45f);
    art.fill(art.mask(stroke(Path().moveTo(s * 0.06, s * 0.42).lineTo(s * 0.94, s * 0.42), 2)), solid(kInk), 0.5f);
}

// A wrapped present: a red box under its lid, a gold ribbon crossing both and a bow on top.
void giftBox(Art& art) {
    const double s = art.w();
    const Mask box = art.mask(Path().roundRect(s * 0.14, s * 0.44, s * 0.72, s * 0.48, s * 0.05));
    // The lid overlaps the box from 0.44 to 0.48 of the side and is drawn after it, so the joint
    // is hidden. It also stands out by 0.06 on each side.
    const Mask lid = art.mask(Path().roundRect(s * 0.08, s * 0.32, s * 0.84, s * 0.16, s * 0.04));
    art.shadow(box, 6, 5);
    art.body(box, vertical(s * 0.44, s * 0.92, hex(0xF0453A), hex(0x9A0F12)), kInk, 3);
    art.body(lid, vertical(s * 0.32, s * 0.48, hex(0xFF6A5C), hex(0xC0201E)), kInk, 3);
    // Runs from the top of the lid to the foot of the box, and so has to be painted after both.
    const Mask ribbon = art.mask(Path().rect(s * 0.43, s * 0.32, s * 0.14, s * 0.6));
    art.body(ribbon, metal(s * 0.32, s * 0.92, kGold), hex(0x6B4200), 2);
    const Mask band = art.mask(Path().rect(s * 0.14, s * 0.6, s * 0.72, s * 0.1));
    art.body(band, metal(s * 0.6, s * 0.7, kGold), hex(0x6B4200), 2);
    // The two loops are mirrored about the middle and just touch at 0.5; the round knot is added
    // afterwards to sit in front of them.
    const Mask bow = art.mask(Path()
                                  .ellipse(s * 0.36, s * 0.24, s * 0.14, s * 0.09)
                                  .ellipse(s * 0.64, s * 0.24, s * 0.14, s * 0.09));
    art.body(bow, metal(s * 0.14, s * 0.34, kGold), hex(0x6B4200), 3);
    art.body(art.mask(Path().circle(s * 0.5, s * 0.3, s * 0.06)), metal(s * 0.24, s * 0.36, kGold), hex(0x6B4200), 2);
    art.gloss(lid, s * 0.32, s * 0.42, 0.35f);
}

// The super box: a violet chest under a domed lid, bound in gold, with a gold star on its lock
// plate, so it reads as something bigger than the red gift boxes beside the reels.
void superBox(Art& art) {
    const double s = art.w();
    const Mask chest = art.mask(Path().roundRect(s * 0.1, s * 0.46, s * 0.8, s * 0.44, s * 0.05));
    const Mask lid = art.mask(Path().roundRect(s * 0.06, s * 0.22, s * 0.88, s * 0.28, s * 0.14));
    art.halo(chest, hex(0xFFE27A), 10, 0.5f);
    art.shadow(chest, 6, 5);
    art.body(chest, vertical(s * 0.46, s * 0.9, hex(0xA66BFF), hex(0x4A148C)), kInk, 3);
    art.body(lid, vertical(s * 0.22, s * 0.5, hex(0xC79BFF), hex(0x6A1FC2)), kInk, 3);
    // The upright bands begin at 0.2, exactly where the lid's corner curve ends (0.06 + 0.14), so
    // their tops meet a flat edge. Moved further out they would stick out above the rounded lid.
    // The cross band covers the joint of lid and chest.
    const Mask bands = art.mask(Path()
                                    .rect(s * 0.2, s * 0.22, s * 0.09, s * 0.68)
                                    .rect(s * 0.71, s * 0.22, s * 0.09, s * 0.68)
                                    .rect(s * 0.06, s * 0.46, s * 0.88, s * 0.06));
    art.body(bands.times(art.mask(Path().roundRect(s * 0.06, s * 0.22, s * 0.88, s * 0.68, s * 0.05))),
             metal(s * 0.22, s * 0.9, kGold), hex(0x6B4200), 2);
    const Mask plate = art.mask(Path().roundRect(s * 0.37, s * 0.4, s * 0.26, s * 0.26, s * 0.05));
    art.body(plate, metal(s * 0.4, s * 0.66, kGold), hex(0x6B4200), 3);
    art.body(art.mask(Path().star(s * 0.5, s * 0.535, s * 0.1, s * 0.045, 5)), solid(hex(0xFFF6C8)), hex(0x8A5A00), 2);
    // The highlight stops at 0.4, where the lock plate begins, so the plate keeps its own metal
    // shading.
    art.gloss(lid, s * 0.22, s * 0.4, 0.4f);
}

// A pink piggy bank from the side: round body, snout, ear, legs and the coin slot on its back.
void piggyBank(Art& art) {
    const double s = art.w();
    // The legs are painted before the body, whose lower edge at 0.82 hides their tops at 0.66 and
    // leaves just the feet showing.
    const Mask legs = art.mask(Path()
                                   .roundRect(s * 0.26, s * 0.66, s * 0.12, s * 0.2, s * 0.04)
                                   .roundRect(s * 0.6, s * 0.66, s * 0.12, s * 0.2, s * 0.04));
    const Mask body = art.mask(Path().ellipse(s * 0.48, s * 0.54, s * 0.36, s * 0.28));
    art.shadow(body, 6, 5);
    art.body(legs, vertical(s * 0.66, s * 0.86, hex(0xF48FB1), hex(0xC2185B)), kInk, 3);
    art.body(body, vertical(s * 0.26, s * 0.82, hex(0xFFB6CF), hex(0xE0528A)), kInk, 3);
    const Mask ear = art.mask(Path().polygon({{s * 0.62, s * 0.32}, {s * 0.74, s * 0.16}, {s * 0.78, s * 0.36}}));
    art.body(ear, solid(hex(0xF06292)), kInk, 3);
    const Mask snout = art.mask(Path().ellipse(s * 0.85, s * 0.54, s * 0.08, s * 0.1));
    art.body(snout, vertical(s * 0.44, s * 0.64, hex(0xFF9EC0), hex(0xD84A80)), kInk, 3);
    art.fill(art.mask(Path().ellipse(s * 0.83, s * 0.51, s * 0.015, s * 0.025).ellipse(s * 0.87, s * 0.51, s * 0.015, s * 0.025)),
             solid(kInk));
    art.fill(art.mask(Path().circle(s * 0.7, s * 0.44, s * 0.03)), solid(kInk));
    art.fill(art.mask(Path().roundRect(s * 0.38, s * 0.28, s * 0.16, s * 0.035, s * 0.015)), solid(hex(0x5A1030)));
    art.gloss(body, s * 0.28, s * 0.6, 0.4f);
}

void cashIcon(Art& art) {
    const double s = art.w();
    const Mask note = art.mask(Path().roundRect(s * 0.06, s * 0.24, s * 0.88, s * 0.52, s * 0.06));
    art.shadow(note, 5, 4);
    art.body(note, vertical(s * 0.24, s * 0.76, hex(0x5FE08C), hex(0x168A43)), hex(0x0B4F26), 3);
    // The disc is 0.34 of the side across and the dollar sign may be at most 0.3 wide, so the sign
    // stays inside it.
    art.body(art.mask(Path().circle(s / 2, s / 2, s * 0.17)), solid(hex(0x9CF2B8)), hex(0x0B4F26), 2);
    art.label("$", Face::SansBold, s * 0.3, {s / 2, s / 2}, s * 0.3, hex(0x0B4F26), hex(0x0B4F26), hex(0xFFFFFF), 1);
}

void giftCardIcon(Art& art) {
    const double s = art.w();
    const Mask card = art.mask(Path().roundRect(s * 0.06, s * 0.24, s * 0.88, s * 0.54, s * 0.08));
    art.shadow(card, 5, 4);
    art.body(card, vertical(s * 0.24, s * 0.78, hex(0xFFC46B), hex(0xE07800)), kInk, 3);
    art.fill(art.mask(Path().rect(s * 0.62, s * 0.24, s * 0.1, s * 0.54).rect(s * 0.06, s * 0.44, s * 0.88, s * 0.09))
                 .times(card),
             solid(hex(0xD62839)));
}

void phonePieceIcon(Art& art) {
    const double s = art.w();
    const Mask phone = art.mask(Path().roundRect(s * 0.28, s * 0.08, s * 0.44, s * 0.84, s * 0.08));
    art.shadow(phone, 5, 4);
    art.body(phone, vertical(0, s, hex(0x5A6270), hex(0x1B1F28)), kInk, 3);
    // The margins are uneven on purpose of looks: 0.04 at the sides, 0.08 above and 0.1 below,
    // which leaves a wider chin under the screen.
    art.fill(art.mask(Path().roundRect(s * 0.32, s * 0.16, s * 0.36, s * 0.66, s * 0.04)),
             linear({s * 0.3, s * 0.16}, {s * 0.7, s * 0.82}, {{0, hex(0x7FD3FF)}, {1, hex(0x6A3DE8)}}));
}

void progressTrack(Art& art) {
    const double w = art.w();
    const double h = art.h();
    const Mask track = art.mask(Path().roundRect(2, 2, w - 4, h - 4, (h - 4) / 2));
    art.body(track, vertical(2, h - 2, hex(0x050A1E), hex(0x27336B)), kInk, 2);
}

void progressFill(Art& art) {
    const double w = art.w();
    const double h = art.h();
    // Inset 4 pixels where the track is inset 2. Both are made at 400 by 40, so laid over each
    // other the fill leaves a 2 pixel rim of track.
    const Mask bar = art.mask(Path().roundRect(4, 4, w - 8, h - 8, (h - 8) / 2));
    art.fill(bar, vertical(4, h - 4, hex(0xB8FF7A), hex(0x2EAA3C)));
    art.gloss(bar, 4, h - 4, 0.45f);
}

void closeButton(Art& art) {
    const double c = art.w() / 2.0;
    const Mask disc = art.mask(Path().circle(c, c, c - 6));
    art.shadow(disc, 4, 3);
    art.body(disc, radial({c - 6, c - 8}, c, {{0, hex(0xFF7A7A)}, {1, hex(0xB0102A)}}), hex(0xFFFFFF), 4);
    // The second moveTo lifts the pen between the diagonals; with a lineTo there the right ends of
    // the cross would be joined by a stroke.
    const Mask cross = art.mask(
        stroke(Path().moveTo(c * 0.62, c * 0.62).lineTo(c * 1.38, c * 1.38).moveTo(c * 1.38, c * 0.62).lineTo(c * 0.62, c * 1.38),
               c * 0.22));
    art.body(cross, solid(hex(0xFFFFFF)), kInk, 1);
}

}  // namespace

std::vector<Picture> uiPictures() {
    const std::string d = "ui/";
    std::vector<Picture> out;
    const std::vector<std::pair<std::string, Rgba>> colours{
        {"green", hex(0x2ECC5A)}, {"blue", hex(0x2F7BF5)}, {"orange", hex(0xFF9A1F)}, {"red", hex(0xE8394D)},
        {"purple", hex(0x8E4FE0)}};
    // Each colour gives a raised and a pressed picture of equal size, so one can replace the other
    // without shifting. The lambdas copy the colour because they outlive both the loop and the
    // local list; a reference would dangle once this function returns.
    for (const auto& [name, colour] : colours) {
        out.push_back({d + "button_" + name + ".png", 360, 120, [c = colour](Art& a) { button(a, c, false); }});
        out.push_back({d + "button_" + name + "_pressed.png", 360, 120, [c = colour](Art& a) { button(a, c, true); }});
    }
    // Functions that take the width as the measure for both axes depend on the square sizes given
    // here.
    out.push_back({d + "button_spin.png", 240, 240, [](Art& a) { spinButton(a, false); }});
    out.push_back({d + "button_spin_pressed.png", 240, 240, [](Art& a) { spinButton(a, true); }});
    out.push_back({d + "button_close.png", 96, 96, closeButton});
    out.push_back({d + "panel.png", 480, 360, panel});
    out.push_back({d + "panel_header.png", 560, 110, header});
    out.push_back({d + "badge.png", 64, 64, badge});
    out.push_back({d + "balance_frame.png", 400, 88, balanceFrame});
    out.push_back({d + "icon_coin.png", 128, 128, coinIcon});
    out.push_back({d + "icon_gem.png", 128, 128, gemIcon});
    out.push_back({d + "icon_cash.png", 128, 128, cashIcon});
    out.push_back({d + "icon_gift_card.png", 128, 128, giftCardIcon});
    out.push_back({d + "icon_phone_piece.png", 128, 128, phonePieceIcon});
    out.push_back({d + "gift_box.png", 192, 192, giftBox});
    out.push_back({d + "piggy_bank.png", 192, 192, piggyBank});
    out.push_back({d + "super_box.png", 192, 192, superBox});
    out.push_back({d + "progress_track.png", 400, 40, progressTrack});
    out.push_back({d + "progress_fill.png", 400, 40, progressFill});
    return out;
}

}  // namespace artgen
