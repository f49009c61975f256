#include "platform/scene/progress_bar.hpp"

#include <algorithm>

namespace slots {

ProgressBar::ProgressBar(std::string name) : Node(std::move(name)) {}

void ProgressBar::setValue(float v) {
    value_ = std::clamp(v, 0.0f, 1.0f);
}

void ProgressBar::draw(Renderer& renderer, const DrawState& state) const {
    const Rect box = localBounds();
    renderer.drawRect(state.transform, box, track_, state.opacity);
    if (value_ <= 0) return;
    Fill bar = bar_;
    // A short bar keeps its ends round without the corners overlapping.
    bar.cornerRadius = std::min(bar.cornerRadius, box.w * value_ * 0.5f);
    renderer.drawRect(state.transform, {box.x, box.y, box.w * value_, box.h}, bar, state.opacity);
}

}  // namespace slots
