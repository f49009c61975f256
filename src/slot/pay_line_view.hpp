#pragma once

#include <string>
#include <vector>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

// One pay line drawn over the reels: a solid, dotted or gradient stroke through its cells, a number
// badge at each end, and the line's win text on its middle cell while it flashes.
class PayLineView : public Node {
  public:
    enum class Style { Solid, Dotted, Gradient };
    static constexpr float kThickness = 10;
    static constexpr double kFlashPeriod = 0.4;

    PayLineView(int number, std::vector<Vec2> points, Vec2 textAt, Color color, Style style);

    [[nodiscard]] int number() const { return number_; }
    void setLineVisible(bool on) { setVisible(on); }
    // Flashing blinks the stroke; the win text shows `pay` while it flashes, when positive.
    void setFlashing(bool on, int pay = 0);
    [[nodiscard]] bool flashing() const { return flashing_; }
    [[nodiscard]] const std::string& winText() const { return winText_; }
    // The selection highlight: a wider glow under the stroke.
    void setBurn(bool on) { burn_ = on; }
    [[nodiscard]] bool burn() const { return burn_; }
    [[nodiscard]] const std::vector<Vec2>& points() const { return points_; }
    [[nodiscard]] Vec2 winTextPosition() const { return textAt_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const DrawState& state) const override;

  private:
    void stroke(Renderer& renderer, const DrawState& state, float thickness, Color color,
                float opacity) const;

    int number_;
    std::vector<Vec2> points_;
    Vec2 textAt_;
    Color color_;
    Style style_;
    bool flashing_ = false;
    bool burn_ = false;
    double time_ = 0;
    std::string winText_;
};

// The colour and style of line `number` (1-based): neighbours differ so crossing lines stay apart.
[[nodiscard]] Color payLineColor(int number);
[[nodiscard]] PayLineView::Style payLineStyle(int number);

}  // namespace slots
