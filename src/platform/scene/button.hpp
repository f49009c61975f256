#pragma once

#include <functional>
#include <optional>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

// A tappable node. While held it shrinks a little and darkens (its pressed look); a disabled button
// is greyed out and ignores taps, but still covers what lies under it. It draws an optional background fill;
// its children are its label and art.
class Button : public Node {
  public:
    explicit Button(std::string name = {});

    void setOnClick(std::function<void()> fn) { onClick_ = std::move(fn); }
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool pressed() const { return pressed_; }
    void setBackground(std::optional<Fill> fill) { background_ = fill; }
    void setPressedScale(float s) { pressedScale_ = s; }

    void draw(Renderer& renderer, const DrawState& state) const override;
    void onPress(const PointerEvent& event) override;
    void onRelease(const PointerEvent& event, bool inside) override;
    void onTap(const PointerEvent& event) override;

  protected:
    virtual void clicked();

  private:
    std::function<void()> onClick_;
    std::optional<Fill> background_;
    bool enabled_ = true;
    bool pressed_ = false;
    float pressedScale_ = 0.94f;
    Vec2 restScale_{1, 1};
};

}  // namespace slots
