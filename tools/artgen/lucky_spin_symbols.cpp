/*
 * Draws the symbols of the lucky_spin machine and lists them for the generator. Each drawing
 * function fills an Art in layers, with shadows and halos under the bodies and details on top,
 * using fixed coordinates around a centre at 128. luckySpinPictures pairs every function with its
 * file path and size but draws nothing itself; the pixels appear when a caller runs the stored
 * function on an Art of that size. Wild and Jackpot reuse the shared routines with this machine's
 * palette.
 */
#include <cmath>

#include "pictures.hpp"

namespace artgen {

namespace {

const Rgba kInk = hex(0x12210F);
const Rgba kGold = hex(0xF5C542);

void coin(Art& art) {
    const Mask disc = art.mask(Path().circle(128, 128, 100));
    art.shadow(disc, 8, 6);
    // The gradient's ends are the disc's own top and bottom, 128 less and plus 100. The star below
    // does the same with 130 and 56, giving 74 to 186.
    art.body(disc, metal(28, 228, kGold), hex(0x6B4200), 4);
    art.fill(art.mask(stroke(Path().circle(128, 128, 80), 6)), solid(hex(0xB07A10)));
    const Mask star = art.mask(Path().star(128, 130, 56, 24, 5));
    art.body(star, metal(74, 186, shade(kGold, 0.2f)), hex(0x8A5A00), 3);
    // The gloss uses the whole disc and comes last, so one shine runs over ring and star alike.
    art.gloss(disc, 28, 200, 0.35f);
}

void coinBag(Art& art) {
    // The two curves mirror each other about x 128, so a control point moved on one side needs its
    // partner moved on the other.
    const Path sack = Path()
                          .moveTo(100, 70)
                          .cubicTo(20, 120, 20, 236, 128, 236)
                          .cubicTo(236, 236, 236, 120, 156, 70)
                          .close();
    const Mask bag = art.mask(sack);
    const Mask top = art.mask(Path().polygon({{92, 24}, {164, 24}, {150, 70}, {106, 70}}));
    // Sack and neck are united first so that they cast one shadow, with no darker patch where they
    // meet.
    art.shadow(bag.unite(top), 8, 6);
    art.body(top, vertical(24, 70, hex(0xD9A566), hex(0x9C6B30)), kInk, 4);
    art.body(bag, radial({110, 130}, 130, {{0, hex(0xE8B877)}, {1, hex(0x8A5A24)}}), kInk, 4);
    // The red tie spans y 62 to 78 and covers the seam at 70 between neck and sack, so it has to
    // follow both.
    art.body(art.mask(Path().roundRect(94, 62, 68, 16, 8)), solid(hex(0xE63946)), kInk, 3);
    art.label("$", Face::SansBold, 100, {128, 164}, 100, hex(0xFFF3B0), hex(0xE0A500), hex(0x5A3A00), 4);
    for (const Pt c : {Pt{52, 214}, Pt{206, 220}}) {
        const Mask piece = art.mask(Path().ellipse(c.x, c.y, 30, 16));
        art.body(piece, metal(c.y - 16, c.y + 16, kGold), hex(0x6B4200), 3);
    }
}

void scratchTicket(Art& art) {
    const Path ticket = Path().roundRect(28, 44, 200, 168, 16);
    const Mask t = art.mask(ticket);
    art.shadow(t, 8, 6);
    art.body(t, linear({28, 44}, {228, 212}, {{0, hex(0xFF7EB3)}, {1, hex(0x8A2BE2)}}), kInk, 4);
    const Mask panel = art.mask(Path().roundRect(48, 92, 160, 96, 10));
    art.body(panel, metal(92, 188, hex(0xC8CED6)), kInk, 3);
    // A coin's worth already scratched off shows the prize under the silver.
    const Mask scraped = art.mask(stroke(Path().moveTo(70, 150).cubicTo(100, 110, 130, 190, 186, 130), 28)).times(panel);
    // The stroke was cut to the panel, so the scraped colour cannot spill onto the pink card.
    art.fill(scraped, solid(hex(0xFFF6D5)));
    // The word is painted over the scraped area and not clipped to it, so it stays whole however
    // the scratch runs.
    art.label("WIN", Face::SansBold, 40, {128, 142}, 120, hex(0xFF5A8A), hex(0xC0104A), hex(0xFFFFFF), 2);
    art.label("SCRATCH", Face::Condensed, 30, {128, 68}, 170, hex(0xFFFFFF), hex(0xFFE08A), kInk, 3);
    const Mask c = art.mask(Path().circle(196, 196, 26));
    art.body(c, metal(170, 222, kGold), hex(0x6B4200), 3);
}

void plinko(Art& art) {
    const Mask board = art.mask(Path().polygon({{128, 18}, {236, 226}, {20, 226}}));
    art.shadow(board, 8, 6);
    art.body(board, vertical(18, 226, hex(0x3E7BFA), hex(0x1A2F8A)), kInk, 4);
    for (int row = 0; row < 5; ++row) {
        for (int i = 0; i <= row; ++i) {
            // Centres each row on 128: row 2 puts its three pegs at 94, 128 and 162. The division
            // must stay in floating point, since row 1 needs offsets of half a step, 17 to either
            // side.
            const double x = 128 + (i - row / 2.0) * 34;
            const double y = 82 + row * 30;
            art.body(art.mask(Path().circle(x, y, 6)), solid(hex(0xFFFFFF)), kInk, 2);
        }
    }
    const Mask ball = art.mask(Path().circle(146, 118, 17));
    art.halo(ball, hex(0xFFE066), 10, 0.8f);
    art.body(ball, radial({140, 112}, 20, {{0, hex(0xFFF7C2)}, {1, hex(0xE89A00)}}), kInk, 3);
    const Rgba slots[5] = {hex(0xE63946), hex(0xF5A623), hex(0x4CC35B), hex(0xF5A623), hex(0xE63946)};
    // Five slots of 39.2 reach from 30 to 226. Multiplying by the board trims the outer two along
    // its slanting sides.
    for (int i = 0; i < 5; ++i) {
        const Mask slot = art.mask(Path().rect(30 + i * 39.2, 206, 39.2, 20)).times(board);
        art.fill(slot, solid(slots[i]));
    }
}

void stamp(Art& art) {
    const double x0 = 40, y0 = 34, x1 = 216, y1 = 222;
    const int teeth = 9;
    // Perforations: a scalloped edge of half-discs cut from every side.
    const Mask paper = art.mask(Path().rect(x0, y0, x1 - x0, y1 - y0));
    Path holes;
    // The loop includes both ends, so each side has ten holes and the corners are cut too. Across
    // the top they sit 176 / 9, about 19.6, apart; with holes 14 wide, some 5.6 of paper remains
    // between them.
    for (int i = 0; i <= teeth; ++i) {
        const double fx = x0 + (x1 - x0) * i / teeth;
        const double fy = y0 + (y1 - y0) * i / teeth;
        holes.circle(fx, y0, 7).circle(fx, y1, 7).circle(x0, fy, 7).circle(x1, fy, 7);
    }
    const Mask m = paper.minus(art.mask(holes));
    art.shadow(m, 7, 5);
    art.fill(m, solid(hex(0xFFF8E8)));
    const Mask inner = art.mask(Path().rect(58, 52, 140, 152));
    art.body(inner, vertical(52, 204, hex(0x6FD3FF), hex(0x2D6CDF)), hex(0x17306B), 2);
    const Mask star = art.mask(Path().star(128, 124, 54, 24, 5));
    art.body(star, metal(70, 180, kGold), kInk, 3);
    // The postmark reaches past the inner picture at the lower right, so it is clipped there and
    // leaves the paper margin clear.
    const Mask ring = art.mask(stroke(Path().circle(170, 176, 30), 5)).times(inner);
    art.fill(ring, solid(hex(0xE63946)), 0.8f);
}

void seven(Art& art) {
    const Mask sevenShape = art.fonts.text("7", Face::SerifBold, 230, art.w(), art.h(), {128, 130}, 200, 1.0);
    art.halo(sevenShape, hex(0xFF5A5A), 14, 0.8f);
    art.shadow(sevenShape, 6, 6);
    // The wider outline must go first. Ink grown by 12, then gold grown by 8, then the figure
    // itself leaves a gold band of 8 with an ink edge of 4 around it.
    art.canvas.fill(dilate(sevenShape, 12), solid(kInk));
    art.canvas.fill(dilate(sevenShape, 8), metal(20, 236, kGold));
    art.fill(sevenShape, vertical(30, 236, hex(0xFF6B6B), hex(0xA0101A)));
    art.gloss(sevenShape, 30, 200, 0.4f);
}

}  // namespace

std::vector<Picture> luckySpinPictures() {
    // The lambdas below keep a reference to this palette and run after this function has returned.
    // That works because paletteOf hands out an entry of a static table, not a local copy.
    const Palette& p = paletteOf("lucky_spin");
    const std::string d = "lucky_spin/";
    return {
        {d + "Coin.png", kSymbolSize, kSymbolSize, coin},
        {d + "CoinBag.png", kSymbolSize, kSymbolSize, coinBag},
        {d + "Scratch.png", kSymbolSize, kSymbolSize, scratchTicket},
        {d + "Plinko.png", kSymbolSize, kSymbolSize, plinko},
        {d + "Stamp.png", kSymbolSize, kSymbolSize, stamp},
        {d + "Seven.png", kSymbolSize, kSymbolSize, seven},
        {d + "Wild.png", kSymbolSize, kSymbolSize, [&p](Art& a) { drawWild(a, p); }},
        {d + "Jackpot.png", kSymbolSize, kSymbolSize, [&p](Art& a) { drawJackpot(a, p); }},
    };
}

}  // namespace artgen
