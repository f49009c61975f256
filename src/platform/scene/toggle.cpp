/*
 * Draws a two-state switch from two rectangles and flips its state on a click, using the button
 * base class for the click itself.
 */
#include "platform/scene/toggle.hpp"

#include <algorithm>

namespace slots {

Toggle::Toggle(std::string name, bool on) : Button(std::move(name)), on_(on) {}

void Toggle::draw(Renderer& renderer, const DrawState& state) const {
    const Rect box = localBounds();
    const float radius = std::min(box.w, box.h) * 0.5f;
    Color track = on_ ? onColor_ : offColor_;
    if (!enabled()) track = track.scaled(0.5f);
    renderer.drawRect(state.transform, box, Fill{track, std::nullopt, radius}, state.opacity);
    // For a 100 by 50 box the inset is 5 and the knob 40, so its left edge is at 5 when off and 55
    // when on.
    const float inset = box.h * 0.1f;
    const float knob = box.h - 2 * inset;
    const float x = on_ ? box.x + box.w - inset - knob : box.x + inset;
    renderer.drawRect(state.transform, {x, box.y + inset, knob, knob},
                      Fill{Color::rgb(0xFFFFFF), Color::rgb(0xD8D8E0), knob * 0.5f}, state.opacity);
}

void Toggle::clicked() {
    // Flipped first, so whatever the base class click runs already sees the new state.
    on_ = !on_;
    Button::clicked();
    // Calls a copy, so a handler may replace onChanged_ while it runs.
    if (auto fn = onChanged_) fn(on_);
}

}  // namespace slots
