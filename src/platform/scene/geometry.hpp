#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/vec2.hpp"

namespace slots {

// 8-bit RGBA, the form artists and templates write ("#RRGGBB", "#RRGGBBAA").
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    static constexpr Color rgb(std::uint32_t hex) {
        return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                static_cast<std::uint8_t>(hex), 255};
    }
    [[nodiscard]] Color withAlpha(float factor) const;
    [[nodiscard]] Color scaled(float factor) const;  // darker below 1, alpha kept
    friend bool operator==(const Color&, const Color&) = default;
};

// "#RGB", "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
[[nodiscard]] std::optional<Color> parseColor(std::string_view text);

struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    [[nodiscard]] bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    [[nodiscard]] Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    [[nodiscard]] Rect intersect(const Rect& other) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A 2D affine map: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty). Design space has y pointing down, so
// a positive rotation turns clockwise on screen.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    [[nodiscard]] Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The inverse map; a degenerate map (a zero scale) inverts to one that sends everything far away,
    // so a node scaled to nothing is never hit.
    [[nodiscard]] Affine inverse() const;
    // (this * other)(p) == this(other(p))
    [[nodiscard]] Affine operator*(const Affine& other) const;

    [[nodiscard]] static Affine translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    [[nodiscard]] static Affine scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    [[nodiscard]] static Affine rotationDegrees(float degrees);
};

// The smallest axis-aligned rectangle around a transformed rectangle.
[[nodiscard]] Rect transformedBounds(const Affine& m, const Rect& r);

}  // namespace slots
