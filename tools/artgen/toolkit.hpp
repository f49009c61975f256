#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "raster.hpp"

struct _TTF_Font;

namespace artgen {

enum class Face { Sans, SansBold, SerifBold, Condensed };

// Text shapes from the DejaVu fonts, as masks placed on a canvas.
class Fonts {
  public:
    explicit Fonts(std::filesystem::path dir);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    [[nodiscard]] bool ready() const { return ready_; }
    // `text` centred on `centre`, `size` pixels tall, shrunk to fit `maxWidth`; `stretchY` makes the
    // letters taller than wide, as card letters are.
    [[nodiscard]] Mask text(const std::string& text, Face face, double size, int width, int height, Pt centre,
                            double maxWidth, double stretchY = 1.0);

  private:
    _TTF_Font* font(Face face, int size);
    std::filesystem::path dir_;
    bool ready_ = false;
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;
};

// What every picture is drawn with: its canvas, the fonts and a few layered looks.
struct Art {
    Canvas canvas;
    Fonts& fonts;

    Art(int w, int h, Fonts& f) : canvas(w, h), fonts(f) {}
    [[nodiscard]] int w() const { return canvas.width(); }
    [[nodiscard]] int h() const { return canvas.height(); }
    [[nodiscard]] Mask mask(const Path& path) const { return rasterise(path, w(), h()); }

    // A soft dark shadow under the shape.
    void shadow(const Mask& m, double radius = 8, int dy = 6, float opacity = 0.55f);
    // Light around the shape, for the symbols that must catch the eye.
    void halo(const Mask& m, Rgba colour, double radius, float strength = 1.0f);
    // The shape filled, with a dark outline round it.
    void body(const Mask& m, const Paint& fill, Rgba outline, double outlineWidth);
    // A glossy highlight over the upper part of the shape.
    void gloss(const Mask& m, double top, double bottom, float strength = 0.45f);
    void fill(const Mask& m, const Paint& paint, float opacity = 1.0f) { canvas.fill(m, paint, opacity); }
    // Text with an outline and a vertical gradient.
    void label(const std::string& text, Face face, double size, Pt centre, double maxWidth, Rgba top,
               Rgba bottom, Rgba outline, double outlineWidth, double stretchY = 1.0);
};

// Vertical gradient from `top` at y0 to `bottom` at y1.
[[nodiscard]] Paint vertical(double y0, double y1, Rgba top, Rgba bottom);
// A metal look: light, base colour, dark band, base colour again.
[[nodiscard]] Paint metal(double y0, double y1, Rgba base);

}  // namespace artgen
