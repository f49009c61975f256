#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "platform/scene/geometry.hpp"
#include "platform/scene/renderer.hpp"
#include "platform/sdl/picture_decoder.hpp"

typedef struct _TTF_Font TTF_Font;

namespace slots {

// The game's fonts (DejaVu Sans in its four styles) opened once per point size, and the runs of text
// drawn with them.
class FontSet {
  public:
    explicit FontSet(std::filesystem::path dir) : dir_(std::move(dir)) {}
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // White glyphs whose alpha is their coverage (ARGB8888), so one picture serves every colour;
    // null for an empty run or when the font cannot be opened.
    [[nodiscard]] SurfacePtr render(const std::string& text, const TextStyle& style);
    // Width and line height of a run, without drawing it; an estimate when there is no font.
    [[nodiscard]] Vec2 measure(const std::string& text, const TextStyle& style);

  private:
    TTF_Font* font(const TextStyle& style);

    std::filesystem::path dir_;
    std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;
    bool warned_ = false;
};

}  // namespace slots
