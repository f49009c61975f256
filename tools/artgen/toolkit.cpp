/*
 * Turns text into coverage masks and paints masks in layers on a canvas: shadow, glow, outline,
 * fill and highlight. A label runs the whole path: the text is rendered by SDL_ttf, trimmed,
 * scaled into a canvas-sized mask, then painted as shadow, outline and gradient. Opened fonts are
 * kept in one cache for the life of the Fonts object, which also starts and stops SDL_ttf.
 * Painting order matters throughout, because later layers cover earlier ones.
 */
#include "toolkit.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

const char* fileOf(Face face) {
    switch (face) {
        case Face::Sans:
            return "DejaVuSans.ttf";
        case Face::SansBold:
            return "DejaVuSans-Bold.ttf";
        case Face::SerifBold:
            return "DejaVuSerif-Bold.ttf";
        case Face::Condensed:
            return "DejaVuSansCondensed-Bold.ttf";
    }
    // Reached only by a value outside the enumerators, which then gets the bold sans face.
    return "DejaVuSans-Bold.ttf";
}

}  // namespace

Fonts::Fonts(std::filesystem::path dir) : dir_(std::move(dir)) {
    ready_ = TTF_Init() == 0;
}

Fonts::~Fonts() {
    // Fonts have to be closed while SDL_ttf is still running, so this loop comes before TTF_Quit.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

TTF_Font* Fonts::font(Face face, int size) {
    const auto key = std::make_pair(static_cast<int>(face), size);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((dir_ / fileOf(face)).string().c_str(), size);
    // A failed open is stored as null too, so later requests for the same face and size return
    // null without touching the disk again.
    fonts_[key] = f;
    return f;
}

Mask Fonts::text(const std::string& s, Face face, double size, int width, int height, Pt centre, double maxWidth,
                 double stretchY) {
    Mask out(width, height);
    if (!ready_ || s.empty()) return out;
    // Sizes are whole pixels with a floor of 4: 12.6 opens size 13, and 1.2 opens size 4.
    TTF_Font* f = font(face, std::max(4, static_cast<int>(std::lround(size))));
    if (f == nullptr) return out;
    SDL_Surface* raw = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (raw == nullptr) return out;
    // RGBA32 fixes the byte order in memory on any platform, which lets alphaAt read alpha as the
    // fourth byte of a pixel.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (surface == nullptr) return out;
    // Trim to the inked rows so the text is centred on its letters, not on the font's line box.
    const auto alphaAt = [surface](int x, int y) {
        const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
        return static_cast<float>(row[x * 4 + 3]) / 255.0f;
    };
    // The bounds start inside out, so bottom stays -1 when no pixel passes the threshold and the
    // mask is returned without any drawing.
    int top = surface->h, bottom = -1, left = surface->w, right = -1;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (alphaAt(x, y) > 0.02f) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (bottom >= 0) {
        const double inkW = right - left + 1;
        const double inkH = bottom - top + 1;
        // Text is shrunk but never enlarged: ink 200 wide with a maxWidth of 100 gives 0.5, while
        // ink 80 wide keeps 1. The height follows the same factor before stretchY is applied.
        const double sx = std::min(1.0, maxWidth / inkW);
        const double sy = sx * stretchY;
        // Each target pixel samples the glyph image bilinearly.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Works backwards from the target pixel's middle to the glyph image. With centre.x
                // 50, scale 1 and ink in columns 3 to 12, pixels 49 and 50 read columns 7 and 8,
                // either side of the ink's middle.
                const double gx = (x + 0.5 - centre.x) / sx + inkW / 2 + left - 0.5;
                const double gy = (y + 0.5 - centre.y) / sy + inkH / 2 + top - 0.5;
                if (gx < -1 || gy < -1 || gx > surface->w || gy > surface->h) continue;
                const int x0 = static_cast<int>(std::floor(gx));
                const int y0 = static_cast<int>(std::floor(gy));
                const double fx = gx - x0;
                const double fy = gy - y0;
                const auto at = [&](int px, int py) {
                    // Samples beyond the image count as empty, so letters touching its border
                    // still fade out smoothly.
                    if (px < 0 || py < 0 || px >= surface->w || py >= surface->h) return 0.0f;
                    return alphaAt(px, py);
                };
                const double v = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                                 (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
                out(x, y) = static_cast<float>(v);
            }
        }
    }
    SDL_FreeSurface(surface);
    return out;
}

void Art::shadow(const Mask& m, double radius, int dy, float opacity) {
    canvas.fill(blur(m, radius).shifted(0, dy), solid(hex(0x000000, 1.0f)), opacity);
}

void Art::halo(const Mask& m, Rgba colour, double radius, float strength) {
    // A wide glow needs no dilation first, and dilating a whole screen by a large disc is slow.
    const Mask grown = radius <= 24 ? dilate(m, radius / 3) : m;
    const Mask soft = blur(grown, radius).scaled(1.6f * strength);
    canvas.glow(soft, solid(colour));
}

void Art::body(const Mask& m, const Paint& paint, Rgba outline, double outlineWidth) {
    // The outline is the whole grown shape, not a ring. The fill then covers its middle and leaves
    // a rim outlineWidth wide, so a translucent paint would let the outline colour through.
    if (outlineWidth > 0) canvas.fill(dilate(m, outlineWidth), solid(outline));
    canvas.fill(m, paint);
}

void Art::gloss(const Mask& m, double top, double bottom, float strength) {
    Mask band(w(), h());
    const double mid = top + (bottom - top) * 0.5;
    for (int y = 0; y < h(); ++y) {
        if (y < top || y > mid) continue;
        // Full strength at top, zero halfway to bottom: from 0 to 100, row 25 gets 0.5 and rows
        // past 50 get nothing. The division needs bottom to differ from top.
        const float f = static_cast<float>(1 - (y - top) / (mid - top));
        for (int x = 0; x < w(); ++x) band(x, y) = f;
    }
    canvas.fill(band.times(m), solid(hex(0xFFFFFF)), strength);
}

void Art::label(const std::string& text, Face face, double size, Pt centre, double maxWidth, Rgba top, Rgba bottom,
                Rgba outline, double outlineWidth, double stretchY) {
    const Mask m = fonts.text(text, face, size, w(), h(), centre, maxWidth, stretchY);
    // The gradient covers 0.8 of the requested size, so size 64 reaches 25.6 above and below the
    // centre. Shrinking to maxWidth does not narrow it.
    const double half = size * stretchY * 0.4;
    shadow(m, 4, 3, 0.5f);
    body(m, vertical(centre.y - half, centre.y + half, top, bottom), outline, outlineWidth);
}

Paint vertical(double y0, double y1, Rgba top, Rgba bottom) {
    return linear({0, y0}, {0, y1}, {{0, top}, {1, bottom}});
}

Paint metal(double y0, double y1, Rgba base) {
    return linear({0, y0}, {0, y1},
                  {{0, shade(base, 0.6f)}, {0.45, base}, {0.55, shade(base, -0.35f)}, {1, shade(base, 0.1f)}});
}

}  // namespace artgen
