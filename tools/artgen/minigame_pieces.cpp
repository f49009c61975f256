/*
 * Draws the pieces of the wheel, plinko and scratch card games as separate pictures. The functions
 * take their measurements from the size of the Art they are given, mixed with fixed margins, so
 * the sizes in the table at the end steer the shapes. Each one paints from the back forward and
 * keeps no state, so pictures can be drawn in any order. Some pieces have to match each other in
 * size, as the foil does with the fields of the scratch card.
 */
#include <cmath>
#include <numbers>

#include "pictures.hpp"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgba kInk = hex(0x10142A);
const Rgba kGold = hex(0xF5C542);

// Twelve sectors, sector 0 centred straight up and the rest following clockwise, 30 degrees each;
// the prizes are written over it by the game.
void wheel(Art& art) {
    // Half the width serves as the centre on both axes, so the picture must be square. At 800 the
    // centre is 400, the disc's radius 380 and the coloured part's 336.
    const double c = art.w() / 2.0;
    const double r = c - 20;
    const Mask disc = art.mask(Path().circle(c, c, r));
    art.shadow(disc, 16, 12, 0.6f);
    art.body(disc, metal(c - r, c + r, kGold), kInk, 4);
    const double inner = r - 44;
    const Rgba colours[4] = {hex(0xE8394D), hex(0x2F7BF5), hex(0x2ECC5A), hex(0x8E4FE0)};
    for (int i = 0; i < 12; ++i) {
        // The y axis points down, so -kPi / 2 is straight up and growing angles turn clockwise.
        // Sector 3 gets angle 0 and points right.
        const double mid = -kPi / 2 + i * kPi / 6;
        const Mask sector = art.mask(Path().sector(c, c, inner, mid - kPi / 12, mid + kPi / 12));
        // Odd sectors are cream. Even ones step through the four colours, so 0, 2, 4 and 6 differ
        // and 8 and 10 repeat the first two; no two neighbours share a colour.
        const Rgba base = i % 2 == 0 ? colours[(i / 2) % 4] : hex(0xFFF4D6);
        art.fill(sector, radial({c, c}, inner, {{0.2, shade(base, 0.3f)}, {1, shade(base, -0.15f)}}));
    }
    Path lines;
    for (int i = 0; i < 12; ++i) {
        // Half a sector is added to reach the borders, so the first line stands 15 degrees right
        // of the top.
        const double a = -kPi / 2 + i * kPi / 6 + kPi / 12;
        lines.moveTo(c, c).lineTo(c + inner * std::cos(a), c + inner * std::sin(a));
    }
    art.fill(art.mask(stroke(lines, 6)), metal(c - inner, c + inner, kGold));
    // Comes after the dividing lines to cover their outer ends, which stop at this radius.
    art.fill(art.mask(stroke(Path().circle(c, c, inner), 8)), solid(hex(0xB07A10)));
    // Bulbs round the rim, lit and unlit in turn.
    for (int i = 0; i < 24; ++i) {
        // Bulbs are 15 degrees apart, so the even, lit ones stand over the middle of a sector and
        // the odd ones at a dividing line. The radius r - 22 is the middle of the 44 wide rim.
        const double a = -kPi / 2 + i * kPi / 12;
        const Pt at{c + (r - 22) * std::cos(a), c + (r - 22) * std::sin(a)};
        const Mask bulb = art.mask(Path().circle(at.x, at.y, 9));
        if (i % 2 == 0) art.halo(bulb, hex(0xFFF2B0), 10, 0.8f);
        art.body(bulb, solid(i % 2 == 0 ? hex(0xFFFBE0) : hex(0xC89A30)), kInk, 2);
    }
}

void wheelPointer(Art& art) {
    const double w = art.w();
    // The tip is at the bottom centre, 8 above the edge, so the pointer points down. Both sides
    // begin and end there.
    const Mask pin = art.mask(Path()
                                  .moveTo(w / 2, art.h() - 8)
                                  .cubicTo(w * 0.2, art.h() * 0.55, 8, art.h() * 0.35, 8, w / 2 - 8 + 8)
                                  .cubicTo(8, 16, w - 8, 16, w - 8, w / 2)
                                  .cubicTo(w - 8, art.h() * 0.35, w * 0.8, art.h() * 0.55, w / 2, art.h() - 8)
                                  .close());
    art.shadow(pin, 6, 5);
    art.body(pin, vertical(0, art.h(), hex(0xFF6B6B), hex(0xB0102A)), kInk, 3);
    // The vertical centre is also w / 2, not half the height, because the round head fills the
    // upper part of a taller picture.
    art.body(art.mask(Path().circle(w / 2, w / 2, w * 0.18)), metal(w * 0.3, w * 0.7, kGold), kInk, 2);
}

void wheelHub(Art& art) {
    const double c = art.w() / 2.0;
    const Mask ring = art.mask(Path().circle(c, c, c - 6));
    art.shadow(ring, 8, 6);
    art.body(ring, metal(6, art.h() - 6, kGold), kInk, 3);
    // The dome's radius is 14 less than the ring's, which leaves a gold band of that width
    // showing.
    const Mask dome = art.mask(Path().circle(c, c, c - 20));
    art.fill(dome, radial({c - 16, c - 20}, c, {{0, hex(0xFF8A8A)}, {0.7, hex(0xE8394D)}, {1, hex(0x8A1020)}}));
    art.gloss(dome, 20, c, 0.4f);
    art.label("SPIN", Face::SansBold, c * 0.55, {c, c}, c * 1.3, hex(0xFFFFFF), hex(0xFFE8E8), hex(0x5A0810), 3);
}

void plinkoPeg(Art& art) {
    const double c = art.w() / 2.0;
    // Stopping 4 short of the edge leaves room for the halo.
    const Mask peg = art.mask(Path().circle(c, c, c - 4));
    art.halo(peg, hex(0xBFE0FF), 4, 0.5f);
    art.body(peg, radial({c - 3, c - 3}, c, {{0, hex(0xFFFFFF)}, {1, hex(0x8FB8E8)}}), kInk, 2);
}

void plinkoBall(Art& art) {
    const double c = art.w() / 2.0;
    const Mask ball = art.mask(Path().circle(c, c, c - 6));
    art.shadow(ball, 4, 3);
    // The gradient's centre lies up and left of the ball's, which makes the light seem to come
    // from there; the white spot below sits on the same side.
    art.body(ball, radial({c - 8, c - 8}, c * 1.2, {{0, hex(0xFFF7C2)}, {0.6, hex(0xFFC21A)}, {1, hex(0xB07000)}}), kInk, 3);
    art.fill(art.mask(Path().circle(c - 8, c - 10, c * 0.22)), solid(hex(0xFFFFFF)), 0.8f);
}

void plinkoBoard(Art& art) {
    const double w = art.w();
    const double h = art.h();
    const Mask board = art.mask(Path().roundRect(8, 8, w - 16, h - 16, 40));
    art.shadow(board, 14, 10, 0.6f);
    art.body(board, metal(8, h - 8, kGold), kInk, 3);
    const Mask field = art.mask(Path().roundRect(24, 24, w - 48, h - 48, 30));
    art.fill(field, vertical(24, h - 24, hex(0x2348B8), hex(0x0B1A5C)));
    // Fourteen columns have 13 gaps and twelve rows have 11, hence the divisors. On a board 1000
    // wide the dots run from 60 to 940, the same margin on both sides.
    Path dots;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 14; ++x) dots.circle(60 + x * (w - 120) / 13, 60 + y * (h - 120) / 11, 2);
    art.fill(art.mask(dots).times(field), solid(hex(0xFFFFFF)), 0.12f);
}

// Takes a colour besides the Art, so the table wraps it in a lambda for each kind of cell.
void plinkoCell(Art& art, Rgba colour) {
    const double w = art.w();
    const double h = art.h();
    const Mask cell = art.mask(Path().roundRect(4, 4, w - 8, h - 8, 12));
    art.body(cell, vertical(4, h - 4, shade(colour, 0.3f), shade(colour, -0.35f)), kInk, 3);
    art.gloss(cell, 4, h - 4, 0.3f);
}

void scratchCard(Art& art) {
    const double w = art.w();
    const double h = art.h();
    const Mask card = art.mask(Path().roundRect(8, 8, w - 16, h - 16, 28));
    art.shadow(card, 12, 8, 0.6f);
    art.body(card, linear({0, 0}, {w, h}, {{0, hex(0xFF7EB3)}, {0.5, hex(0xB04BE8)}, {1, hex(0x5A2BD8)}}), kInk, 3);
    Path confetti;
    // Multiples of 97 and 53 wrapped by fmod look scattered yet come out the same on every run. On
    // a 700x460 card, star 7 has 679 mod 640 = 39 and 371 mod 400 = 371, so it lands at (69, 401).
    for (int i = 0; i < 40; ++i) {
        const double x = 30 + std::fmod(i * 97.0, w - 60);
        const double y = 30 + std::fmod(i * 53.0, h - 60);
        confetti.star(x, y, 8, 3, 4, i * 0.3);
    }
    art.fill(art.mask(confetti).times(card), solid(hex(0xFFFFFF)), 0.25f);
    // On a card of 700x460 each field is 620 wide and 138 high, exactly the size of
    // scratch_cover.png. Change one and the other must follow.
    for (const double y : {h * 0.2, h * 0.56}) {
        const Mask well = art.mask(Path().roundRect(40, y, w - 80, h * 0.3, 16));
        art.body(well, solid(hex(0xFFF6DE)), kInk, 3);
    }
}

// The silver foil over each half of a card; scratching wipes it away piece by piece.
void scratchCover(Art& art) {
    const double w = art.w();
    const double h = art.h();
    const Mask foil = art.mask(Path().roundRect(2, 2, w - 4, h - 4, 14));
    art.fill(foil, linear({0, 0}, {w, h}, {{0, hex(0xE6EAF0)}, {0.3, hex(0xA8B0BC)}, {0.55, hex(0xF4F6FA)},
                                           {0.8, hex(0x9098A6)}, {1, hex(0xD0D6DE)}}));
    Path hatch;
    // Each line rises to the right by the full height, so the first starts at -h to reach the left
    // edge too. What sticks out is cut off by the foil's mask.
    for (double x = -h; x < w; x += 18) hatch.moveTo(x, h).lineTo(x + h, 0);
    art.fill(art.mask(stroke(hatch, 3)).times(foil), solid(hex(0xFFFFFF)), 0.18f);
    art.label("SCRATCH HERE", Face::SansBold, h * 0.28, {w / 2, h / 2}, w * 0.8, hex(0x7A8494), hex(0x5A6474),
              hex(0xF4F6FA), 2);
}

}  // namespace

// Width and height here become art.w() and art.h() in the functions above. The wheel, hub, peg and
// ball take half the width as their centre on both axes and so need equal sides.
std::vector<Picture> minigamePictures() {
    const std::string d = "minigames/";
    return {
        {d + "wheel.png", 800, 800, wheel},
        {d + "wheel_pointer.png", 120, 170, wheelPointer},
        {d + "wheel_hub.png", 200, 200, wheelHub},
        {d + "plinko_board.png", 1000, 900, plinkoBoard},
        {d + "plinko_peg.png", 32, 32, plinkoPeg},
        {d + "plinko_ball.png", 64, 64, plinkoBall},
        {d + "plinko_cell_coin.png", 100, 80, [](Art& a) { plinkoCell(a, hex(0xF5A623)); }},
        {d + "plinko_cell_cash.png", 100, 80, [](Art& a) { plinkoCell(a, hex(0x1FA855)); }},
        {d + "plinko_cell_gift.png", 100, 80, [](Art& a) { plinkoCell(a, hex(0xFF9900)); }},
        {d + "scratch_card.png", 700, 460, scratchCard},
        {d + "scratch_cover.png", 620, 138, scratchCover},
    };
}

}  // namespace artgen
