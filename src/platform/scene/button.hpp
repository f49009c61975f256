#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

// The picture a button wears instead of a fill: a texture (usually a 9-slice), and the texture it
// shows while held. Without a pressed texture the held button is drawn darker.
struct ButtonSkin {
    std::string texture;
    std::string pressedTexture;
    std::optional<NineSlice> slice;
};

// A tappable node. While held it shrinks a little and darkens or shows its pressed texture (its
// pressed look); a disabled button is greyed out and ignores taps, but still covers what lies under
// it. It draws an optional background fill, or else an optional skin; its children are its label
// and art.
class Button : public Node {
  public:
    explicit Button(std::string name = {});

    void setOnClick(std::function<void()> fn) { onClick_ = std::move(fn); }
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool pressed() const { return pressed_; }
    void setBackground(std::optional<Fill> fill) { background_ = fill; }
    [[nodiscard]] const std::optional<ButtonSkin>& skin() const { return skin_; }
    void setSkin(std::optional<ButtonSkin> skin) { skin_ = std::move(skin); }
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
    std::optional<ButtonSkin> skin_;
    bool enabled_ = true;
    bool pressed_ = false;
    float pressedScale_ = 0.94f;
    Vec2 restScale_{1, 1};
};

}  // namespace slots
