// Lays every PNG of a folder out on one sheet, each with its file name, so a whole run's
// screenshots can be looked over (and shown) at once.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "toolkit.hpp"

// Works in two passes, because the sheet's size depends on the tallest picture: first every file
// is loaded and measured, then the sheet is made and filled. An unreadable file is reported and
// skipped, while an empty folder or a failed write ends with 1.
int main(int argc, char** argv) {
    CLI::App app{"Lays the PNG files of a folder out on one contact sheet."};
    std::filesystem::path in;
    std::filesystem::path out;
    std::filesystem::path fontDir = "/usr/share/fonts/truetype/dejavu";
    int columns = 4;
    int thumbWidth = 480;
    bool bare = false;
    app.add_option("folder", in, "folder of the pictures")->required();
    app.add_option("sheet", out, "the sheet to write")->required();
    app.add_option("--columns", columns, "pictures a row")->capture_default_str();
    app.add_option("--width", thumbWidth, "width of each picture on the sheet")->capture_default_str();
    app.add_flag("--bare", bare, "pictures only, edge to edge, without names (one picture makes a small copy of it)");
    app.add_option("--fonts", fontDir, "folder of the DejaVu fonts")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop rather than an
    // exception, and ends in the "no PNG" message below.
    for (const auto& entry : std::filesystem::directory_iterator(in, ec)) {
        // The extension must be lower case. An earlier sheet in the same folder is left out when
        // its path is spelled like the output path.
        if (entry.path().extension() == ".png" && entry.path() != out) files.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting is what makes the layout repeatable.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "contact-sheet: no PNG in %s\n", in.c_str());
        return 1;
    }
    struct Thumb {
        artgen::Canvas picture;
        std::string name;
    };
    std::vector<Thumb> thumbs;
    int cellHeight = 0;
    for (const auto& file : files) {
        int w = 0, h = 0, n = 0;
        // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel
        // count and is not used.
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
        if (data == nullptr) {
            std::fprintf(stderr, "contact-sheet: cannot read %s\n", file.c_str());
            continue;
        }
        thumbs.push_back({artgen::Canvas::fromRgba(data, w, h), file.stem().string()});
        stbi_image_free(data);
        // The tallest scaled picture sets the height of every cell. At a width of 480, 1920x1080
        // needs 270 and 1080x1920 needs 854, rounded up from 853.3.
        cellHeight = std::max(cellHeight, static_cast<int>(std::ceil(h * static_cast<double>(thumbWidth) / w)));
    }
    const int gap = bare ? 0 : 16;
    const int labelHeight = bare ? 0 : 40;
    // Rounds up, so nine pictures in four columns take (9 + 3) / 4 = 3 rows.
    const int rows = (static_cast<int>(thumbs.size()) + columns - 1) / columns;
    // The extra gap closes the right side: four columns of 480 give 4 * 496 + 16 = 2000, or 1920
    // when bare.
    const int sheetW = columns * (thumbWidth + gap) + gap;
    const int sheetH = rows * (cellHeight + labelHeight + gap) + gap;
    artgen::Fonts fonts(fontDir);
    artgen::Art sheet(sheetW, sheetH, fonts);
    sheet.canvas.fillAll(artgen::solid(artgen::hex(0x181A24)));
    for (std::size_t i = 0; i < thumbs.size(); ++i) {
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const double x = gap + col * (thumbWidth + gap);
        const double y = gap + row * (cellHeight + labelHeight + gap);
        const auto& t = thumbs[i];
        // Shrinking by a lot in one bilinear step drops detail, so halve first while it is large.
        artgen::Canvas picture = t.picture;
        // For a thumbnail width of 480, a picture 2560 wide goes to 1280 and then 640, leaving a
        // last step of 0.75. That last step never shrinks below half. Adding 1 before halving
        // keeps the final column or row of an odd size.
        while (picture.width() > thumbWidth * 2) {
            artgen::Canvas half((picture.width() + 1) / 2, (picture.height() + 1) / 2);
            half.drawScaled(picture, 0, 0, 0.5);
            picture = half;
        }
        sheet.canvas.drawScaled(picture, x, y, static_cast<double>(thumbWidth) / picture.width());
        // Without usable fonts the sheet is still written, just without names.
        if (!bare && fonts.ready()) {
            const artgen::Mask label = fonts.text(t.name, artgen::Face::Sans, 24, sheetW, sheetH,
                                                  {x + thumbWidth / 2.0, y + cellHeight + labelHeight / 2.0}, thumbWidth);
            sheet.fill(label, artgen::solid(artgen::hex(0xD8DCF0)));
        }
    }
    if (!sheet.canvas.writePng(out)) {
        std::fprintf(stderr, "contact-sheet: could not write %s\n", out.c_str());
        return 1;
    }
    std::printf("%zu pictures on %s (%dx%d)\n", thumbs.size(), out.c_str(), sheetW, sheetH);
    return 0;
}
