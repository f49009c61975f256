/*
 * Opens fonts on demand and turns runs of text into white surfaces or into sizes. render() and
 * measure() both go through font(), which keeps one handle for each point size and style until the
 * destructor closes them. measure() asks SDL_ttf only for runs found in neither of its two maps of
 * sizes.
 */
#include "platform/sdl/font_set.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"

namespace slots {

FontSet::~FontSet() {
    for (auto& [key, f] : fonts_) {
        // A font that failed to open is kept as null and has nothing to close. The others must be
        // closed before SDL_ttf itself is shut down.
        if (f != nullptr) TTF_CloseFont(f);
    }
}

namespace {

int pointsOf(const TextStyle& style) {
    // Sizes are rounded before they become a key, so 17.6 and 18.2 share the 18 point font.
    return std::clamp(static_cast<int>(std::lround(style.size)), 4, 400);
}

}  // namespace

TTF_Font* FontSet::font(const TextStyle& style) {
    const int points = pointsOf(style);
    const auto key = std::make_tuple(points, style.bold, style.italic);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const char* file = style.bold ? (style.italic ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Bold.ttf")
                                  : (style.italic ? "DejaVuSans-Oblique.ttf" : "DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont((dir_ / file).string().c_str(), points);
    if (f == nullptr && !warned_) {
        warned_ = true;
        log::error("sdl: cannot open the font " + (dir_ / file).string() + ": " + TTF_GetError());
    }
    // A failure is stored as well, so a file that does not open is tried once per size and style,
    // not on each call.
    fonts_[key] = f;
    return f;
}

SurfacePtr FontSet::render(const std::string& text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    TTF_Font* f = font(style);
    if (f == nullptr) return nullptr;
    return SurfacePtr(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
}

Vec2 FontSet::measure(const std::string& text, const TextStyle& style) {
    TTF_Font* f = font(style);
    if (f == nullptr || text.empty())
        return {style.size * 0.55f * static_cast<float>(text.size()), style.size * 1.2f};
    // The font's point size and style, then the run.
    const int points = pointsOf(style);
    // Three bytes of fixed length come first, so the text cannot be mistaken for part of them.
    // Points need two: 400 is stored as 0x90 and 1.
    sizeKey_.assign({static_cast<char>(points & 0xFF), static_cast<char>(points >> 8),
                     static_cast<char>((style.bold ? 1 : 0) | (style.italic ? 2 : 0))});
    sizeKey_ += text;
    if (const auto it = sizes_.find(sizeKey_); it != sizes_.end()) return it->second;
    if (sizes_.size() >= kSizesKept) {
        // The previous older map is dropped here; sizes not asked for since the last swap go with
        // it and are measured again if needed.
        olderSizes_ = std::move(sizes_);
        sizes_.clear();
    }
    // Moves the map node itself, without copying the key or the size.
    if (auto older = olderSizes_.extract(sizeKey_)) return sizes_.insert(std::move(older)).position->second;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {0, static_cast<float>(TTF_FontHeight(f))};
    const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    sizes_.emplace(sizeKey_, size);
    return size;
}

}  // namespace slots
