// Checks screenshots of end-to-end runs:
//   png_check notblank A.png...     every picture shows something (not one flat colour)
//   png_check differ A.png B.png    the two pictures differ in a visible part of the screen
//   png_check same A.png B.png      the two pictures are the same, give or take a rounding
//   differ and same take X,Y,W,H after the files to compare only that part of the pictures
// Exits 0 when the check holds, 1 when it does not (with the reason), 2 on bad use.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct Picture {
    int w = 0;
    int h = 0;
    std::vector<unsigned char> rgb;
};

// The part of a picture from (x, y), w by h pixels; false when it does not lie within the picture.
bool crop(Picture& p, int x, int y, int w, int h) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > p.w || y + h > p.h) return false;
    std::vector<unsigned char> part;
    part.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int row = y; row < y + h; ++row) {
        const auto from = p.rgb.begin() + (static_cast<std::ptrdiff_t>(row) * p.w + x) * 3;
        part.insert(part.end(), from, from + static_cast<std::ptrdiff_t>(w) * 3);
    }
    p = Picture{w, h, std::move(part)};
    return true;
}

bool load(const char* file, Picture& out) {
    int channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(file, &out.w, &out.h, &channels, 3),
                                                         stbi_image_free);
    if (!data) {
        std::fprintf(stderr, "png_check: cannot read %s\n", file);
        return false;
    }
    out.rgb.assign(data.get(),
                   data.get() + static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h) * 3);
    return true;
}

// Share of pixels whose colour differs from `other` by more than a little on some channel.
double differingShare(const Picture& a, const Picture& b) {
    std::size_t differ = 0;
    const std::size_t pixels = a.rgb.size() / 3;
    for (std::size_t i = 0; i < pixels; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(static_cast<int>(a.rgb[i * 3 + c]) - static_cast<int>(b.rgb[i * 3 + c])) > 8) {
                ++differ;
                break;
            }
        }
    }
    return pixels == 0 ? 0.0 : static_cast<double>(differ) / static_cast<double>(pixels);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: png_check notblank A.png... | differ A.png B.png | same A.png B.png\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "notblank") {
        for (int i = 2; i < argc; ++i) {
            Picture p;
            if (!load(argv[i], p)) return 1;
            Picture flat = p;
            for (std::size_t k = 0; k < flat.rgb.size(); ++k) flat.rgb[k] = p.rgb[k % 3];
            // A blank frame is one colour; even a plain loading screen has a title and a bar.
            if (differingShare(p, flat) < 0.01) {
                std::fprintf(stderr, "png_check: %s is blank\n", argv[i]);
                return 1;
            }
        }
        return 0;
    }
    if ((mode == "differ" || mode == "same") && (argc == 4 || argc == 5)) {
        Picture a, b;
        if (!load(argv[2], a) || !load(argv[3], b)) return 1;
        if (argc == 5) {
            int x = 0, y = 0, w = 0, h = 0;
            if (std::sscanf(argv[4], "%d,%d,%d,%d", &x, &y, &w, &h) != 4 || !crop(a, x, y, w, h) ||
                !crop(b, x, y, w, h)) {
                std::fprintf(stderr, "png_check: the part %s is not X,Y,W,H within the pictures\n", argv[4]);
                return 2;
            }
        }
        if (a.w != b.w || a.h != b.h) {
            std::fprintf(stderr, "png_check: %s and %s have different sizes\n", argv[2], argv[3]);
            return mode == "differ" ? 0 : 1;
        }
        const double share = differingShare(a, b);
        if (mode == "differ" && share < 0.005) {
            std::fprintf(stderr, "png_check: %s and %s look the same (%.3f%% differs)\n", argv[2], argv[3],
                         share * 100);
            return 1;
        }
        if (mode == "same" && share > 0.001) {
            std::fprintf(stderr, "png_check: %s and %s differ (%.3f%% of the pixels)\n", argv[2], argv[3],
                         share * 100);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "png_check: unknown check \"%s\"\n", mode.c_str());
    return 2;
}
