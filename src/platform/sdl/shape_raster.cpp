#include "platform/sdl/shape_raster.hpp"

#include <algorithm>
#include <cmath>

namespace slots {

std::uint32_t packColor(Color c) {
    return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
           (static_cast<std::uint32_t>(c.b) << 8) | c.a;
}

Color unpackColor(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

Color mixColor(Color a, Color b, float t) {
    // Rounded half away from zero as std::lround does, inline: the sum is exact in double, and
    // the value is never below -0.5. Gradients mix a colour for each of their rows every frame.
    const auto m = [t](std::uint8_t x, std::uint8_t y) {
        const float v = static_cast<float>(x) + (static_cast<float>(y) - x) * t;
        return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(v) + 0.5));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

void forEachGradientBand(const Affine& world, const Rect& local, Color top, Color bottom,
                         const std::function<void(int x0, int y0, int x1, int y1, Color c)>& band) {
    const int h = std::clamp(static_cast<int>(std::lround(local.h)), 1, 2048);
    const Vec2 p0 = world.apply({local.x, local.y}), p1 = world.apply({local.x + local.w, local.y + local.h});
    const int x0 = static_cast<int>(std::lround(p0.x)), x1 = static_cast<int>(std::lround(p1.x));
    if (x1 <= x0) return;
    const float scaleY = (p1.y - p0.y) / static_cast<float>(h);
    const auto edgeY = [&](int row) {
        return static_cast<int>(std::lround(p0.y + static_cast<float>(row) * scaleY));
    };
    const auto rowColor = [&](int y) {
        return mixColor(top, bottom, h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0);
    };
    for (int first = 0; first < h;) {
        const Color c = rowColor(first);
        int end = first + 1;
        while (end < h && rowColor(end) == c) ++end;
        const int y0 = edgeY(first), y1 = edgeY(end);
        first = end;
        if (y1 > y0) band(x0, y0, x1, y1, c);
    }
}

namespace {

std::uint32_t pack(Color c, std::uint32_t alpha, bool premultiplied) {
    std::uint32_t r = c.r, g = c.g, b = c.b;
    if (premultiplied && alpha != 255) {
        // Rounded like the compositor's own multiplications, so a shape and a picture of the same
        // colours come out the same.
        const auto mul = [alpha](std::uint32_t v) {
            const std::uint32_t t = v * alpha + 0x80;
            return (t + (t >> 8)) >> 8;
        };
        r = mul(r);
        g = mul(g);
        b = mul(b);
    }
    return (alpha << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

PixelRect rasterizeShape(const ShapeLook& look, std::uint32_t* pixels, std::size_t pitch,
                         bool premultiplied) {
    const int w = look.w, h = look.h;
    const float hw = static_cast<float>(w) * 0.5f, hh = static_cast<float>(h) * 0.5f;
    const float r = std::min(static_cast<float>(look.radius), std::min(hw, hh));
    const float bw = static_cast<float>(look.border);
    // Pixels at least this far inside the outline are plain fill: full coverage, no border.
    const float inset = std::max(bw, 0.0f) + 0.5f;
    const float interiorHalf = hw - std::max(r, inset);
    // The first run of rows whose every pixel comes out opaque, noted while rasterising instead of
    // scanning the pixels afterwards.
    int solidTop = -1, solidBottom = -1;
    // A row of the straight sides whose fill colour is the last row's comes out as that row did:
    // across the sides' pixels the outline's distance depends on the column alone (see below).
    const std::uint32_t* lastRow = nullptr;
    Color lastFill{};
    std::uint32_t lastAlpha = 0;
    float lastQy = 1;
    bool lastInterior = false;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                                     static_cast<std::size_t>(y) * pitch);
        const Color fillColor =
            mixColor(look.top, look.bottom, h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0);
        const float qy = std::abs(static_cast<float>(y) + 0.5f - hh) - (hh - r);
        // The row's interior [xa, xb), kept a pixel clear of the exact bound, is filled in one go;
        // a full-screen panel would otherwise cost two million square roots.
        int xa = w, xb = w;
        if (qy <= 0 && qy - r <= -inset && interiorHalf > 0) {
            xa = std::clamp(static_cast<int>(std::ceil(hw - interiorHalf - 0.5f)) + 1, 0, w);
            xb = std::clamp(static_cast<int>(std::floor(hw + interiorHalf - 0.5f)), xa, w);
        } else if (qy > 0 && qy < r - inset - 0.01f) {
            // Across a corner's rows (every row of a circle) the pixels inside the rounded bound by
            // more than the border are plain fill too: those with qx^2 + qy^2 <= (r - inset)^2,
            // kept a hundredth of a pixel and a column clear of where the distance reaches it.
            const float reach = r - inset - 0.01f;
            const float half = hw - r + std::sqrt(reach * reach - qy * qy);
            xa = std::clamp(static_cast<int>(std::ceil(hw - half - 0.5f)) + 1, 0, w);
            xb = std::clamp(static_cast<int>(std::floor(hw + half - 0.5f)), xa, w);
            if (xb <= xa) xa = xb = w;
        }
        // Outside the interior, a pixel's distance takes max(qx, qy) = qx when its qx is at least
        // the row's qy; the innermost such pixels are the interior's neighbours (qx grows towards
        // the edges), so when both this row and the last one lie below that, every pixel of the
        // two rows is the same function of its column.
        const auto qxAt = [&](int x) { return std::abs(static_cast<float>(x) + 0.5f - hw) - (hw - r); };
        const float innermost = xa > 0 && xb < w ? std::min(qxAt(xa - 1), qxAt(xb)) : -1e30f;
        if (lastRow != nullptr && lastInterior && xb > xa && fillColor == lastFill && qy <= 0 && lastQy <= 0 &&
            qy <= innermost && lastQy <= innermost) {
            std::copy(lastRow, lastRow + w, row);
            if (lastAlpha == 255 && (solidTop < 0 || solidBottom == y)) {
                if (solidTop < 0) solidTop = y;
                solidBottom = y + 1;
            }
            lastQy = qy;
            continue;
        }
        if (xb > xa) std::fill(row + xa, row + xb, pack(fillColor, fillColor.a, premultiplied));
        std::uint32_t rowAlpha = xb > xa ? fillColor.a : 255;
        // Below and above the straight sides (qy > 0), every pixel between the corners (qx <= 0)
        // is at the same distance from the outline: the first one is worked out, the rest copied.
        bool run = false;
        std::uint32_t runPixel = 0, runAlpha = 0;
        for (int x = 0; x < w; ++x) {
            if (x == xa) x = xb;
            if (x >= w) break;
            // Signed distance to the rounded outline: negative inside.
            const float qx = qxAt(x);
            if (run && qy > 0 && qx <= 0) {
                row[x] = runPixel;
                rowAlpha = std::min(rowAlpha, runAlpha);
                continue;
            }
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            Color c = fillColor;
            if (bw > 0) c = mixColor(fillColor, look.borderColor, std::clamp(d + bw + 0.5f, 0.0f, 1.0f));
            const auto alpha = static_cast<std::uint32_t>(std::lround(static_cast<float>(c.a) * coverage));
            rowAlpha = std::min(rowAlpha, alpha);
            row[x] = pack(c, alpha, premultiplied);
            if (qy > 0 && qx <= 0) {
                run = true;
                runPixel = row[x];
                runAlpha = alpha;
            }
        }
        if (rowAlpha == 255 && (solidTop < 0 || solidBottom == y)) {
            if (solidTop < 0) solidTop = y;
            solidBottom = y + 1;
        }
        lastRow = row;
        lastInterior = xb > xa;
        lastFill = fillColor;
        lastAlpha = rowAlpha;
        lastQy = qy;
    }
    // Without a solid row (a circle, a pill) the opaque run through the centre is looked for.
    return solidTop >= 0 ? PixelRect{solidTop, solidBottom, 0, w} : opaqueCentre({pixels, pitch, w, h});
}

}  // namespace slots
