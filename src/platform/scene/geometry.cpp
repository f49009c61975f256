/*
 * Holds the colour and plane geometry that nodes use to place, draw and hit-test themselves.
 * Colours are worked on as floats and rounded back to bytes through clampByte(). Affine maps
 * compose right to left, and inverse() leads back from an outer space to a local one.
 */
#include "platform/scene/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace slots {

namespace {

// Rounds before clamping, so 127.5 becomes 128 and 300 becomes 255 instead of wrapping round in
// the byte.
std::uint8_t clampByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color Color::withAlpha(float factor) const {
    return {r, g, b, clampByte(static_cast<float>(a) * factor)};
}

// A factor above 1 brightens until each channel stops at 255 on its own, which can shift the hue.
Color Color::scaled(float factor) const {
    return {clampByte(static_cast<float>(r) * factor), clampByte(static_cast<float>(g) * factor),
            clampByte(static_cast<float>(b) * factor), a};
}

std::optional<Color> parseColor(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 255, so the forms without alpha digits come out opaque.
    std::uint8_t parts[4] = {0, 0, 0, 255};
    if (text.size() == 3) {
        for (std::size_t i = 0; i < 3; ++i) {
            const int v = hexDigit(text[i]);
            if (v < 0) return std::nullopt;
            // Times 17 doubles the digit, as 0xF * 17 is 0xFF: "#F80" reads as 255, 136, 0.
            parts[i] = static_cast<std::uint8_t>(v * 17);
        }
    } else {
        for (std::size_t i = 0; i < text.size() / 2; ++i) {
            const int hi = hexDigit(text[2 * i]);
            const int lo = hexDigit(text[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            parts[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

Rect Rect::intersect(const Rect& o) const {
    const float left = std::max(x, o.x);
    const float top = std::max(y, o.y);
    const float right = std::min(x + w, o.x + o.w);
    const float bottom = std::min(y + h, o.y + o.h);
    // Rectangles that do not meet give a size of 0, never a negative one: x ranges 0..10 and
    // 20..25 give left 20, right 10 and width 0. contains() is then false for every point.
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
    const float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The shift has to be undone in the inverted axes, so this needs r.a to r.d first. For scale 2
    // and shift 10, r.a is 0.5 and r.tx is -5, which takes 30 back to 10.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::rotationDegrees(float degrees) {
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    return {cs, sn, -sn, cs, 0, 0};
}

// Takes all four corners because a rotation or a negative scale can make any of them the
// outermost. A square of side 10 turned by 45 degrees gets bounds about 14.14 wide.
Rect transformedBounds(const Affine& m, const Rect& r) {
    const Vec2 corners[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}),
                             m.apply({r.x + r.w, r.y + r.h})};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Vec2& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace slots
