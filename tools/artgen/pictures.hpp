#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit.hpp"

namespace artgen {

inline constexpr int kSymbolSize = 256;

// A theme's colours; the same figures go into the style sheet the screens read.
struct Palette {
    std::string machine;  // machineID, the folder of its pictures
    Rgba primary;
    Rgba secondary;
    Rgba accent;
    Rgba dark;
    Rgba light;
    Rgba skyTop;
    Rgba skyBottom;
};

[[nodiscard]] const std::vector<Palette>& palettes();
[[nodiscard]] const Palette& paletteOf(const std::string& machine);

// One file to render: its path under assets/art, its size and how to draw it.
struct Picture {
    std::string file;
    int width = kSymbolSize;
    int height = kSymbolSize;
    std::function<void(Art&)> draw;
};

// The looks every machine shares, in the machine's colours.
void drawCardLetter(Art& art, const std::string& letter, Rgba colour, const Palette& p);
void drawWild(Art& art, const Palette& p, const std::string& word = "WILD");
void drawCashNote(Art& art);
void drawGiftCard(Art& art);
void drawJackpot(Art& art, const Palette& p);
// The glowing plaque behind the symbols that must stand out.
void drawSpecialPlate(Art& art, Rgba glow, Rgba plate);
// A small banner with a word across the bottom of a symbol ("SCATTER", "JACKPOT").
void drawBanner(Art& art, const std::string& word, Rgba colour);

[[nodiscard]] std::vector<Picture> mysteriousPictures();
[[nodiscard]] std::vector<Picture> chinaPictures();
[[nodiscard]] std::vector<Picture> olympicPictures();
[[nodiscard]] std::vector<Picture> luckySpinPictures();
[[nodiscard]] std::vector<Picture> uiPictures();
[[nodiscard]] std::vector<Picture> scenePictures();
[[nodiscard]] std::vector<Picture> minigamePictures();
[[nodiscard]] std::vector<Picture> celebrationPictures();
[[nodiscard]] std::vector<Picture> stampPictures();
[[nodiscard]] std::vector<Picture> guidePictures();

// Soft light rays from the middle of a w by h picture, fading out before its edges.
void burst(Art& art, double w, double h, Rgba colour);

}  // namespace artgen
