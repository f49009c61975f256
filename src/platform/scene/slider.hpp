#pragma once

#include <functional>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

// A horizontal slider, value 0..1. Tapping the track jumps the knob there; dragging moves it; the
// callback hears every change the player makes (setValue from code stays silent).
class Slider : public Node {
  public:
    explicit Slider(std::string name = {});

    [[nodiscard]] float value() const { return value_; }
    void setValue(float v);
    void setOnChanged(std::function<void(float)> fn) { onChanged_ = std::move(fn); }

    void draw(Renderer& renderer, const DrawState& state) const override;
    void onPress(const PointerEvent& event) override;
    [[nodiscard]] bool acceptsDrag() const override { return true; }
    void onDrag(const PointerEvent& event) override;

  private:
    void moveTo(Vec2 world);

    float value_ = 0;
    std::function<void(float)> onChanged_;
};

}  // namespace slots
