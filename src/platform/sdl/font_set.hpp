#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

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
    // Texts are laid out again every frame they show, most of them unchanged: the sizes measured
    // lately are kept (at most twice kSizesKept of them).
    [[nodiscard]] Vec2 measure(const std::string& text, const TextStyle& style);

    static constexpr std::size_t kSizesKept = 1024;

  private:
    TTF_Font* font(const TextStyle& style);

    std::filesystem::path dir_;
    std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;
    bool warned_ = false;
    // Measured sizes by the run and its font (see sizeKey_); when the newer map is full it becomes
    // the older one, and a size found there moves back to the newer.
    std::unordered_map<std::string, Vec2> sizes_;
    std::unordered_map<std::string, Vec2> olderSizes_;
    std::string sizeKey_;  // reused for every lookup, so a size known costs no allocation
};

}  // namespace slots
