#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace artgen {

struct Pt {
    double x = 0;
    double y = 0;
};

// A colour with straight (not premultiplied) alpha, each channel in [0, 1].
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

[[nodiscard]] Rgba hex(std::uint32_t rgb, float alpha = 1.0f);
[[nodiscard]] Rgba mix(Rgba a, Rgba b, float t);
[[nodiscard]] Rgba withAlpha(Rgba c, float alpha);
// Lighter (t > 0, towards white) or darker (t < 0, towards black).
[[nodiscard]] Rgba shade(Rgba c, float t);

// Scale, rotation and translation applied to a path while it is built.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    [[nodiscard]] Pt apply(Pt p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    [[nodiscard]] static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    [[nodiscard]] static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    [[nodiscard]] static Affine rotate(double radians);
    // `this` after `first`.
    [[nodiscard]] Affine after(const Affine& first) const;
};

// Closed outlines made of straight pieces; curves are flattened as they are added.
class Path {
  public:
    Path& moveTo(double x, double y);
    Path& lineTo(double x, double y);
    Path& quadTo(double cx, double cy, double x, double y);
    Path& cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    Path& close();

    Path& circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }
    Path& ellipse(double cx, double cy, double rx, double ry);
    Path& roundRect(double x, double y, double w, double h, double r);
    Path& rect(double x, double y, double w, double h) { return roundRect(x, y, w, h, 0); }
    Path& polygon(const std::vector<Pt>& points);
    // A star of `points` tips; the first tip points up, turned by `rotation` radians.
    Path& star(double cx, double cy, double outer, double inner, int points, double rotation = 0);
    // A pie slice between two angles (radians, 0 = right, growing clockwise on screen).
    Path& sector(double cx, double cy, double r, double from, double to);
    Path& append(const Path& other);

    [[nodiscard]] Path transformed(const Affine& m) const;
    [[nodiscard]] const std::vector<std::vector<Pt>>& contours() const { return contours_; }
    // Open polylines drawn with moveTo/lineTo but never closed, for strokes.
    [[nodiscard]] const std::vector<bool>& closedFlags() const { return closed_; }

  private:
    std::vector<Pt>& current();
    std::vector<std::vector<Pt>> contours_;
    std::vector<bool> closed_;
};

// The outline of a path's lines `width` wide, with round joins and caps, as a fillable path.
[[nodiscard]] Path stroke(const Path& path, double width);

// Coverage of each pixel in [0, 1].
class Mask {
  public:
    Mask(int width, int height) : w_(width), h_(height), a_(static_cast<std::size_t>(width) * height, 0.0f) {}

    [[nodiscard]] int width() const { return w_; }
    [[nodiscard]] int height() const { return h_; }
    [[nodiscard]] float at(int x, int y) const;
    float& operator()(int x, int y) { return a_[static_cast<std::size_t>(y) * w_ + x]; }
    [[nodiscard]] const std::vector<float>& values() const { return a_; }

    [[nodiscard]] Mask minus(const Mask& other) const;
    [[nodiscard]] Mask times(const Mask& other) const;
    [[nodiscard]] Mask unite(const Mask& other) const;
    [[nodiscard]] Mask shifted(int dx, int dy) const;
    [[nodiscard]] Mask scaled(float factor) const;

  private:
    int w_;
    int h_;
    std::vector<float> a_;
};

// Exact area coverage of the path (non-zero winding, overlaps saturate), so edges are anti-aliased.
[[nodiscard]] Mask rasterise(const Path& path, int width, int height);
// Grows the covered area by `radius` pixels in every direction (an outline around any shape).
[[nodiscard]] Mask dilate(const Mask& mask, double radius);
// Three box blurs, close to a Gaussian of the given radius.
[[nodiscard]] Mask blur(const Mask& mask, double radius);

struct Stop {
    double at;
    Rgba colour;
};

using Paint = std::function<Rgba(double x, double y)>;

[[nodiscard]] Paint solid(Rgba colour);
[[nodiscard]] Paint linear(Pt from, Pt to, std::vector<Stop> stops);
[[nodiscard]] Paint radial(Pt centre, double radius, std::vector<Stop> stops);
[[nodiscard]] Rgba colourAt(const std::vector<Stop>& stops, double t);

// Premultiplied RGBA pixels; painting is source-over through a coverage mask.
class Canvas {
  public:
    Canvas(int width, int height);
    // A canvas holding 8-bit straight-alpha RGBA pixels, row after row.
    [[nodiscard]] static Canvas fromRgba(const unsigned char* pixels, int width, int height);

    [[nodiscard]] int width() const { return w_; }
    [[nodiscard]] int height() const { return h_; }
    // The pixel as straight-alpha colour.
    [[nodiscard]] Rgba pixel(int x, int y) const;

    void fill(const Mask& mask, const Paint& paint, float opacity = 1.0f);
    // Adds light instead of covering: for glows and sparkles.
    void glow(const Mask& mask, const Paint& paint, float opacity = 1.0f);
    void fillAll(const Paint& paint);
    // Clears what lies under the mask back to transparent.
    void erase(const Mask& mask);
    // Puts `other` (its own size) with its top-left corner at (x, y).
    void draw(const Canvas& other, int x, int y, float opacity = 1.0f);
    // Puts `other` scaled by `scale` with its top-left corner at (x, y), sampled bilinearly.
    void drawScaled(const Canvas& other, double x, double y, double scale);

    [[nodiscard]] bool writePng(const std::filesystem::path& file) const;

  private:
    int w_;
    int h_;
    std::vector<float> px_;  // r, g, b, a premultiplied
};

}  // namespace artgen
