/*
 * Keeps a short queue of ball positions, newest first, and draws it as fading dots. follow has to
 * be called each frame to move the trail along, and it records only after setOn(true).
 */
#include "minigames/plinko_ball_trail.hpp"

#include "platform/scene/renderer.hpp"

namespace slots {

PlinkoBallTrail::PlinkoBallTrail(float ballRadius) : Node("trail"), radius_(ballRadius) {
    setAnchor({0, 0});
}

void PlinkoBallTrail::setOn(bool on) {
    on_ = on;
    // Emptied so the next drop does not begin with dots from the last one.
    if (!on) trail_.clear();
}

void PlinkoBallTrail::follow(Vec2 ballPosition) {
    if (!on_) return;
    trail_.push_front(ballPosition);
    if (trail_.size() > kDots) trail_.pop_back();
}

void PlinkoBallTrail::draw(Renderer& renderer, const DrawState& state) const {
    // The newest position lies under the ball itself, so the dots start one step back.
    for (std::size_t i = 1; i < trail_.size(); ++i) {
        // Dot 1 has 0.93 of the ball's radius and 0.495 opacity; dot 9, the last, has 0.37 and
        // 0.055.
        const float back = static_cast<float>(i) / static_cast<float>(kDots);
        const float r = radius_ * (1.0f - 0.7f * back);
        const Vec2 at = trail_[i];
        const Fill glow{Color{255, 236, 150, 255}, std::nullopt, r};
        renderer.drawRect(state.transform, Rect{at.x - r, at.y - r, 2 * r, 2 * r}, glow,
                          state.opacity * 0.55f * (1.0f - back));
    }
}

}  // namespace slots
