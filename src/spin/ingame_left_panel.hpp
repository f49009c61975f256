#pragma once

#include "platform/core/owner.hpp"
#include "platform/core/tweens.hpp"
#include "platform/core/vec2.hpp"

namespace slots {

class Node;

// The machine screen's side panel: it slides in from the left and back out, its arrow pointing the
// way the next move goes. Wide screens have room for it, so it starts shown there.
class IngameLeftPanel {
  public:
    static constexpr float kWideAspect = 1.7777778f;
    static constexpr double kSlide = 0.3;

    // `panel` moves; `container` holds what it shows; `arrowIndicator` may be null.
    IngameLeftPanel(Node& panel, float hiddenPosX, Node* arrowIndicator, Node& container, Vec2 screenSize);

    void show();
    void hide();
    // The panel's toggle button.
    void toggle();

    [[nodiscard]] bool isShowing() const { return isShowing_; }

  private:
    void placeArrow(float scaleX);

    Node& panel_;
    float hiddenPosX_;
    Node* arrowIndicator_;
    Node& container_;
    bool isShowing_ = false;
    TweenHandle move_;
    Owner owner_;
};

}  // namespace slots
