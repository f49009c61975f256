#pragma once

#include <string>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

// A badge: a small round background with a text on it (a count of new items, "NEW", a timer). An
// empty text hides the badge.
class ItemText : public Node {
  public:
    explicit ItemText(std::string name = {}, std::string text = {});

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text);
    // A count badge: 0 or less hides it.
    void setCount(long long count);
    void setBackground(Color c) { background_ = c; }
    void setStyle(const TextStyle& style) { style_ = style; }

    void draw(Renderer& renderer, const DrawState& state) const override;

  private:
    std::string text_;
    TextStyle style_{28, Color::rgb(0xFFFFFF), true, false};
    Color background_ = Color::rgb(0xE53935);
};

}  // namespace slots
