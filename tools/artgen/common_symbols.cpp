/*
 * Holds the colour sets and the drawing routines for symbols that do not belong to one machine
 * alone. Each routine paints onto the Art its caller passes in and works from back to front, so
 * the order of calls decides what covers what: special symbols start with drawSpecialPlate, then
 * get their emblem, and those with a caption ribbon end with drawBanner. Many coordinates are
 * plain numbers centred on 128 and mixed with S, so the shapes line up when S is 256 and would
 * drift apart at another size.
 */
#include <cmath>
#include <numbers>

#include "pictures.hpp"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double S = kSymbolSize;

const Rgba kInk = hex(0x1A0F24);
const Rgba kGold = hex(0xF5C542);

}  // namespace

const std::vector<Palette>& palettes() {
    // A local static is built on the first call, so the table is ready even for code that runs
    // before main, and references into it stay valid afterwards.
    static const std::vector<Palette> all{
        {"mysterious", hex(0x7B3FD1), hex(0x2FC2C9), hex(0xF5C542), hex(0x140A2B), hex(0xE9DDFF), hex(0x0B0620),
         hex(0x3A1868)},
        {"china", hex(0xD62828), hex(0xF5B700), hex(0x2E9E5B), hex(0x3A0606), hex(0xFFE8B0), hex(0x5A0A0A),
         hex(0xB3201B)},
        {"olympic", hex(0x1F6FE0), hex(0xF2A900), hex(0xE63946), hex(0x0A1F44), hex(0xE6F1FF), hex(0x0E3C8C),
         hex(0x5FB4F0)},
        {"lucky_spin", hex(0x23B14D), hex(0xFFC93C), hex(0xFF5A8A), hex(0x0D3318), hex(0xE8FFEE), hex(0x0F4D2B),
         hex(0x2FA35A)},
    };
    return all;
}

// Looks for an exact match of the name. An unknown name does not fail but gets the first entry,
// "mysterious", so a misspelled machine shows up as wrong colours. The result points into the
// static table, so a caller may keep the reference.
const Palette& paletteOf(const std::string& machine) {
    for (const auto& p : palettes())
        if (p.machine == machine) return p;
    return palettes().front();
}

void drawCardLetter(Art& art, const std::string& letter, Rgba colour, const Palette& p) {
    // A faint jewel behind the letter ties the royals to their theme without hurting legibility.
    const Mask gem = art.mask(Path().circle(S / 2, S / 2 + 6, 96));
    // The outer stop is the same colour at zero alpha, so the jewel fades out instead of ending in
    // a visible disc.
    art.fill(gem, radial({S / 2, S / 2}, 96, {{0, withAlpha(p.primary, 0.45f)}, {1, withAlpha(p.primary, 0.0f)}}));
    // Two characters, as in "10", get the smaller size so that they fit where one letter does at
    // 190.
    const double size = letter.size() > 1 ? 150 : 190;
    art.label(letter, Face::SerifBold, size, {S / 2, S / 2 + 4}, 220, shade(colour, 0.55f), shade(colour, -0.25f),
              kInk, 7, 1.08);
    // The gloss needs a mask of the letter itself. Size, centre, width and the final 1.08 must
    // equal those given to label above, or the shine would sit beside the letter.
    const Mask m = art.fonts.text(letter, Face::SerifBold, size, art.w(), art.h(), {S / 2, S / 2 + 4}, 220, 1.08);
    art.gloss(m, 40, 200, 0.35f);
}

void drawSpecialPlate(Art& art, Rgba glow, Rgba plate) {
    const Path frame = Path().roundRect(14, 14, S - 28, S - 28, 36);
    const Mask m = art.mask(frame);
    art.halo(m, glow, 14, 0.9f);
    art.body(m, radial({S / 2, S * 0.4}, S * 0.75, {{0, shade(plate, 0.25f)}, {1, shade(plate, -0.55f)}}), kInk, 3);
    // Cutting a shape inset by 10 more on each side (24 against 14) out of the plate leaves a gold
    // rim 10 wide. It is filled after the body so that it stays on top.
    const Mask rim = m.minus(art.mask(Path().roundRect(24, 24, S - 48, S - 48, 28)));
    art.fill(rim, metal(14, S - 14, kGold));
}

void drawBanner(Art& art, const std::string& word, Rgba colour) {
    // The points at 226 and 30 cut a notch 10 deep into each end. They lie at y 209, halfway
    // between 186 and 232, which is also the centre of the word.
    const Mask ribbon = art.mask(Path()
                                     .moveTo(20, 186)
                                     .lineTo(236, 186)
                                     .lineTo(226, 209)
                                     .lineTo(236, 232)
                                     .lineTo(20, 232)
                                     .lineTo(30, 209)
                                     .close());
    art.shadow(ribbon, 5, 4);
    art.body(ribbon, vertical(186, 232, shade(colour, 0.3f), shade(colour, -0.35f)), kInk, 3);
    art.label(word, Face::Condensed, 30, {S / 2, 209}, 180, hex(0xFFFFFF), hex(0xFFF0B8), kInk, 3);
}

void drawWild(Art& art, const Palette& p, const std::string& word) {
    drawSpecialPlate(art, p.secondary, p.primary);
    const Mask star = art.mask(Path().star(S / 2, 100, 70, 30, 5));
    art.halo(star, hex(0xFFF2B0), 14, 0.8f);
    // The gold runs from 30 to 170, which is the star's centre at 100 less and plus its outer
    // radius of 70. Move the star and these numbers must move too.
    art.body(star, metal(30, 170, kGold), kInk, 4);
    art.gloss(star, 30, 140);
    art.label(word, Face::SansBold, 62, {S / 2, 190}, 200, hex(0xFFFFFF), shade(p.secondary, 0.2f), kInk, 5);
}

void drawCashNote(Art& art) {
    // A plain green banknote: the look of cash in hand, no company's mark.
    const Rgba green = hex(0x1FA855);
    const Rgba dark = hex(0x0B4F26);
    drawSpecialPlate(art, hex(0x6CFFA0), hex(0x0E5E30));
    // The first pass lays the rear note, shifted up and left. The second covers most of it with
    // the front note, so just that one gets a frame and a medallion.
    for (int i = 0; i < 2; ++i) {
        const double dx = i == 0 ? -10 : 8;
        const double dy = i == 0 ? -12 : 6;
        // The transforms apply from last to first: the picture's centre goes to the origin, the
        // note turns there, and then everything moves back. Without the two shifts it would swing
        // round the top left corner.
        const Path note = Path().roundRect(38 + dx, 66 + dy, 180, 110, 10).transformed(
            Affine::translate(S / 2, S / 2)
                .after(Affine::rotate(i == 0 ? -0.12 : 0.04))
                .after(Affine::translate(-S / 2, -S / 2)));
        const Mask m = art.mask(note);
        art.shadow(m, 6, 4, 0.5f);
        art.body(m, vertical(60, 190, shade(green, 0.35f), shade(green, -0.2f)), dark, 3);
        if (i == 1) {
            // Despite its name this is the border: the note less a copy shrunk to 0.86 by 0.8. The
            // copy comes from the turned path, so the frame tilts with the note.
            const Mask inner = m.minus(art.mask(note.transformed(Affine::translate(S / 2, S / 2 + 6)
                                                                     .after(Affine::scale(0.86, 0.8))
                                                                     .after(Affine::translate(-S / 2, -S / 2 - 6)))));
            art.fill(inner, solid(withAlpha(shade(green, 0.55f), 0.6f)));
            const Mask medallion = art.mask(Path().ellipse(S / 2 + 2, 128, 34, 34));
            art.body(medallion, radial({S / 2, 120}, 40, {{0, shade(green, 0.6f)}, {1, green}}), dark, 3);
            art.label("$", Face::SansBold, 60, {S / 2 + 2, 128}, 60, hex(0xFFFFFF), hex(0xD8FFE4), dark, 3);
        }
    }
    drawBanner(art, "CASH", hex(0x1FA855));
}

void drawGiftCard(Art& art) {
    // An orange gift card with a ribbon and bow: a generic voucher, no shop's logo.
    const Rgba orange = hex(0xFF9900);
    drawSpecialPlate(art, hex(0xFFC46B), hex(0x6B3A00));
    const Path card = Path().roundRect(36, 62, 184, 118, 14);
    const Mask m = art.mask(card);
    art.shadow(m, 6, 5);
    art.body(m, linear({36, 62}, {220, 180}, {{0, shade(orange, 0.35f)}, {1, shade(orange, -0.2f)}}), kInk, 3);
    art.gloss(m, 62, 150, 0.3f);
    // Multiplying by the card's mask keeps both ribbons inside its outline.
    const Mask ribbonV = art.mask(Path().rect(150, 62, 20, 118)).times(m);
    const Mask ribbonH = art.mask(Path().rect(36, 104, 184, 18)).times(m);
    // One fill of the united bands gives them a shared gradient and paints the crossing once.
    art.fill(ribbonV.unite(ribbonH), vertical(62, 180, hex(0xE63946), hex(0x9E1B2A)));
    // Two mirrored loops start and end at (160, 113), the middle of the crossing: the vertical
    // band spans x 150 to 170 and the horizontal one y 104 to 122.
    const Mask bow = art.mask(Path()
                                  .moveTo(160, 113)
                                  .cubicTo(130, 80, 120, 120, 160, 113)
                                  .close()
                                  .moveTo(160, 113)
                                  .cubicTo(190, 80, 200, 120, 160, 113)
                                  .close());
    art.body(bow, solid(hex(0xFF4D5E)), kInk, 2);
    art.label("GIFT", Face::SansBold, 34, {86, 150}, 90, hex(0xFFFFFF), hex(0xFFE2B0), kInk, 3);
    drawBanner(art, "CARD", hex(0xF08A00));
}

void drawJackpot(Art& art, const Palette& p) {
    drawSpecialPlate(art, hex(0xFFE066), shade(p.accent, -0.4f));
    const Mask crown = art.mask(Path().polygon(
        {{56, 150}, {44, 70}, {90, 108}, {128, 52}, {166, 108}, {212, 70}, {200, 150}}));
    art.halo(crown, hex(0xFFF2B0), 12, 0.7f);
    art.body(crown, metal(52, 150, kGold), kInk, 4);
    art.gloss(crown, 52, 150);
    // These centres repeat the three upper tips of the crown polygon, so a change to the crown's
    // shape has to be made here as well.
    for (const Pt gem : {Pt{44, 70}, Pt{128, 52}, Pt{212, 70}}) {
        const Mask g = art.mask(Path().circle(gem.x, gem.y, 11));
        art.body(g, radial({gem.x - 3, gem.y - 3}, 12, {{0, hex(0xFFB3C1)}, {1, hex(0xD0103A)}}), kInk, 2);
    }
    // The band starts at 146, above the crown's lower edge at 150, and so hides that edge.
    const Mask base = art.mask(Path().roundRect(54, 146, 148, 20, 6));
    art.body(base, metal(146, 166, kGold), kInk, 3);
    drawBanner(art, "JACKPOT", hex(0xD0103A));
    (void)kPi;
}

}  // namespace artgen
