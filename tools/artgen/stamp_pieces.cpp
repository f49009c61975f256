/*
 * Paints the collectable stamps and the emblems of their collections. stampPictures() returns one
 * entry per item of stamps(), whose motif stamp() paints on perforated paper, and three medals on
 * which collectionIcon() sets several motifs. Both reach a motif through the same signature of
 * centre and scale, so a motif must take its geometry from those two alone. Motifs paint back to
 * front, with y growing downwards. The figures they hand to shadow() and body() don't grow with
 * the scale, so ink weighs relatively more on the small icons.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "pictures.hpp"

namespace artgen {

namespace {

const Rgba kInk = hex(0x10142A);
const Rgba kGold = hex(0xF5C542);

// Every motif is drawn about a centre at a scale, so the collection icons can reuse them small.
using Motif = std::function<void(Art&, Pt, double)>;

// Runs from the lower tip at 0.62 s below the centre, up the left lobe to the notch at 0.28 s
// above it, and back down the right lobe. The curves only lean towards their control points: the
// heart is about 0.6 s wide on either side, and the lobes top out near 0.4 s above the centre.
Path heartPath(Pt c, double s) {
    return Path()
        .moveTo(c.x, c.y + 0.62 * s)
        .cubicTo(c.x - 0.95 * s, c.y + 0.05 * s, c.x - 0.6 * s, c.y - 0.7 * s, c.x, c.y - 0.28 * s)
        .cubicTo(c.x + 0.6 * s, c.y - 0.7 * s, c.x + 0.95 * s, c.y + 0.05 * s, c.x, c.y + 0.62 * s)
        .close();
}

void heart(Art& art, Pt c, double s) {
    const Mask m = art.mask(heartPath(c, s));
    art.shadow(m, 4, 3, 0.4f);
    art.body(m, vertical(c.y - 0.6 * s, c.y + 0.6 * s, hex(0xFF6B7A), hex(0xC0102A)), kInk, 3);
    art.gloss(m, c.y - 0.6 * s, c.y, 0.45f);
}

void diamond(Art& art, Pt c, double s) {
    const Mask gem = art.mask(Path().polygon({{c.x - 0.5 * s, c.y - 0.42 * s},
                                              {c.x + 0.5 * s, c.y - 0.42 * s},
                                              {c.x + 0.82 * s, c.y - 0.08 * s},
                                              {c.x, c.y + 0.78 * s},
                                              {c.x - 0.82 * s, c.y - 0.08 * s}}));
    art.halo(gem, hex(0x9BE3FF), 6, 0.5f);
    // Both ends share the same x, so the colour changes with y only.
    art.body(gem,
             linear({0, c.y - 0.42 * s}, {0, c.y + 0.78 * s},
                    {{0, hex(0xCFF6FF)}, {0.45, hex(0x38B6F5)}, {1, hex(0x1450A8)}}),
             kInk, 3);
    const Mask crown = art.mask(Path().polygon({{c.x - 0.5 * s, c.y - 0.42 * s},
                                                {c.x + 0.5 * s, c.y - 0.42 * s},
                                                {c.x + 0.3 * s, c.y - 0.08 * s},
                                                {c.x - 0.3 * s, c.y - 0.08 * s}}));
    art.fill(crown, solid(hex(0xFFFFFF)), 0.5f);
    // Each moveTo starts a new open line. The first is the gem's widest level; the second is a V
    // from the crown's lower corners to the bottom tip, drawn without a jump from one to the
    // other.
    art.fill(art.mask(stroke(Path()
                                 .moveTo(c.x - 0.82 * s, c.y - 0.08 * s)
                                 .lineTo(c.x + 0.82 * s, c.y - 0.08 * s)
                                 .moveTo(c.x - 0.3 * s, c.y - 0.08 * s)
                                 .lineTo(c.x, c.y + 0.78 * s)
                                 .lineTo(c.x + 0.3 * s, c.y - 0.08 * s),
                             2)),
             solid(kInk), 0.45f);
}

// The spade is a heart upside down on a flared stem.
void spade(Art& art, Pt c, double s) {
    // The heart is built about the origin so that the mirroring flips it in place; built about c,
    // it would land at -c.y. Mirroring comes first, then the move. The heart's lower tip at 0.62 s
    // thus becomes the spade's upper tip, at c.y - 0.67 s.
    const Path leaf = heartPath({0, 0}, s).transformed(Affine::translate(c.x, c.y - 0.05 * s).after(Affine::scale(1, -1)));
    const Path stem = Path().polygon({{c.x - 0.08 * s, c.y + 0.3 * s}, {c.x + 0.08 * s, c.y + 0.3 * s},
                                      {c.x + 0.3 * s, c.y + 0.8 * s}, {c.x - 0.3 * s, c.y + 0.8 * s}});
    const Mask m = art.mask(Path().append(leaf).append(stem));
    art.shadow(m, 4, 3, 0.4f);
    art.body(m, vertical(c.y - 0.7 * s, c.y + 0.8 * s, hex(0x5A6478), hex(0x141821)), kInk, 3);
    // The gloss uses the leaf's own mask, so the stem gets none.
    art.gloss(art.mask(leaf), c.y - 0.7 * s, c.y, 0.35f);
}

void club(Art& art, Pt c, double s) {
    const double r = 0.3 * s;
    // Three leaves of radius 0.3 s leave a gap between them: the point 0.02 s below the centre is
    // 0.38 s from the upper leaf's centre and about 0.36 s from the other two. The fourth, smaller
    // circle plugs it.
    const Path leaves = Path()
                            .circle(c.x, c.y - 0.36 * s, r)
                            .circle(c.x - 0.34 * s, c.y + 0.14 * s, r)
                            .circle(c.x + 0.34 * s, c.y + 0.14 * s, r)
                            .circle(c.x, c.y + 0.02 * s, r * 0.7);
    const Path stem = Path().polygon({{c.x - 0.07 * s, c.y + 0.1 * s}, {c.x + 0.07 * s, c.y + 0.1 * s},
                                      {c.x + 0.28 * s, c.y + 0.8 * s}, {c.x - 0.28 * s, c.y + 0.8 * s}});
    const Mask m = art.mask(Path().append(leaves).append(stem));
    art.shadow(m, 4, 3, 0.4f);
    art.body(m, vertical(c.y - 0.7 * s, c.y + 0.8 * s, hex(0x7BE07F), hex(0x1B7A2E)), kInk, 3);
    art.gloss(m, c.y - 0.7 * s, c.y, 0.3f);
}

// A crown of `points` spikes with jewels, the card letter on its band.
void crown(Art& art, Pt c, double s, int points, Rgba jewel, const std::string& letter) {
    // The outline runs clockwise from the lower left corner, over the spikes, to the lower right
    // corner; polygon() joins the bottom edge.
    std::vector<Pt> outline{{c.x - 0.8 * s, c.y + 0.5 * s}, {c.x - 0.8 * s, c.y - 0.3 * s}};
    for (int i = 0; i < points; ++i) {
        // The width of 1.6 s is split evenly between the spikes, with a valley at the start of
        // each share and a tip at its middle. For three points the tips fall at -0.533 s, 0 and
        // 0.533 s from the centre. The right shoulder after the loop closes the last spike.
        const double x0 = c.x - 0.8 * s + 1.6 * s * i / points;
        const double x1 = c.x - 0.8 * s + 1.6 * s * (i + 0.5) / points;
        outline.push_back({x0, c.y - 0.3 * s});
        outline.push_back({x1, c.y - 0.78 * s});
    }
    outline.push_back({c.x + 0.8 * s, c.y - 0.3 * s});
    outline.push_back({c.x + 0.8 * s, c.y + 0.5 * s});
    const Mask m = art.mask(Path().polygon(outline));
    art.shadow(m, 4, 3, 0.45f);
    art.body(m, metal(c.y - 0.8 * s, c.y + 0.5 * s, kGold), hex(0x6B4200), 3);
    for (int i = 0; i < points; ++i) {
        // The same formula as the tips in the outline, so keep the two in step. The jewel's centre
        // is 0.02 s below the tip, which hides the point.
        const double x = c.x - 0.8 * s + 1.6 * s * (i + 0.5) / points;
        art.body(art.mask(Path().circle(x, c.y - 0.76 * s, 0.09 * s)), solid(jewel), hex(0x6B4200), 2);
    }
    art.fill(art.mask(Path().rect(c.x - 0.8 * s, c.y + 0.28 * s, 1.6 * s, 0.1 * s)), solid(hex(0xB07A10)));
    art.label(letter, Face::SerifBold, 0.55 * s, {c.x, c.y + 0.02 * s}, 0.6 * s, hex(0xFFFFFF), hex(0xFFE9A8),
              hex(0x6B4200), 3);
}

void king(Art& art, Pt c, double s) { crown(art, c, s, 3, hex(0xE8394D), "K"); }
void queen(Art& art, Pt c, double s) { crown(art, c, s, 5, hex(0xB05CFF), "Q"); }

// A round face with eyes and a smile; what sits on the head makes the character.
void face(Art& art, Pt c, double s, Rgba skin) {
    // The head spans 0.45 s above to 0.65 s below the centre and 0.55 s to either side. boy() and
    // girl() fit hair and cap to these figures, so moving the head or the eyes means adjusting
    // them too.
    const Mask head = art.mask(Path().circle(c.x, c.y + 0.1 * s, 0.55 * s));
    art.shadow(head, 4, 3, 0.4f);
    // The gradient's centre is up and to the left of the head's, so the face looks lit from that
    // side.
    art.body(head, radial({c.x - 0.15 * s, c.y - 0.1 * s}, 0.7 * s, {{0, shade(skin, 0.25f)}, {1, shade(skin, -0.15f)}}),
             kInk, 3);
    art.fill(art.mask(Path().circle(c.x - 0.2 * s, c.y + 0.05 * s, 0.07 * s).circle(c.x + 0.2 * s, c.y + 0.05 * s, 0.07 * s)),
             solid(kInk));
    art.fill(art.mask(stroke(Path()
                                 .moveTo(c.x - 0.2 * s, c.y + 0.3 * s)
                                 .quadTo(c.x, c.y + 0.45 * s, c.x + 0.2 * s, c.y + 0.3 * s),
                             0.05 * s)),
             solid(hex(0x7A2A1A)));
    art.fill(art.mask(Path().circle(c.x - 0.33 * s, c.y + 0.25 * s, 0.08 * s).circle(c.x + 0.33 * s, c.y + 0.25 * s, 0.08 * s)),
             solid(hex(0xFF7A8A)), 0.5f);
}

void boy(Art& art, Pt c, double s) {
    // The face has to come before the cap, which covers the top of the head. The cap's lower edge
    // at 0.05 s above the centre just clears the eyes, whose tops reach 0.02 s above it.
    face(art, c, s, hex(0xF7C9A0));
    // A blue cap with its peak to the side.
    const Mask cap = art.mask(Path()
                                  .moveTo(c.x - 0.56 * s, c.y - 0.05 * s)
                                  .cubicTo(c.x - 0.56 * s, c.y - 0.75 * s, c.x + 0.56 * s, c.y - 0.75 * s,
                                           c.x + 0.56 * s, c.y - 0.05 * s)
                                  .close());
    art.body(cap, vertical(c.y - 0.6 * s, c.y, hex(0x5AA8FF), hex(0x1456C0)), kInk, 3);
    art.body(art.mask(Path().ellipse(c.x + 0.55 * s, c.y - 0.08 * s, 0.32 * s, 0.09 * s)), solid(hex(0x1456C0)), kInk, 3);
    art.gloss(cap, c.y - 0.6 * s, c.y - 0.2 * s, 0.35f);
}

void girl(Art& art, Pt c, double s) {
    // Pigtails behind the face, a fringe and a bow on top.
    art.body(art.mask(Path().circle(c.x - 0.6 * s, c.y + 0.2 * s, 0.22 * s).circle(c.x + 0.6 * s, c.y + 0.2 * s, 0.22 * s)),
             solid(hex(0x8A4A1E)), kInk, 3);
    face(art, c, s, hex(0xF9D2B0));
    // The lower edge bends upwards to about 0.115 s above the centre, baring the brow and keeping
    // the hair clear of the eyes.
    const Mask fringe = art.mask(Path()
                                     .moveTo(c.x - 0.55 * s, c.y + 0.02 * s)
                                     .cubicTo(c.x - 0.55 * s, c.y - 0.6 * s, c.x + 0.55 * s, c.y - 0.6 * s,
                                              c.x + 0.55 * s, c.y + 0.02 * s)
                                     .quadTo(c.x, c.y - 0.25 * s, c.x - 0.55 * s, c.y + 0.02 * s)
                                     .close());
    art.body(fringe, solid(hex(0x8A4A1E)), kInk, 3);
    const Mask bow = art.mask(Path()
                                  .polygon({{c.x, c.y - 0.42 * s}, {c.x - 0.38 * s, c.y - 0.65 * s}, {c.x - 0.38 * s, c.y - 0.2 * s}})
                                  .polygon({{c.x, c.y - 0.42 * s}, {c.x + 0.38 * s, c.y - 0.65 * s}, {c.x + 0.38 * s, c.y - 0.2 * s}}));
    art.body(bow, solid(hex(0xFF4F9A)), kInk, 3);
    // The knot sits where the two triangles of the bow meet and is painted last to cover that
    // point.
    art.body(art.mask(Path().circle(c.x, c.y - 0.42 * s, 0.1 * s)), solid(hex(0xFF8CC0)), kInk, 2);
}

void cat(Art& art, Pt c, double s) {
    // The ears come before the head, whose body hides their lower inner corners.
    const Mask ears = art.mask(Path()
                                   .polygon({{c.x - 0.55 * s, c.y - 0.05 * s}, {c.x - 0.45 * s, c.y - 0.72 * s}, {c.x - 0.1 * s, c.y - 0.35 * s}})
                                   .polygon({{c.x + 0.55 * s, c.y - 0.05 * s}, {c.x + 0.45 * s, c.y - 0.72 * s}, {c.x + 0.1 * s, c.y - 0.35 * s}}));
    art.body(ears, solid(hex(0xF08A3C)), kInk, 3);
    const Mask head = art.mask(Path().ellipse(c.x, c.y + 0.1 * s, 0.62 * s, 0.52 * s));
    art.shadow(head, 4, 3, 0.4f);
    art.body(head, vertical(c.y - 0.4 * s, c.y + 0.6 * s, hex(0xFFB36B), hex(0xE0701E)), kInk, 3);
    art.fill(art.mask(Path().ellipse(c.x - 0.22 * s, c.y + 0.02 * s, 0.08 * s, 0.12 * s)
                          .ellipse(c.x + 0.22 * s, c.y + 0.02 * s, 0.08 * s, 0.12 * s)),
             solid(hex(0x1E6B2A)));
    art.fill(art.mask(Path().polygon({{c.x - 0.07 * s, c.y + 0.2 * s}, {c.x + 0.07 * s, c.y + 0.2 * s}, {c.x, c.y + 0.28 * s}})),
             solid(hex(0xD6456A)));
    Path whiskers;
    // Three whiskers a side fan out from one point: with k at -1, 0 and 1 the outer ends lie 0.17
    // s, 0.25 s and 0.33 s below the centre. The six lines share one path, so a single stroke and
    // fill paints them.
    for (int side : {-1, 1}) {
        for (int k = -1; k <= 1; ++k) {
            whiskers.moveTo(c.x + side * 0.15 * s, c.y + 0.3 * s).lineTo(c.x + side * 0.6 * s, c.y + (0.25 + 0.08 * k) * s);
        }
    }
    art.fill(art.mask(stroke(whiskers, 0.025 * s)), solid(kInk));
}

void mouse(Art& art, Pt c, double s) {
    // Outer ears, pink insides, then the head: the head overlaps both ear layers, so it must
    // follow them.
    const Mask ears = art.mask(Path().circle(c.x - 0.45 * s, c.y - 0.4 * s, 0.3 * s).circle(c.x + 0.45 * s, c.y - 0.4 * s, 0.3 * s));
    art.body(ears, solid(hex(0xA7AEB8)), kInk, 3);
    art.fill(art.mask(Path().circle(c.x - 0.45 * s, c.y - 0.4 * s, 0.18 * s).circle(c.x + 0.45 * s, c.y - 0.4 * s, 0.18 * s)),
             solid(hex(0xFFB0C0)));
    const Mask head = art.mask(Path().ellipse(c.x, c.y + 0.15 * s, 0.5 * s, 0.48 * s));
    art.shadow(head, 4, 3, 0.4f);
    art.body(head, vertical(c.y - 0.3 * s, c.y + 0.6 * s, hex(0xD5DAE0), hex(0x8A929E)), kInk, 3);
    art.fill(art.mask(Path().circle(c.x - 0.18 * s, c.y + 0.08 * s, 0.07 * s).circle(c.x + 0.18 * s, c.y + 0.08 * s, 0.07 * s)),
             solid(kInk));
    art.body(art.mask(Path().circle(c.x, c.y + 0.34 * s, 0.09 * s)), solid(hex(0xFF7A9A)), kInk, 2);
}

// The id is both the file name and the caption printed on the stamp, so changing it renames the
// picture.
struct Stamp {
    std::string id;
    Rgba ground;
    Motif motif;
};

const std::vector<Stamp>& stamps() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Stamp> all{
        {"Diamond", hex(0x4FC3F7), diamond}, {"Heart", hex(0xEF5350), heart},   {"Spade", hex(0x78909C), spade},
        {"Club", hex(0x66BB6A), club},       {"King", hex(0xFFCA28), king},     {"Queen", hex(0xAB47BC), queen},
        {"Boy", hex(0x42A5F5), boy},         {"Girl", hex(0xEC407A), girl},     {"Cat", hex(0xFF7043), cat},
        {"Mouse", hex(0xBDBDBD), mouse},
    };
    return all;
}

// A postage stamp: white paper with a perforated edge, a coloured picture field with the motif,
// and the stamp's name under it.
void stamp(Art& art, const Stamp& s) {
    const double w = art.w();
    const double h = art.h();
    const double m = 10;
    Path paper = Path().rect(m, m, w - 2 * m, h - 2 * m);
    Path holes;
    const double hole = 7;
    const int across = 11;
    const int down = 13;
    // Both ends are included, so a row has twelve holes and a column fourteen, with holes on the
    // corners. On a 200 by 240 stamp the paper is 180 by 220, giving steps of about 16.4 and 16.9;
    // holes 14 wide leave narrow teeth between them.
    for (int i = 0; i <= across; ++i) {
        const double x = m + (w - 2 * m) * i / across;
        holes.circle(x, m, hole).circle(x, h - m, hole);
    }
    for (int i = 0; i <= down; ++i) {
        const double y = m + (h - 2 * m) * i / down;
        holes.circle(m, y, hole).circle(w - m, y, hole);
    }
    // The holes are centred on the paper's edge, so subtracting them bites half circles out of the
    // sides.
    const Mask sheet = art.mask(paper).minus(art.mask(holes));
    art.shadow(sheet, 6, 4, 0.5f);
    art.fill(sheet, vertical(m, h - m, hex(0xFFFDF6), hex(0xEDE6D6)));
    const double fx = 30;
    const double fy = 30;
    const double fw = w - 60;
    // The field stops 66 above the bottom of the picture, which leaves room for the name.
    const double fh = h - 96;
    const Mask field = art.mask(Path().roundRect(fx, fy, fw, fh, 10));
    art.fill(field, radial({w / 2, fy + fh * 0.35}, fh, {{0, shade(s.ground, 0.45f)}, {1, shade(s.ground, -0.25f)}}));
    art.fill(art.mask(stroke(Path().roundRect(fx, fy, fw, fh, 10), 3)), solid(shade(s.ground, -0.5f)));
    // For a height of 240 the field is 144 high, so the motif is centred at y 106 with a scale of
    // about 60.
    s.motif(art, {w / 2, fy + fh / 2 + 4}, fh * 0.42);
    art.label(s.id, Face::SansBold, 30, {w / 2, h - 44}, w - 70, hex(0x3A2A1A), hex(0x1A1008), hex(0xFFFFFF), 0);
}

// A collection's emblem: its stamps' motifs side by side on a gold-rimmed medal.
void collectionIcon(Art& art, const std::vector<Motif>& motifs) {
    // The width alone sets the whole layout, so the picture has to be square.
    const double s = art.w();
    const Mask medal = art.mask(Path().circle(s / 2, s / 2, s * 0.46));
    art.shadow(medal, 5, 4);
    art.body(medal, metal(s * 0.04, s * 0.96, kGold), hex(0x6B4200), 3);
    art.fill(art.mask(Path().circle(s / 2, s / 2, s * 0.38)), radial({s / 2, s * 0.4}, s * 0.45,
                                                                      {{0, hex(0x3B4FB8)}, {1, hex(0x141B4D)}}));
    // The list must hold at least one motif, because cols becomes a divisor. One or two motifs
    // share a single row; more go in two columns, with the row count rounded up.
    const int n = static_cast<int>(motifs.size());
    const int cols = n > 2 ? 2 : n;
    const int rows = (n + cols - 1) / cols;
    // The longer side of the grid sets the cell, so both directions fit the medal. Four motifs on
    // a 160 unit icon give 160 * 0.56 / 2 = 44.8, and each is drawn at scale 22.4.
    const double cell = s * 0.56 / std::max(cols, rows);
    for (int i = 0; i < n; ++i) {
        // Columns and rows are centred by offsets from the middle: two columns get -0.5 and 0.5, a
        // single row gets 0. With a cell of 44.8 and the spacing of 1.15 the centres are 25.76 to
        // either side of 80.
        const double cx = s / 2 + (i % cols - (cols - 1) / 2.0) * cell * 1.15;
        const double cy = s / 2 + (i / cols - (rows - 1) / 2.0) * cell * 1.15;
        motifs[static_cast<std::size_t>(i)](art, {cx, cy}, cell * 0.5);
    }
}

}  // namespace

std::vector<Picture> stampPictures() {
    std::vector<Picture> out;
    for (const Stamp& s : stamps()) {
        // The closure holds its own copy of the stamp, so the entry doesn't depend on the loop
        // variable.
        out.push_back({"stamps/" + s.id + ".png", 200, 240, [s](Art& a) { stamp(a, s); }});
    }
    // Motifs fill the grid row by row in the order listed here: diamond and heart above, spade and
    // club below.
    out.push_back({"stamps/collection_suits.png", 160, 160,
                   [](Art& a) { collectionIcon(a, {diamond, heart, spade, club}); }});
    out.push_back({"stamps/collection_court.png", 160, 160, [](Art& a) { collectionIcon(a, {king, queen}); }});
    out.push_back({"stamps/collection_friends.png", 160, 160,
                   [](Art& a) { collectionIcon(a, {boy, girl, cat, mouse}); }});
    return out;
}

}  // namespace artgen
