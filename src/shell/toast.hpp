#pragma once

#include <string>

#include "platform/core/owner.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/scene/node.hpp"

namespace slots {

class Text;

// The short message at the bottom of the screen: fades in over half a second, stays, fades out.
class Toast : public Node {
  public:
    static constexpr double kFadeIn = 0.5;
    static constexpr double kFadeOut = 0.3;
    // The life time the game's refusals use ("No more ads are available, ...").
    static constexpr double kShortLife = 1.5;

    explicit Toast(std::string name = "toast");

    // Shows `message` for `lifeTime` seconds between the fades; a toast already showing starts
    // over, from transparent, with the new text.
    void show(std::string message, double lifeTime);

    [[nodiscard]] Text& textMessage() const { return *text_; }
    // The opacity of the toast, as its fades set it.
    [[nodiscard]] float canvasGroup() const { return opacity(); }

  private:
    Text* text_;
    TaskId fade_ = 0;
    Owner owner_;
};

}  // namespace slots
