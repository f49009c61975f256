/*
 * Builds the list of full-screen backgrounds, reel frames and lobby cards, pairing an output path
 * and pixel size with a function that does the drawing when called. The background painters lay a
 * sky over the whole canvas, add scenery from back to front and finish with the vignette; painting
 * goes over what is already there, so the order of calls is the order of depth. Scattered details
 * take their positions from generators with literal seeds. Frames and cards are nested rounded
 * rectangles coloured from a palette.
 */
#include <cmath>
#include <numbers>

#include "pictures.hpp"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgba kInk = hex(0x10142A);
const Rgba kGold = hex(0xF5C542);
constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

// The same little generator every run, so the stars fall in the same places.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    double next() {
        // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus, so no explicit
        // remainder is needed.
        state_ = state_ * 1664525u + 1013904223u;
        // Keeps the upper 24 bits and divides by 2^24, giving a value from 0 up to but not
        // including 1. Seed 7 steps to 1025555898, which shifts to 4006077 and yields about
        // 0.2388.
        return static_cast<double>(state_ >> 8) / 16777216.0;
    }
    double between(double a, double b) { return a + (b - a) * next(); }

  private:
    std::uint32_t state_;
};

void sky(Art& art, Rgba top, Rgba bottom) {
    art.canvas.fillAll(vertical(0, art.h(), top, bottom));
}

// Covers the whole canvas, so it must be the last call of a background; anything painted later
// would stay undarkened.
void vignette(Art& art) {
    Mask all(art.w(), art.h());
    for (int y = 0; y < art.h(); ++y)
        for (int x = 0; x < art.w(); ++x) all(x, y) = 1;
    // Half the diagonal, so the last stop falls exactly on the corners. At 1920x1080 this is about
    // 1101 px and the 0.55 stop sits near 606 px, which leaves the middle of the top and bottom
    // edges, 540 px away, inside the first stop.
    const double r = std::hypot(art.w() / 2.0, art.h() / 2.0);
    art.fill(all, radial({art.w() / 2.0, art.h() / 2.0}, r,
                         {{0.55, withAlpha(hex(0x000000), 0.0f)}, {1, withAlpha(hex(0x000000), 0.55f)}}));
}

// Gathers the stars into two paths and paints each as one mask, so overlapping stars saturate
// instead of adding up their opacity. Positions depend on the seed and on the three draws per star
// keeping their order; an extra draw would move the stars that follow.
void stars(Art& art, int count, std::uint32_t seed, double maxY, Rgba colour) {
    Dice dice(seed);
    Path small;
    Path big;
    for (int i = 0; i < count; ++i) {
        const double x = dice.between(0, art.w());
        const double y = dice.between(0, maxY);
        const double r = dice.between(1.0, 2.6);
        // One star in nine, starting with the first, becomes a four-pointed sparkle: a count of
        // 260 gives 29 of them.
        if (i % 9 == 0)
            big.star(x, y, r * 4, r * 0.9, 4);
        else
            small.circle(x, y, r);
    }
    art.fill(art.mask(small), solid(colour), 0.8f);
    const Mask b = art.mask(big);
    art.halo(b, colour, 10, 0.6f);
    art.fill(b, solid(hex(0xFFFFFF)));
}

void rays(Art& art, Pt centre, int count, double length, Rgba colour, float opacity) {
    Path p;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * kPi * i / count;
        // Each ray fills half of its step, so rays and gaps are equally wide. With 28 rays the
        // step is about 12.9 degrees and the ray about 6.4.
        p.sector(centre.x, centre.y, length, a, a + kPi / count);
    }
    art.fill(art.mask(p), radial(centre, length, {{0, withAlpha(colour, opacity)}, {1, withAlpha(colour, 0.0f)}}));
}

void mysteriousBackground(Art& art) {
    const Palette& p = paletteOf("mysterious");
    sky(art, p.skyTop, p.skyBottom);
    stars(art, 260, 7, 760, hex(0xE9DDFF));
    // A crescent: the smaller disc is cut out of the full one, off centre towards the upper right,
    // leaving the lit side at the lower left.
    const Mask moon = art.mask(Path().circle(1560, 230, 130)).minus(art.mask(Path().circle(1620, 190, 118)));
    // The halo is built from the full disc, not from the crescent, and goes down first so that the
    // crescent lies on top of it.
    art.halo(art.mask(Path().circle(1560, 230, 130)), hex(0xB79CFF), 90, 0.35f);
    art.fill(moon, radial({1500, 240}, 140, {{0, hex(0xFFF8E0)}, {1, hex(0xE8D49A)}}));
    const Mask hills = art.mask(Path()
                                    .moveTo(0, 820)
                                    .cubicTo(300, 700, 600, 760, 860, 800)
                                    .cubicTo(1100, 840, 1400, 690, 1920, 760)
                                    .lineTo(1920, 1080)
                                    .lineTo(0, 1080)
                                    .close());
    art.fill(hills, vertical(700, 1080, hex(0x1C0C3A), hex(0x07030F)));
    // Mist drifting over the hills.
    Path mist;
    Dice dice(3);
    for (int i = 0; i < 9; ++i) mist.ellipse(dice.between(0, 1920), dice.between(800, 980), dice.between(200, 380), 40);
    art.fill(blur(art.mask(mist), 40), solid(hex(0xB79CFF)), 0.25f);
    vignette(art);
}

void chinaBackground(Art& art) {
    const Palette& p = paletteOf("china");
    sky(art, p.skyTop, p.skyBottom);
    // The centre is 100 px below the bottom edge, so only the upward part of the fan is seen.
    rays(art, {960, 1180}, 28, 1500, hex(0xFFB000), 0.18f);
    // Lucky cloud scrolls in faint gold.
    Path clouds;
    Dice dice(11);
    for (int i = 0; i < 14; ++i) {
        const double x = dice.between(0, 1920);
        const double y = dice.between(120, 980);
        const double r = dice.between(30, 60);
        // The side circles are lowered by just as much as their radius is smaller (0.2 + 0.8 and
        // 0.25 + 0.75 both make 1), so all three rest on the same line at y + r. Change an offset
        // and its radius together to keep the base flat.
        clouds.circle(x, y, r).circle(x + r * 1.1, y + r * 0.2, r * 0.8).circle(x - r * 1.1, y + r * 0.25, r * 0.75);
    }
    const Mask c = art.mask(clouds);
    art.fill(art.mask(stroke(Path().append(clouds), 6)), solid(hex(0xF5C542)), 0.25f);
    art.fill(c, solid(hex(0xFFD27A)), 0.07f);
    // A row of lanterns along the top edge.
    for (int i = 0; i < 7; ++i) {
        // Seven lanterns run from x = 140 to x = 1778, leaving nearly equal margins on a 1920 px
        // screen; odd ones hang 40 px lower.
        const double x = 140 + i * 273.0;
        const double y = 120 + (i % 2) * 40;
        art.fill(art.mask(stroke(Path().moveTo(x, 0).lineTo(x, y - 50), 4)), solid(hex(0x2A0505)));
        const Mask l = art.mask(Path().ellipse(x, y, 56, 48));
        art.halo(l, hex(0xFF7A3D), 40, 0.5f);
        art.body(l, radial({x - 14, y - 14}, 70, {{0, hex(0xFF7060)}, {1, hex(0xA01010)}}), hex(0x2A0505), 3);
        // Painted after the cord and the body because the upper cap spans y - 56 to y - 44 and so
        // hides where the cord ends (y - 50) and the body begins (y - 48).
        art.fill(art.mask(Path().roundRect(x - 24, y - 56, 48, 12, 4).roundRect(x - 24, y + 44, 48, 12, 4)), metal(y - 56, y + 56, kGold));
        art.fill(art.mask(stroke(Path().moveTo(x, y + 56).lineTo(x, y + 110), 6)), solid(kGold));
    }
    vignette(art);
}

void olympicBackground(Art& art) {
    const Palette& p = paletteOf("olympic");
    sky(art, p.skyTop, p.skyBottom);
    for (const double x : {0.0, 1920.0}) {
        Path beam;
        for (int i = 0; i < 4; ++i) {
            // Angles grow clockwise on screen, so these point downwards. The left fan runs 0.25,
            // 0.41, 0.57, 0.73 and the right one mirrors it by subtracting from pi.
            const double a = (x == 0 ? 0.25 : kPi - 0.25) + (x == 0 ? 1 : -1) * 0.16 * i;
            // The farthest screen corner is about 2223 px from the lamp, so a length of 2600 keeps
            // the round end of the beam out of the picture.
            beam.sector(x, -40, 2600, a - 0.035, a + 0.035);
        }
        art.fill(blur(art.mask(beam), 16),
                 radial({x, -40}, 1900, {{0, withAlpha(hex(0xFFFFFF), 0.3f)}, {1, withAlpha(hex(0xFFFFFF), 0.0f)}}));
    }
    const Mask stands = art.mask(Path()
                                     .moveTo(0, 700)
                                     .quadTo(960, 560, 1920, 700)
                                     .lineTo(1920, 1080)
                                     .lineTo(0, 1080)
                                     .close());
    art.fill(stands, vertical(560, 1080, hex(0x14306E), hex(0x050E26)));
    // The crowd: rows of little lights in the stands.
    Path crowd;
    Dice dice(5);
    for (int i = 0; i < 900; ++i) {
        const double x = dice.between(0, 1920);
        const double t = x / 1920;
        // Height of the stands' upper edge at this x. It is the quadTo curve above written out:
        // its control point is midway across, so x is simply 1920 * t, and y runs from 700 at the
        // sides to 630 in the middle. Change both together, or lights will float above the stands.
        const double edge = 700 - 280 * t * (1 - t);
        crowd.circle(x, dice.between(edge + 20, 1060), dice.between(1.5, 3));
    }
    art.fill(art.mask(crowd), solid(hex(0xFFE8A0)), 0.5f);
    // The track's top is at 1130 - 180 = 950, so it covers the lowest crowd lights, which reach
    // down to 1060.
    const Mask track = art.mask(Path().ellipse(960, 1130, 1300, 180));
    art.fill(track, vertical(950, 1080, hex(0xD9483B), hex(0x7A1A12)));
    const Rgba colours[4] = {hex(0xF2A900), hex(0xE63946), hex(0x2E9E5B), hex(0xFFFFFF)};
    // Shared by all four colours; a generator restarted inside the loop would put every colour's
    // pieces in the same places.
    Dice d2(9);
    for (const Rgba colour : colours) {
        Path confetti;
        for (int i = 0; i < 40; ++i) {
            const double x = d2.between(0, 1920);
            const double y = d2.between(0, 600);
            confetti.polygon({{x, y}, {x + 12, y + 4}, {x + 9, y + 12}, {x - 2, y + 8}});
        }
        art.fill(art.mask(confetti), solid(colour), 0.75f);
    }
    vignette(art);
}

void luckyBackground(Art& art) {
    const Palette& p = paletteOf("lucky_spin");
    sky(art, p.skyTop, p.skyBottom);
    rays(art, {960, 540}, 24, 1200, hex(0xFFF2A0), 0.22f);
    stars(art, 120, 21, 1080, hex(0xFFF2A0));
    vignette(art);
}

void lobbyBackground(Art& art) {
    sky(art, hex(0x1A2A6C), hex(0x0B1330));
    rays(art, {960, 420}, 32, 1400, hex(0x8FB8FF), 0.16f);
    stars(art, 180, 33, 1080, hex(0xCFE0FF));
    const Mask floor = art.mask(Path().ellipse(960, 1160, 1200, 260));
    art.fill(floor, radial({960, 1100}, 1200, {{0, withAlpha(hex(0xF5C542), 0.45f)}, {1, withAlpha(hex(0xF5C542), 0.0f)}}));
    vignette(art);
}

// The frame round the reels: a gold moulding on the theme colour with a dim window the reels show
// through. It is drawn behind the reels and may be stretched as a 9-slice (borders 64 px).
void reelFrame(Art& art, const Palette& p) {
    const double w = art.w();
    const double h = art.h();
    const Mask outer = art.mask(Path().roundRect(6, 6, w - 12, h - 12, 48));
    art.shadow(outer, 14, 10, 0.6f);
    art.body(outer, metal(6, h - 6, kGold), kInk, 3);
    const Mask band = art.mask(Path().roundRect(20, 20, w - 40, h - 40, 38));
    art.fill(band, vertical(20, h - 20, shade(p.primary, 0.1f), shade(p.primary, -0.5f)));
    const Mask window = art.mask(Path().roundRect(52, 52, w - 104, h - 104, 20));
    art.fill(art.mask(Path().roundRect(46, 46, w - 92, h - 92, 24)), metal(46, h - 46, kGold));
    // Filling only paints over what is there, so the gold and theme layers must be cleared before
    // the translucent window fill can let anything through. The gold rim between 46 and 52 px
    // survives.
    art.canvas.erase(window);
    art.fill(window, vertical(52, h - 52, withAlpha(shade(p.dark, -0.2f), 0.82f), withAlpha(p.dark, 0.7f)));
    // The gems' tips reach 36 + 22 = 58 px from the edges, inside the 64 px border, so stretching
    // the middle slices leaves them in shape.
    for (const Pt c : {Pt{36, 36}, Pt{w - 36, 36}, Pt{36, h - 36}, Pt{w - 36, h - 36}}) {
        const Mask gem = art.mask(Path().star(c.x, c.y, 22, 10, 4));
        art.halo(gem, p.light, 8, 0.5f);
        art.body(gem, radial({c.x - 4, c.y - 4}, 22, {{0, shade(p.secondary, 0.6f)}, {1, p.secondary}}), kInk, 2);
    }
}

void themeCard(Art& art, const Palette& p, const std::string& title, const Picture& hero) {
    const double w = art.w();
    const double h = art.h();
    const Mask card = art.mask(Path().roundRect(10, 10, w - 20, h - 20, 36));
    art.shadow(card, 14, 10, 0.6f);
    art.body(card, metal(10, h - 10, kGold), kInk, 3);
    const Mask inner = art.mask(Path().roundRect(24, 24, w - 48, h - 48, 26));
    art.fill(inner, vertical(24, h - 24, p.skyBottom, p.skyTop));
    // The hero draws at its own symbol-sized coordinates, so it gets a separate canvas that is
    // then scaled into the card.
    Art heroArt(kSymbolSize, kSymbolSize, art.fonts);
    rays(art, {w / 2, h * 0.42}, 18, w * 0.7, p.light, 0.25f);
    hero.draw(heroArt);
    const double scale = (w - 100) / kSymbolSize;
    // Centred on the same point as the rays. On a 440x600 card the hero is 340 px square and spans
    // y = 82 to 422, just clear of the ribbon that starts at 430.
    art.canvas.drawScaled(heroArt.canvas, 50, h * 0.42 - kSymbolSize * scale / 2, scale);
    const Mask ribbon = art.mask(Path().roundRect(24, h - 170, w - 48, 92, 10));
    art.body(ribbon, vertical(h - 170, h - 78, shade(p.primary, 0.25f), shade(p.primary, -0.4f)), kInk, 3);
    art.label(title, Face::SansBold, 46, {w / 2, h - 124}, w - 90, hex(0xFFFFFF), shade(p.light, -0.1f), kInk, 4);
}

// Returns a copy, so the result may outlive a temporary list. The first match wins and an unknown
// name falls back to the first picture; the list must not be empty.
Picture heroOf(const std::vector<Picture>& pictures, const std::string& file) {
    for (const auto& picture : pictures)
        if (picture.file == file) return picture;
    return pictures.front();
}

}  // namespace

std::vector<Picture> scenePictures() {
    std::vector<Picture> out{
        {"mysterious/background.png", kScreenW, kScreenH, mysteriousBackground},
        {"china/background.png", kScreenW, kScreenH, chinaBackground},
        {"olympic/background.png", kScreenW, kScreenH, olympicBackground},
        {"lucky_spin/background.png", kScreenW, kScreenH, luckyBackground},
        {"lobby/background.png", kScreenW, kScreenH, lobbyBackground},
    };
    for (const auto& p : palettes()) {
        const bool mini = p.machine == "lucky_spin";
        // The function holds a reference to the palette, so the palettes must outlive the returned
        // pictures.
        out.push_back({p.machine + "/reel_frame.png", mini ? 880 : 1400, 800,
                       [&p](Art& a) { reelFrame(a, p); }});
    }
    // Lobby cards are named after the themes the lobby lists.
    struct Card {
        // Goes into the file name only; the palette is looked up by machine, and the two can
        // differ, as with "chinese_fes" and "china".
        std::string theme;
        std::string machine;
        std::string title;
        Picture hero;
    };
    const std::vector<Card> cards{
        {"mysterious", "mysterious", "Mysterious Night", heroOf(mysteriousPictures(), "mysterious/Owl.png")},
        {"chinese_fes", "china", "Chinese Festival", heroOf(chinaPictures(), "china/Dragon.png")},
        {"olympic", "olympic", "Olympic Glory", heroOf(olympicPictures(), "olympic/Gold.png")},
        {"lucky_spin", "lucky_spin", "Lucky Spin", heroOf(luckySpinPictures(), "lucky_spin/Seven.png")},
    };
    for (const auto& card : cards) {
        // The card is captured by value because `cards` is destroyed on return, before the caller
        // can run the function.
        out.push_back({"lobby/card_" + card.theme + ".png", 440, 600, [card](Art& a) {
                           themeCard(a, paletteOf(card.machine), card.title, card.hero);
                       }});
    }
    return out;
}

}  // namespace artgen
