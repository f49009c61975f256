/*
 * Paints the celebration titles and the small particle sprites for coins, sparkles and glows.
 * `celebrationPictures` returns a list in which each entry has a path, a size and a painter that
 * takes an `Art`. The title painters share `title`, which lays a ray `burst` down first and then
 * builds the letters up in layers, from the glow to the gloss.
 */
#include <cmath>
#include <numbers>

#include "pictures.hpp"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgba kInk = hex(0x1A0A00);

// Celebration titles: heavy letters with a metal fill, a thick dark edge, a coloured rim and a
// glow, so "MEGA WIN" reads across the room.
void title(Art& art, const std::string& text, Rgba rim, Rgba glow) {
    const double w = art.w();
    const double h = art.h();
    burst(art, w, h, glow);
    const Mask letters = art.fonts.text(text, Face::SansBold, h * 0.62, art.w(), art.h(), {w / 2, h / 2}, w - 60, 1.1);
    art.halo(letters, glow, 20, 0.9f);
    art.shadow(letters, 8, 8, 0.7f);
    // The layers go from widest to narrowest. The dark edge reaches 12 beyond the letters and the
    // rim painted over it reaches 8, so a dark band 4 wide stays visible outside the rim.
    art.canvas.fill(dilate(letters, 12), solid(kInk));
    art.canvas.fill(dilate(letters, 8), vertical(h * 0.2, h * 0.8, shade(rim, 0.4f), shade(rim, -0.4f)));
    // The stops at 0.45 and 0.55 lie close together, so bright gold turns dark almost at once,
    // giving the hard horizon line of polished metal.
    art.fill(letters, linear({0, h * 0.2}, {0, h * 0.8},
                             {{0, hex(0xFFFBE0)}, {0.45, hex(0xFFD23F)}, {0.55, hex(0xE89A00)}, {1, hex(0xFFE58A)}}));
    art.gloss(letters, h * 0.2, h * 0.62, 0.35f);
}

}  // namespace

// Sixteen rays start 22.5 degrees apart and are 7.5 degrees wide, so a third of the circle is lit.
// On a 900 wide title they reach 495 from the centre, past the sides.
void burst(Art& art, double w, double h, Rgba colour) {
    Path p;
    const Pt c{w / 2, h / 2};
    for (int i = 0; i < 16; ++i) {
        const double a = 2 * kPi * i / 16;
        p.sector(c.x, c.y, w * 0.55, a, a + kPi / 24);
    }
    Mask m = art.mask(p);
    // Multiplying the rays by a blurred ellipse makes them fade towards the borders instead of
    // being cut off there.
    const Mask ellipse = blur(art.mask(Path().ellipse(c.x, c.y, w * 0.48, h * 0.46)), 20);
    art.fill(m.times(ellipse), solid(colour), 0.35f);
}

std::vector<Picture> celebrationPictures() {
    const std::string d = "ui/";
    std::vector<Picture> out{
        {d + "title_big_win.png", 900, 260, [](Art& a) { title(a, "BIG WIN", hex(0x2F7BF5), hex(0x7FC4FF)); }},
        {d + "title_mega_win.png", 900, 260, [](Art& a) { title(a, "MEGA WIN", hex(0x8E4FE0), hex(0xD6A8FF)); }},
        {d + "title_super_win.png", 900, 260, [](Art& a) { title(a, "SUPER WIN", hex(0xE8394D), hex(0xFF9AA8)); }},
        {d + "title_jackpot.png", 900, 260, [](Art& a) { title(a, "JACKPOT", hex(0xD0103A), hex(0xFFE066)); }},
        {d + "title_free_spins.png", 900, 260, [](Art& a) { title(a, "FREE SPINS", hex(0x2ECC5A), hex(0xA8FFB8)); }},
        {d + "title_level_up.png", 900, 260, [](Art& a) { title(a, "LEVEL UP", hex(0xFF9A1F), hex(0xFFD88A)); }},
    };
    // Particle sprites: a coin seen at a few turns of its spin, a sparkle, a soft glow.
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value, because the painter can be called after the loop has
        // ended.
        out.push_back({"fx/coin_" + std::to_string(i) + ".png", 64, 64, [i](Art& a) {
                           // Turns of 0, 22.5, 45 and 67.5 degrees give half widths of about 30,
                           // 27.9, 21.8 and 12.7, while the half height stays at 28.
                           const double squeeze = std::cos(i * kPi / 8);
                           const Mask disc = a.mask(Path().ellipse(32, 32, 28 * squeeze + 2, 28));
                           a.body(disc, metal(4, 60, hex(0xF5C542)), hex(0x6B4200), 2);
                           a.fill(a.mask(stroke(Path().ellipse(32, 32, 20 * squeeze + 1, 20), 3)), solid(hex(0xB07A10)));
                           a.gloss(disc, 4, 50, 0.4f);
                       }});
    }
    out.push_back({"fx/sparkle.png", 64, 64, [](Art& a) {
                       const Mask star = a.mask(Path().star(32, 32, 30, 5, 4));
                       a.halo(star, hex(0xFFF2B0), 8, 0.8f);
                       a.fill(star, radial({32, 32}, 30, {{0, hex(0xFFFFFF)}, {1, hex(0xFFE066)}}));
                   }});
    out.push_back({"fx/glow.png", 128, 128, [](Art& a) {
                       const Mask disc = a.mask(Path().circle(64, 64, 62));
                       // The colour is fully transparent at radius 62, the edge of the disc, so
                       // the glow has no visible border.
                       a.fill(disc, radial({64, 64}, 62, {{0, withAlpha(hex(0xFFFFFF), 1.0f)},
                                                          {0.4, withAlpha(hex(0xFFF2B0), 0.5f)},
                                                          {1, withAlpha(hex(0xFFE066), 0.0f)}}));
                   }});
    return out;
}

}  // namespace artgen
