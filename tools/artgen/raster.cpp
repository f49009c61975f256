/*
 * A small software renderer. Path flattens curves to points as they are added, stroke() turns
 * lines into filled polygons, and rasterise() converts contours into a Mask of coverage from 0 to
 * 1. Masks are then combined, grown or blurred, and Canvas blends a Paint, a function from pixel
 * to colour, through them. The canvas holds floats with the colour already multiplied by alpha,
 * and writePng() undoes that on the way to 8 bits. The stb PNG writer is compiled in here, so no
 * other source file of the same program may define its implementation macro.
 */
#include "raster.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Enough straight pieces that a flattened curve strays less than a tenth of a pixel.
int segmentsFor(double length) {
    // The count grows with the square root of the length: 100 pixels give 30 pieces. Lengths below
    // 1 count as 1, and the limits keep tiny curves round and huge ones affordable.
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(length, 1.0)) * 3)), 8, 256);
}

// The shoelace sum, wrapping from the last point to the first. With y pointing down, a positive
// result means clockwise on screen. An empty list gives 0.
double signedArea(const std::vector<Pt>& poly) {
    double area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % poly.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area / 2;
}

// Signed-area accumulation: each edge deposits, per row, how much of each pixel lies to its right;
// a running sum along the row then gives every pixel's exact covered area. Rows are `w + 2` wide so
// edges clamped to the right border still have a cell to land in.
void accumulateLine(std::vector<float>& acc, int w, int h, Pt p0, Pt p1) {
    // A level edge covers no height and so adds nothing, and the slope below would divide by zero.
    if (std::abs(p0.y - p1.y) < 1e-9) return;
    // The edge is always walked from top to bottom, and dir remembers which way it originally ran.
    // Left and right sides of a shape thus deposit opposite signs, which ends the covered run in
    // each row.
    double dir = 1;
    if (p0.y > p1.y) {
        std::swap(p0, p1);
        dir = -1;
    }
    const double dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    const int stride = w + 2;
    // Rows do not affect each other, so the parts of an edge above or below the picture can just
    // be left out.
    const int yStart = std::max(0, static_cast<int>(std::floor(p0.y)));
    const int yEnd = std::min(h, static_cast<int>(std::ceil(p1.y)));
    for (int y = yStart; y < yEnd; ++y) {
        const double top = std::max(static_cast<double>(y), p0.y);
        const double bottom = std::min(static_cast<double>(y + 1), p1.y);
        if (bottom <= top) continue;
        const double dy = bottom - top;
        // An edge left of the picture still has to count for the whole row, so it is moved to
        // column 0 and not dropped. One beyond the right border lands in the spare cells, which
        // rasterise() does not read.
        const double xa = std::clamp(p0.x + (top - p0.y) * dxdy, 0.0, static_cast<double>(w));
        const double xb = std::clamp(p0.x + (bottom - p0.y) * dxdy, 0.0, static_cast<double>(w));
        // The signed height of the edge within this row. Whichever branch follows, the deposits
        // add up to exactly d, so pixels further right see the full amount.
        const double d = dy * dir;
        const double x0 = std::min(xa, xb);
        const double x1 = std::max(xa, xb);
        float* row = acc.data() + static_cast<std::size_t>(y) * stride;
        const double x0floor = std::floor(x0);
        const int x0i = static_cast<int>(x0floor);
        const double x1ceil = std::ceil(x1);
        const int x1i = static_cast<int>(x1ceil);
        if (x1i <= x0i + 1) {
            // The edge stays within one pixel column: split by where its middle crosses.
            const double xmf = 0.5 * (xa + xb) - x0floor;
            // For an upright edge at x = 2.25 through a full row, 0.75 goes to cell 2 and 0.25 to
            // cell 3. The running sum is then 0.75 in pixel 2 and 1 from pixel 3 on.
            row[x0i] += static_cast<float>(d - d * xmf);
            row[x0i + 1] += static_cast<float>(d * xmf);
        } else {
            // s is the share of the height the edge spends on one column; a0 and am are the small
            // triangles in the first and last columns. For x from 0.5 to 2.5 in a full row, s is
            // 0.5 and both triangles are 0.0625. The cells receive 0.0625, 0.4375, 0.4375 and
            // 0.0625, and the running sum reads 0.0625, 0.5, 0.9375, 1.
            const double s = 1.0 / (x1 - x0);
            const double x0f = x0 - x0floor;
            const double a0 = 0.5 * s * (1 - x0f) * (1 - x0f);
            const double x1f = x1 - x1ceil + 1;
            const double am = 0.5 * s * x1f * x1f;
            row[x0i] += static_cast<float>(d * a0);
            if (x1i == x0i + 2) {
                // With a single column in between, it takes whatever the two triangles leave.
                row[x0i + 1] += static_cast<float>(d * (1 - a0 - am));
            } else {
                const double a1 = s * (1.5 - x0f);
                row[x0i + 1] += static_cast<float>(d * (a1 - a0));
                // Columns crossed from side to side each add the same amount, as coverage grows
                // evenly along a straight edge.
                for (int xi = x0i + 2; xi < x1i - 1; ++xi) row[xi] += static_cast<float>(d * s);
                const double a2 = a1 + (x1i - x0i - 3) * s;
                row[x1i - 1] += static_cast<float>(d * (1 - a2 - am));
            }
            row[x1i] += static_cast<float>(d * am);
        }
    }
}

}  // namespace

// Takes the bytes as red, green, blue from high to low and ignores anything above 24 bits.
// 0xF5C542 becomes about 0.96, 0.77, 0.26. Alpha is not part of the number.
Rgba hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Works on colours not multiplied by alpha and blends alpha as well. t is not clamped, so values
// outside 0 to 1 overshoot.
Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba withAlpha(Rgba c, float alpha) {
    c.a = alpha;
    return c;
}

// The sign picks the direction and the size the amount: 1 is white, -1 is black, and 0.25 moves
// each channel a quarter of the way to white. Alpha stays as it was.
Rgba shade(Rgba c, float t) {
    const Rgba target = t > 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
    return mix(c, target, std::abs(t));
}

// Because y points down, a positive angle turns clockwise on screen.
Affine Affine::rotate(double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

// The combined transform applies f first and this one second. So translate(...).after(rotate(...))
// turns a shape about the origin and then moves it; the other order would swing it round the
// origin.
Affine Affine::after(const Affine& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b, a * f.c + c * f.d, b * f.c + d * f.d,
            a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

// contours_ and closed_ run in parallel, so whatever adds to one must add to the other. A path
// that begins without moveTo() gets its first contour here.
std::vector<Pt>& Path::current() {
    if (contours_.empty()) {
        contours_.emplace_back();
        closed_.push_back(false);
    }
    return contours_.back();
}

// The new contour counts as open until close(). Only stroke() cares, since rasterise() joins the
// last point to the first either way.
Path& Path::moveTo(double x, double y) {
    contours_.push_back({{x, y}});
    closed_.push_back(false);
    return *this;
}

Path& Path::lineTo(double x, double y) {
    current().push_back({x, y});
    return *this;
}

Path& Path::quadTo(double cx, double cy, double x, double y) {
    auto& c = current();
    // A copy, not a reference, because the push_back calls below may move the points in memory.
    // With no starting point, the control point stands in for it.
    const Pt p0 = c.empty() ? Pt{cx, cy} : c.back();
    // The two legs to and from the control point are at least as long as the curve, so the piece
    // count errs on the fine side. The loop starts at 1 since the starting point is already in the
    // contour.
    const int n = segmentsFor(std::hypot(cx - p0.x, cy - p0.y) + std::hypot(x - cx, y - cy));
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double u = 1 - t;
        c.push_back({u * u * p0.x + 2 * u * t * cx + t * t * x, u * u * p0.y + 2 * u * t * cy + t * t * y});
    }
    return *this;
}

Path& Path::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    auto& c = current();
    const Pt p0 = c.empty() ? Pt{c1x, c1y} : c.back();
    const int n = segmentsFor(std::hypot(c1x - p0.x, c1y - p0.y) + std::hypot(c2x - c1x, c2y - c1y) +
                              std::hypot(x - c2x, y - c2y));
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double u = 1 - t;
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        c.push_back({b0 * p0.x + b1 * c1x + b2 * c2x + b3 * x, b0 * p0.y + b1 * c1y + b2 * c2y + b3 * y});
    }
    return *this;
}

// Only sets the flag and adds no point. Without a contour it does nothing.
Path& Path::close() {
    if (!closed_.empty()) closed_.back() = true;
    return *this;
}

Path& Path::ellipse(double cx, double cy, double rx, double ry) {
    // Uses the larger radius for both axes and doubles the count. A circle of radius 96 is about
    // 603 pixels round, which gives 74 and so 148 points. The first point is not repeated at the
    // end because polygon() marks the contour closed.
    const int n = segmentsFor(2 * kPi * std::max(rx, ry)) * 2;
    std::vector<Pt> points;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        points.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return polygon(points);
}

Path& Path::roundRect(double x, double y, double w, double h, double r) {
    // Limiting the radius to half the shorter side keeps neighbouring arcs from crossing. With a
    // radius of zero, four plain corners are enough.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    if (r <= 0) return polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    std::vector<Pt> points;
    const int n = std::max(4, segmentsFor(r * kPi / 2));
    // The centres go clockwise from the top right, matching the angles below: corner 0 sweeps from
    // straight up to the right, and each next one goes a quarter turn further. The straight sides
    // arise from joining one arc's end to the next arc's start.
    const Pt corners[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= n; ++i) {
            const double t = -kPi / 2 + kPi / 2 * (k + static_cast<double>(i) / n);
            points.push_back({corners[k].x + r * std::cos(t), corners[k].y + r * std::sin(t)});
        }
    }
    return polygon(points);
}

Path& Path::polygon(const std::vector<Pt>& points) {
    contours_.push_back(points);
    closed_.push_back(true);
    return *this;
}

// Outer and inner points alternate, and the first outer one points straight up when rotation is 0.
// Five points give ten corners, 36 degrees apart.
Path& Path::star(double cx, double cy, double outer, double inner, int points, double rotation) {
    std::vector<Pt> p;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double t = rotation - kPi / 2 + kPi * i / points;
        p.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return polygon(p);
}

// The centre comes first, so the contour closes with two straight sides like a slice of cake.
// Angles are in radians, with 0 to the right and positive ones clockwise on screen.
Path& Path::sector(double cx, double cy, double r, double from, double to) {
    std::vector<Pt> p{{cx, cy}};
    const int n = std::max(2, segmentsFor(r * std::abs(to - from)));
    for (int i = 0; i <= n; ++i) {
        const double t = from + (to - from) * i / n;
        p.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return polygon(p);
}

// The other path must be a different object, since a vector cannot insert a range taken from
// itself.
Path& Path::append(const Path& other) {
    contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
    closed_.insert(closed_.end(), other.closed_.begin(), other.closed_.end());
    return *this;
}

// Moves the points that are already flattened, so strong enlargement also enlarges the straight
// pieces of a curve.
Path Path::transformed(const Affine& m) const {
    Path out = *this;
    for (auto& c : out.contours_)
        for (auto& p : c) p = m.apply(p);
    return out;
}

// Covers each piece with a rectangle and each point with a disc, which gives round joints and
// round ends. The result is many overlapping contours meant for rasterise(), where their coverage
// is capped.
Path stroke(const Path& path, double width) {
    Path out;
    const double r = width / 2;
    // Every piece gets the same winding, so overlaps add up and saturate instead of cancelling.
    const auto add = [&out](std::vector<Pt> poly) {
        if (signedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
        out.polygon(poly);
    };
    for (std::size_t ci = 0; ci < path.contours().size(); ++ci) {
        const auto& c = path.contours()[ci];
        if (c.empty()) continue;
        const bool closed = path.closedFlags()[ci];
        // An open line of n points has n - 1 pieces, a closed one also joins the last point to the
        // first. Empty contours were skipped above, so the subtraction cannot wrap round.
        const std::size_t pieces = closed ? c.size() : c.size() - 1;
        for (std::size_t i = 0; i < pieces; ++i) {
            const Pt a = c[i];
            const Pt b = c[(i + 1) % c.size()];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            // Repeated points have no direction, and the division would fail. Their discs are
            // still added, so a line of a single point becomes a dot.
            if (len < 1e-9) continue;
            // The piece's direction turned by a quarter and scaled to half the width, which is the
            // offset to either side.
            const double nx = -(b.y - a.y) / len * r;
            const double ny = (b.x - a.x) / len * r;
            add({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
        }
        const int n = std::max(8, segmentsFor(2 * kPi * r));
        for (const Pt& p : c) {
            std::vector<Pt> disc;
            for (int i = 0; i < n; ++i) {
                const double t = 2 * kPi * i / n;
                disc.push_back({p.x + r * std::cos(t), p.y + r * std::sin(t)});
            }
            add(disc);
        }
    }
    return out;
}

// Everything outside reads as empty, which lets shifting, growing and filling run over the border
// without checks of their own.
float Mask::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return a_[static_cast<std::size_t>(y) * w_ + x];
}

// Multiplying by what the other mask leaves free keeps soft edges soft. As in times() and unite(),
// values are paired by index, so both masks must have the same size.
Mask Mask::minus(const Mask& other) const {
    Mask out = *this;
    for (std::size_t i = 0; i < a_.size(); ++i) out.a_[i] = a_[i] * (1 - other.a_[i]);
    return out;
}

Mask Mask::times(const Mask& other) const {
    Mask out = *this;
    for (std::size_t i = 0; i < a_.size(); ++i) out.a_[i] = a_[i] * other.a_[i];
    return out;
}

// Subtracting the product stops overlaps from exceeding one: two half-covered pixels give 0.75.
Mask Mask::unite(const Mask& other) const {
    Mask out = *this;
    for (std::size_t i = 0; i < a_.size(); ++i) out.a_[i] = a_[i] + other.a_[i] - a_[i] * other.a_[i];
    return out;
}

// Each pixel looks back to where it came from. What moves out of the picture is lost and the
// uncovered side is empty.
Mask Mask::shifted(int dx, int dy) const {
    Mask out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out(x, y) = at(x - dx, y - dy);
    return out;
}

Mask Mask::scaled(float factor) const {
    Mask out = *this;
    for (float& v : out.a_) v = clamp01(v * factor);
    return out;
}

Mask rasterise(const Path& path, int width, int height) {
    const int stride = width + 2;
    std::vector<float> acc(static_cast<std::size_t>(stride) * height, 0.0f);
    for (const auto& c : path.contours()) {
        if (c.size() < 2) continue;
        // Wraps to the first point even for open contours, since the running sum only returns to
        // zero after a full loop.
        for (std::size_t i = 0; i < c.size(); ++i)
            accumulateLine(acc, width, height, c[i], c[(i + 1) % c.size()]);
    }
    Mask mask(width, height);
    for (int y = 0; y < height; ++y) {
        float sum = 0;
        for (int x = 0; x < width; ++x) {
            sum += acc[static_cast<std::size_t>(y) * stride + x];
            // The absolute value fills shapes of either winding. Overlapping contours of the same
            // direction sum to 2 and are capped at 1, while opposite directions cancel to 0 and
            // leave a hole.
            mask(x, y) = std::min(1.0f, std::abs(sum));
        }
    }
    return mask;
}

Mask dilate(const Mask& mask, double radius) {
    const int w = mask.width();
    const int h = mask.height();
    // The weight reaches zero at a distance of radius + 1, so nothing further out is needed. For
    // radius 4, the offset (4, 0) weighs 1, (3, 3) about 0.76 and (5, 0) is dropped.
    const int r = static_cast<int>(std::ceil(radius + 1));
    struct Offset {
        int dx, dy;
        float weight;
    };
    std::vector<Offset> disc;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            // A pixel `radius` away from a covered one is covered in full, one further is not: an
            // edge moves out by exactly the radius, keeping its own anti-aliased fraction.
            const float weight = clamp01(static_cast<float>(radius + 1 - std::hypot(dx, dy)));
            if (weight > 0) disc.push_back({dx, dy, weight});
        }
    }
    Mask out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float best = 0;
            // Takes the strongest neighbour and not a sum, so overlapping neighbours do not harden
            // the edge. The cost grows with the square of the radius.
            for (const Offset& o : disc) best = std::max(best, mask.at(x + o.dx, y + o.dy) * o.weight);
            out(x, y) = best;
        }
    }
    return out;
}

Mask blur(const Mask& mask, double radius) {
    const int w = mask.width();
    const int h = mask.height();
    // Three box passes of this half-width approximate a Gaussian whose sigma is about the radius / 2.
    const int r = std::max(1, static_cast<int>(std::lround(radius / 2)));
    std::vector<float> a = mask.values();
    std::vector<float> tmp(a.size());
    const auto pass = [&](bool horizontal) {
        const int len = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            // Maps a place on the current row or column to its index in the buffer, or to -1
            // outside. Those places add nothing while the divisor stays the full window, so the
            // blur fades out at the borders.
            const auto idx = [&](int i) {
                i = std::clamp(i, -1, len);
                if (i < 0 || i >= len) return -1;
                return horizontal ? l * w + i : i * w + l;
            };
            double sum = 0;
            for (int i = -r; i <= r; ++i) {
                const int k = idx(i);
                if (k >= 0) sum += a[static_cast<std::size_t>(k)];
            }
            for (int i = 0; i < len; ++i) {
                // The average is stored before the window slides on by one pixel, dropping one
                // value and adding one, so the cost does not depend on the radius. The sums read a
                // while the results go to tmp, because overwriting a would spoil values still to
                // be removed.
                tmp[static_cast<std::size_t>(idx(i))] = static_cast<float>(sum / (2 * r + 1));
                const int out = idx(i - r);
                const int in = idx(i + r + 1);
                if (out >= 0) sum -= a[static_cast<std::size_t>(out)];
                if (in >= 0) sum += a[static_cast<std::size_t>(in)];
            }
        }
        a.swap(tmp);
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    Mask out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out(x, y) = a[static_cast<std::size_t>(y) * w + x];
    return out;
}

// Stops must be in rising order. Before the first and after the last the end colour holds, and no
// stops give a default colour. Two stops at the same place make a hard step.
Rgba colourAt(const std::vector<Stop>& stops, double t) {
    if (stops.empty()) return {};
    if (t <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const double span = stops[i].at - stops[i - 1].at;
            const double f = span > 0 ? (t - stops[i - 1].at) / span : 1;
            return mix(stops[i - 1].colour, stops[i].colour, static_cast<float>(f));
        }
    }
    return stops.back().colour;
}

Paint solid(Rgba colour) {
    return [colour](double, double) { return colour; };
}

Paint linear(Pt from, Pt to, std::vector<Stop> stops) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // The lower limit keeps a gradient whose ends coincide from dividing by zero.
    const double len2 = std::max(dx * dx + dy * dy, 1e-12);
    // Captures by value, so the paint stays usable after the arguments are gone.
    return [=](double x, double y) {
        // Pixel centres, so a gradient across a shape reaches its end colours at its edges.
        const double t = ((x + 0.5 - from.x) * dx + (y + 0.5 - from.y) * dy) / len2;
        return colourAt(stops, t);
    };
}

Paint radial(Pt centre, double radius, std::vector<Stop> stops) {
    return [=](double x, double y) {
        return colourAt(stops, std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y) / std::max(radius, 1e-9));
    };
}

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height * 4, 0) {}

// Expects width * height * 4 bytes with ordinary alpha and multiplies the colour by it, as the
// rest of the canvas expects.
Canvas Canvas::fromRgba(const unsigned char* pixels, int width, int height) {
    Canvas c(width, height);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        const float a = static_cast<float>(pixels[i * 4 + 3]) / 255.0f;
        for (int k = 0; k < 3; ++k) c.px_[i * 4 + k] = static_cast<float>(pixels[i * 4 + k]) / 255.0f * a;
        c.px_[i * 4 + 3] = a;
    }
    return c;
}

// Divides alpha out again. Fully transparent pixels have no colour to recover and return a
// default. Coordinates are not checked and must lie inside the canvas.
Rgba Canvas::pixel(int x, int y) const {
    const float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    if (p[3] <= 0) return {};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::fill(const Mask& mask, const Paint& paint, float opacity) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const float cover = mask.at(x, y) * opacity;
            if (cover <= 0) continue;
            // The paint is asked only for pixels that are covered, with whole pixel coordinates.
            const Rgba c = paint(x, y);
            const float a = clamp01(c.a * cover);
            float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
            // The new colour is multiplied by its alpha here and the old one, already multiplied,
            // shrinks by what the new one hides. White at half cover over opaque black gives 0.5
            // with alpha 1.
            p[0] = c.r * a + p[0] * (1 - a);
            p[1] = c.g * a + p[1] * (1 - a);
            p[2] = c.b * a + p[2] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
    }
}

void Canvas::glow(const Mask& mask, const Paint& paint, float opacity) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const float cover = mask.at(x, y) * opacity;
            if (cover <= 0) continue;
            const Rgba c = paint(x, y);
            const float a = clamp01(c.a * cover);
            float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
            // Adds light instead of covering what is below, so repeated glows brighten up to the
            // cap of 1.
            p[0] = std::min(1.0f, p[0] + c.r * a);
            p[1] = std::min(1.0f, p[1] + c.g * a);
            p[2] = std::min(1.0f, p[2] + c.b * a);
            p[3] = std::min(1.0f, p[3] + a);
            // Colour may not exceed alpha in this form; otherwise dividing by alpha later would
            // give values above 1.
            for (int k = 0; k < 3; ++k) p[k] = std::min(p[k], p[3]);
        }
    }
}

void Canvas::fillAll(const Paint& paint) {
    Mask all(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) all(x, y) = 1;
    fill(all, paint);
}

void Canvas::erase(const Mask& mask) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const float keep = 1 - mask.at(x, y);
            float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
            // Colour and alpha shrink together, which leaves the visible colour unchanged and only
            // makes the pixel more transparent.
            for (int k = 0; k < 4; ++k) p[k] *= keep;
        }
    }
}

// Parts that fall outside are skipped, so offsets may be negative and the other canvas may be
// larger. Opacity scales colour and alpha alike because the colour is already multiplied.
void Canvas::draw(const Canvas& other, int ox, int oy, float opacity) {
    for (int y = 0; y < other.h_; ++y) {
        const int ty = y + oy;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < other.w_; ++x) {
            const int tx = x + ox;
            if (tx < 0 || tx >= w_) continue;
            const float* s = &other.px_[(static_cast<std::size_t>(y) * other.w_ + x) * 4];
            float* p = &px_[(static_cast<std::size_t>(ty) * w_ + tx) * 4];
            const float a = s[3] * opacity;
            for (int k = 0; k < 3; ++k) p[k] = s[k] * opacity + p[k] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
    }
}

void Canvas::drawScaled(const Canvas& other, double ox, double oy, double scale) {
    const int x0 = std::max(0, static_cast<int>(std::floor(ox)));
    const int y0 = std::max(0, static_cast<int>(std::floor(oy)));
    const int x1 = std::min(w_, static_cast<int>(std::ceil(ox + other.w_ * scale)));
    const int y1 = std::min(h_, static_cast<int>(std::ceil(oy + other.h_ * scale)));
    const auto src = [&other](int x, int y, int k) {
        if (x < 0 || y < 0 || x >= other.w_ || y >= other.h_) return 0.0f;
        return other.px_[(static_cast<std::size_t>(y) * other.w_ + x) * 4 + k];
    };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Maps the centre of the target pixel back into the source. At scale 2 with no offset,
            // pixel 0 gives -0.25. The scale must be above zero.
            const double sx = (x + 0.5 - ox) / scale - 0.5;
            const double sy = (y + 0.5 - oy) / scale - 0.5;
            // floor() and not a plain cast, which would round -0.25 to 0 and make the weight
            // negative.
            const int ix = static_cast<int>(std::floor(sx));
            const int iy = static_cast<int>(std::floor(sy));
            const auto fx = static_cast<float>(sx - ix);
            const auto fy = static_cast<float>(sy - iy);
            float s[4];
            for (int k = 0; k < 4; ++k) {
                // Blends the four nearest source pixels. Because colour is stored multiplied by
                // alpha, transparent neighbours add no tint of their own, and the outer edge fades
                // softly into the empty surroundings.
                s[k] = (src(ix, iy, k) * (1 - fx) + src(ix + 1, iy, k) * fx) * (1 - fy) +
                       (src(ix, iy + 1, k) * (1 - fx) + src(ix + 1, iy + 1, k) * fx) * fy;
            }
            float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
            for (int k = 0; k < 3; ++k) p[k] = s[k] + p[k] * (1 - s[3]);
            p[3] = s[3] + p[3] * (1 - s[3]);
        }
    }
}

bool Canvas::writePng(const std::filesystem::path& file) const {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(w_) * h_ * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(w_) * h_; ++i) {
        const float a = px_[i * 4 + 3];
        for (int k = 0; k < 3; ++k) {
            const float v = a > 0 ? px_[i * 4 + k] / a : 0;
            bytes[i * 4 + k] = static_cast<unsigned char>(std::lround(clamp01(v) * 255));
        }
        bytes[i * 4 + 3] = static_cast<unsigned char>(std::lround(clamp01(a) * 255));
    }
    // A global setting of stb, so it also applies to later writes in the same program.
    stbi_write_png_compression_level = 9;
    // Opaque pictures (the backgrounds) are written without their alpha: a quarter smaller.
    bool opaque = true;
    // Checks the rounded bytes, so an alpha of 0.999 counts as opaque. The search ends at the
    // first pixel that is not.
    for (std::size_t i = 3; i < bytes.size() && opaque; i += 4) opaque = bytes[i] == 255;
    if (opaque) {
        std::vector<unsigned char> rgb;
        rgb.reserve(bytes.size() / 4 * 3);
        for (std::size_t i = 0; i < bytes.size(); i += 4) rgb.insert(rgb.end(), &bytes[i], &bytes[i + 3]);
        // The last argument is the length of a row in bytes, here three per pixel. The result is
        // false when the file cannot be written, for example because its folder does not exist.
        return stbi_write_png(file.string().c_str(), w_, h_, 3, rgb.data(), w_ * 3) != 0;
    }
    return stbi_write_png(file.string().c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
}

}  // namespace artgen
