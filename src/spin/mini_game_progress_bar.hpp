#pragma once

#include "platform/core/owner.hpp"
#include "platform/core/tweens.hpp"

namespace slots {

class Node;
class ProgressBar;
class SlotControls;
class Text;

// The machine's super box meter: every spin fills the bar a little, and when it is full the super
// box opens. The box on top of the bar shakes each time the bar grows, so the player notices it
// fill. It shows what the control panel holds.
class MiniGameProgressBar {
  public:
    static constexpr double kShakeSeconds = 0.6;
    static constexpr float kShakeDegrees = 12.0f;

    // `box` shakes; `bar` and `percent` show the value.
    MiniGameProgressBar(Node& box, ProgressBar& bar, Text& percent);

    // Follows the panel's progress: called every frame.
    void refresh(const SlotControls& controls);
    void shake();

    [[nodiscard]] bool shaking() const;

  private:
    Node& box_;
    ProgressBar& bar_;
    Text& percent_;
    float shown_ = -1.0f;
    TweenHandle shake_;
    Owner owner_;
};

}  // namespace slots
