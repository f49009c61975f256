#pragma once

#include <functional>

#include "platform/scene/button.hpp"

namespace slots {

// An on/off switch: a rounded track with a knob that sits right when on. A tap flips it and reports
// the new state; setOn from code does not report.
class Toggle : public Button {
  public:
    explicit Toggle(std::string name = {}, bool on = false);

    [[nodiscard]] bool isOn() const { return on_; }
    void setOn(bool on) { on_ = on; }
    void setOnChanged(std::function<void(bool)> fn) { onChanged_ = std::move(fn); }
    void setColors(Color onColor, Color offColor) {
        onColor_ = onColor;
        offColor_ = offColor;
    }

    void draw(Renderer& renderer, const DrawState& state) const override;

  protected:
    void clicked() override;

  private:
    bool on_;
    std::function<void(bool)> onChanged_;
    Color onColor_ = Color::rgb(0x3CC86E);
    Color offColor_ = Color::rgb(0x6A6A7A);
};

}  // namespace slots
