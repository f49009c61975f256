/*
 * Command line generator that draws the game's pictures and writes them as PNG files. It gathers
 * the picture lists of all groups, keeps those whose path passes --only, and draws and writes them
 * one at a time, stopping at the first that cannot be written. With --sheet it also keeps a copy
 * of the smaller canvases and lays them out on one board at the end.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "pictures.hpp"

namespace {

// True when the path contains one of the comma separated texts, case included; no filter lets
// everything through. With "china/D,Owl" the first part is characters 0 to 6, the next starts at 8
// and ends at the text's end. Empty parts are skipped, since an empty text is found in any path
// and a trailing comma would select everything.
bool matches(const std::string& file, const std::string& filters) {
    if (filters.empty()) return true;
    std::size_t start = 0;
    while (start <= filters.size()) {
        const std::size_t comma = std::min(filters.find(',', start), filters.size());
        const std::string part = filters.substr(start, comma - start);
        if (!part.empty() && file.find(part) != std::string::npos) return true;
        start = comma + 1;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws the game's symbols, backgrounds and interface pieces as PNG files."};
    std::filesystem::path out = std::filesystem::path(SLOTS_ASSETS_DIR) / "art";
    std::filesystem::path fontDir = "/usr/share/fonts/truetype/dejavu";
    std::string only;
    std::filesystem::path sheet;
    app.add_option("--out", out, "folder to write the pictures into")->capture_default_str();
    app.add_option("--fonts", fontDir, "folder of the DejaVu fonts")->capture_default_str();
    app.add_option("--only", only, "draw just the pictures whose path contains one of these texts (comma separated)");
    app.add_option("--sheet", sheet, "also lay every symbol-sized picture out on one PNG, to look them over");
    double sheetScale = 1.0;
    app.add_option("--sheet-scale", sheetScale, "size of the pictures on the sheet (0.375 shows phone size)");
    // Returns from main on a bad option and also on --help, so nothing is written then.
    CLI11_PARSE(app, argc, argv);

    artgen::Fonts fonts(fontDir);
    if (!fonts.ready()) {
        std::fprintf(stderr, "artgen: the font library did not start\n");
        return 1;
    }
    std::vector<artgen::Picture> all;
    for (auto&& group : {artgen::mysteriousPictures(), artgen::chinaPictures(), artgen::olympicPictures(),
                         artgen::luckySpinPictures(), artgen::uiPictures(), artgen::scenePictures(),
                         artgen::minigamePictures(), artgen::celebrationPictures(), artgen::stampPictures(),
                         artgen::guidePictures()}) {
        // This order is the order of drawing and of the tiles on the sheet.
        all.insert(all.end(), group.begin(), group.end());
    }
    std::vector<artgen::Canvas> tiles;
    int written = 0;
    std::uintmax_t bytes = 0;
    for (const auto& picture : all) {
        if (!matches(picture.file, only)) continue;
        const auto file = out / picture.file;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        artgen::Art art(picture.width, picture.height, fonts);
        picture.draw(art);
        if (!art.canvas.writePng(file)) {
            std::fprintf(stderr, "artgen: could not write %s\n", file.c_str());
            return 1;
        }
        const auto size = std::filesystem::file_size(file, ec);
        // A failed file_size returns the largest value, which would wreck the total.
        bytes += ec ? 0 : size;
        std::printf("%-36s %4dx%-4d %7.1f KB\n", picture.file.c_str(), picture.width, picture.height,
                    static_cast<double>(size) / 1024);
        ++written;
        // Copied, because art ends with this turn of the loop.
        if (!sheet.empty() && picture.width <= 1024) tiles.push_back(art.canvas);
    }
    if (!sheet.empty() && !tiles.empty()) {
        // Shelves left to right, a new shelf when the row is full.
        const int sheetWidth = 2048;
        std::vector<std::pair<int, int>> at;
        int x = 0, y = 0, shelf = 0;
        for (const auto& t : tiles) {
            // Rounded up, so a scaled tile never reaches into its neighbour. Tiles 240, 96 and 72
            // wide start at x 0, 240 and 336 at scale 1.
            const int tw = static_cast<int>(std::ceil(t.width() * sheetScale));
            const int th = static_cast<int>(std::ceil(t.height() * sheetScale));
            if (x + tw > sheetWidth) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            at.emplace_back(x, y);
            x += tw;
            shelf = std::max(shelf, th);
        }
        // y is the top of the last shelf, whose own height is not in it yet.
        artgen::Canvas board(sheetWidth, y + shelf);
        board.fillAll(artgen::solid(artgen::hex(0x202030)));
        for (std::size_t i = 0; i < tiles.size(); ++i) board.drawScaled(tiles[i], at[i].first, at[i].second, sheetScale);
        if (!board.writePng(sheet)) std::fprintf(stderr, "artgen: could not write %s\n", sheet.c_str());
    }
    // A filter that matches nothing ends the run with an error status.
    if (written == 0) {
        std::fprintf(stderr, "artgen: no picture matches \"%s\"\n", only.c_str());
        return 1;
    }
    std::printf("%d pictures, %.2f MB\n", written, static_cast<double>(bytes) / (1024 * 1024));
    return 0;
}
