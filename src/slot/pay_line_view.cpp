/*
 * Draws one numbered pay line as a row of rotated rectangles, one or more per segment, with a
 * badge at both ends and an optional win text. Flashing depends on a clock that update advances
 * and draw turns into an opacity, so drawing itself changes no state. A line starts hidden and has
 * to be made visible by its owner.
 */
#include "slot/pay_line_view.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace slots {

namespace {
constexpr std::uint32_t kLineColors[] = {0xFF5252, 0xFFD740, 0x69F0AE, 0x40C4FF, 0xE040FB, 0xFF6E40, 0xB2FF59,
                                         0x18FFFF, 0xFFAB40, 0x7C4DFF, 0xF06292, 0xAEEA00, 0x64FFDA};
}  // namespace

Color payLineColor(int number) {
    const auto n = static_cast<std::size_t>(std::max(1, number) - 1);
    return Color::rgb(kLineColors[n % std::size(kLineColors)]);
}

PayLineView::Style payLineStyle(int number) {
    switch (std::max(1, number) % 3) {
        case 1:
            return PayLineView::Style::Solid;
        case 2:
            return PayLineView::Style::Gradient;
        default:
            return PayLineView::Style::Dotted;
    }
}

PayLineView::PayLineView(int number, std::vector<Vec2> points, Vec2 textAt, Color color, Style style)
    : Node("line" + std::to_string(number)),
      number_(number),
      points_(std::move(points)),
      textAt_(textAt),
      color_(color),
      style_(style) {
    setAnchor({0, 0});
    setVisible(false);
}

void PayLineView::setFlashing(bool on, int pay) {
    flashing_ = on;
    // Restarting the clock makes a flash begin in its bright half.
    time_ = 0;
    // Switching the flashing off, or a pay of zero, empties the text, and draw then leaves out the
    // win box.
    winText_ = on && pay > 0 ? std::to_string(pay) : std::string();
}

void PayLineView::update(float dt) {
    Node::update(dt);
    time_ += dt;
}

void PayLineView::stroke(Renderer& renderer, const DrawState& state, float thickness, Color color,
                         float opacity) const {
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vec2 a = points_[i];
        const Vec2 b = points_[i + 1];
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Two equal points have no direction to draw along.
        if (length <= 0) continue;
        const float degrees = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>;
        // Puts the origin at the segment's start with x running along it, so the rectangles below
        // need no trigonometry.
        const Affine at = state.transform * Affine::translation(a) * Affine::rotationDegrees(degrees);
        if (style_ == Style::Dotted) {
            const float dash = thickness * 2.2f;
            for (float x = 0; x < length; x += dash * 1.8f) {
                // The last dash is cut at the segment's end.
                renderer.drawRect(at, Rect{x, -thickness / 2, std::min(dash, length - x), thickness},
                                  Fill{color, std::nullopt, thickness / 2}, opacity);
            }
            continue;
        }
        Fill fill{color};
        if (style_ == Style::Gradient) fill.gradientTo = color.scaled(0.45f);
        // Segments overrun a little so the joints have no notch.
        renderer.drawRect(at, Rect{-thickness / 2, -thickness / 2, length + thickness, thickness}, fill,
                          opacity);
    }
}

void PayLineView::draw(Renderer& renderer, const DrawState& state) const {
    if (points_.size() < 2) return;
    float opacity = state.opacity;
    if (flashing_) {
        // With a period of 0.4 seconds the line is bright for 0.2 and dimmed to 0.35 for 0.2.
        const double phase = std::fmod(time_, kFlashPeriod) / kFlashPeriod;
        opacity *= phase < 0.5 ? 1.0f : 0.35f;
    }
    if (burn_) stroke(renderer, state, kThickness * 2.6f, color_.withAlpha(0.35f), opacity);
    // Painted from widest to narrowest: the dark pass is 16 wide under a stroke of 10, which
    // leaves a rim of 3 on either side.
    stroke(renderer, state, kThickness + 6, Color::rgb(0x000000).withAlpha(0.55f), opacity);
    stroke(renderer, state, kThickness, color_, opacity);
    const TextStyle badge{30, Color::rgb(0x000000), true};
    for (const Vec2 end : {points_.front(), points_.back()}) {
        const Affine at = state.transform * Affine::translation(end);
        renderer.drawRect(at, Rect{-24, -24, 48, 48}, Fill{color_, std::nullopt, 24, 3, Color::rgb(0xFFFFFF)},
                          opacity);
        const std::string label = std::to_string(number_);
        const Vec2 m = renderer.measureText(label, badge);
        renderer.drawText(at, {-m.x / 2, -m.y / 2}, label, badge, opacity);
    }
    if (!winText_.empty()) {
        const TextStyle style{48, Color::rgb(0xFFFFFF), true};
        const Vec2 m = renderer.measureText(winText_, style);
        const Affine at = state.transform * Affine::translation(textAt_);
        // Uses the node's own opacity rather than the flashing one, so the amount stays readable
        // while the stroke blinks.
        renderer.drawRect(at, Rect{-m.x / 2 - 18, -m.y / 2 - 6, m.x + 36, m.y + 12},
                          Fill{Color{0, 0, 0, 190}, std::nullopt, 16, 3, color_}, state.opacity);
        renderer.drawText(at, {-m.x / 2, -m.y / 2}, winText_, style, state.opacity);
    }
}

}  // namespace slots
