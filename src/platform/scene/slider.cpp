/*
 * A slider that maps the pointer's absolute position to a value from 0 to 1, with press and drag
 * sharing moveTo.
 */
#include "platform/scene/slider.hpp"

#include <algorithm>
#include <cmath>

namespace slots {

Slider::Slider(std::string name) : Node(std::move(name)) {
    setInteractive(true);
}

void Slider::setValue(float v) {
    value_ = std::clamp(v, 0.0f, 1.0f);
}

// In a 200 by 40 box the track is 12 high, and at value 0.25 the knob spans 30 to 70. At 0 and 1
// half the knob hangs over the end.
void Slider::draw(Renderer& renderer, const DrawState& state) const {
    const Rect box = localBounds();
    const float trackHeight = box.h * 0.3f;
    const Rect track{box.x, box.y + (box.h - trackHeight) * 0.5f, box.w, trackHeight};
    renderer.drawRect(state.transform, track, Fill{Color::rgb(0x3A3A4A), std::nullopt, trackHeight * 0.5f},
                      state.opacity);
    renderer.drawRect(state.transform, {track.x, track.y, track.w * value_, track.h},
                      Fill{Color::rgb(0xFFC83C), std::nullopt, trackHeight * 0.5f}, state.opacity);
    const float knob = box.h;
    renderer.drawRect(state.transform, {box.x + box.w * value_ - knob * 0.5f, box.y, knob, knob},
                      Fill{Color::rgb(0xFFFFFF), Color::rgb(0xCCCCD6), knob * 0.5f}, state.opacity);
}

void Slider::onPress(const PointerEvent& event) {
    moveTo(event.position);
}

void Slider::onDrag(const PointerEvent& event) {
    moveTo(event.position);
}

void Slider::moveTo(Vec2 world) {
    const Rect box = localBounds();
    // Avoids dividing by a zero width.
    if (box.w <= 0) return;
    const float v = std::clamp((toLocal(world).x - box.x) / box.w, 0.0f, 1.0f);
    // Dragging on past an end stays silent.
    if (v == value_) return;
    value_ = v;
    // Calls a copy, so the callback may replace onChanged_ while running.
    if (auto fn = onChanged_) fn(value_);
}

}  // namespace slots
