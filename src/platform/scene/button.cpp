/*
 * Draws a button from either a plain fill or a textured skin, and turns pointer events into a
 * shrink effect and a click callback. A fill takes precedence when both are set, and with neither
 * nothing is drawn. Press and release share `pressed_` and `restScale_`, so the scale from before
 * the press can be put back.
 */
#include "platform/scene/button.hpp"

#include <algorithm>

namespace slots {

Button::Button(std::string name) : Node(std::move(name)) {
    setInteractive(true);
}

void Button::draw(Renderer& renderer, const DrawState& state) const {
    if (!background_ && skin_) {
        // A skin without a pressed picture shows its normal one darkened instead.
        const bool showPressed = enabled_ && pressed_ && !skin_->pressedTexture.empty();
        Color tint;
        if (!enabled_) {
            tint = Color{150, 150, 150, 255};
        } else if (pressed_ && !showPressed) {
            tint = tint.scaled(0.8f);
        }
        // A button smaller than its picture's corners draws the corners smaller instead of squashing
        // them: the picture is laid over a larger box and the whole drawn scaled down.
        Rect bounds = localBounds();
        Affine world = state.transform;
        if (skin_->slice) {
            const NineSlice& s = *skin_->slice;
            // With corners 80 wide in a button 40 wide, k is 0.5: the box is laid out 80 wide and
            // drawn at half size, so it covers the same 40. The tighter of the two axes sets k for
            // both, which keeps the corners in proportion.
            float k = 1;
            if (s.left + s.right > bounds.w && bounds.w > 0) k = std::min(k, bounds.w / (s.left + s.right));
            if (s.top + s.bottom > bounds.h && bounds.h > 0) k = std::min(k, bounds.h / (s.top + s.bottom));
            if (k < 1) {
                world = world * Affine::scaling({k, k});
                bounds = {bounds.x / k, bounds.y / k, bounds.w / k, bounds.h / k};
            }
        }
        renderer.drawImage(world, bounds, showPressed ? skin_->pressedTexture : skin_->texture, tint,
                           state.opacity, skin_->slice ? &*skin_->slice : nullptr);
        return;
    }
    if (!background_) return;
    Fill fill = *background_;
    if (!enabled_) {
        const auto grey = [](Color c) {
            // Weighted brightness; the weights add up to 100, so the result stays within a byte.
            // Pure red, 255, gives 76 before the darkening.
            const auto l = static_cast<std::uint8_t>((c.r * 30 + c.g * 59 + c.b * 11) / 100);
            return Color{l, l, l, c.a}.scaled(0.7f);
        };
        fill.color = grey(fill.color);
        if (fill.gradientTo) fill.gradientTo = grey(*fill.gradientTo);
    } else if (pressed_) {
        fill.color = fill.color.scaled(0.8f);
        if (fill.gradientTo) fill.gradientTo = fill.gradientTo->scaled(0.8f);
    }
    renderer.drawRect(state.transform, localBounds(), fill, state.opacity);
}

void Button::onPress(const PointerEvent&) {
    // A second press is ignored, as it would save the already shrunken scale as the resting one.
    if (!enabled_ || pressed_) return;
    pressed_ = true;
    restScale_ = scale();
    setScale(restScale_ * pressedScale_);
}

// Tests `pressed_` and not `enabled_`, so a button disabled while held still returns to its size.
void Button::onRelease(const PointerEvent&, bool) {
    if (!pressed_) return;
    pressed_ = false;
    setScale(restScale_);
}

void Button::onTap(const PointerEvent& event) {
    if (!enabled_) return;
    Node::onTap(event);
    clicked();
}

// Does not look at `enabled_` itself; onTap() does so before calling.
void Button::clicked() {
    // A copy: the click may close the popup this button lives in.
    if (auto fn = onClick_) fn();
}

}  // namespace slots
