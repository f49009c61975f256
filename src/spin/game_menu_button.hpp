#pragma once

#include "platform/core/owner.hpp"
#include "platform/core/vec2.hpp"

namespace slots {

class Button;
class Node;

// The machine screen's menu button: each click slides its panel open or shut. The button takes no
// click while the panel moves, so a quick double click cannot leave it half way.
class GameMenuButtonBeh {
  public:
    static constexpr double kSlide = 0.1;

    // `menuPanel` and `endT` may be null; the button then does nothing.
    GameMenuButtonBeh(Button& b, Node* menuPanel, Node* endT);

    void onClick();

    [[nodiscard]] bool start() const { return start_; }
    [[nodiscard]] Vec2 startPos() const { return startPos_; }
    [[nodiscard]] Vec2 endPos() const { return endPos_; }

  private:
    Button& b_;
    Node* menuPanel_;
    Node* endT_;
    bool start_ = true;
    Vec2 startPos_;
    Vec2 endPos_;
    Owner owner_;
};

}  // namespace slots
