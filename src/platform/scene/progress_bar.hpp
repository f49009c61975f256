/*
 * Keeps a value and two fills that draw reads afresh each time, so a setter takes effect at the
 * next draw; at zero the track alone is drawn.
 */
#pragma once

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

// A horizontal bar filled from the left to `value` (0..1, clamped).
class ProgressBar : public Node {
  public:
    explicit ProgressBar(std::string name = {});

    [[nodiscard]] float value() const { return value_; }
    void setValue(float v);
    void setColors(Fill track, Fill bar) {
        track_ = track;
        bar_ = bar;
    }

    void draw(Renderer& renderer, const DrawState& state) const override;

  private:
    float value_ = 0;
    // The 12 is the corner radius; nullopt leaves the track without a gradient.
    Fill track_{Color::rgb(0x2A2A3A), std::nullopt, 12};
    Fill bar_{Color::rgb(0xFFC83C), Color::rgb(0xE08A00), 12};
};

}  // namespace slots
