#pragma once

#include <string>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

enum class TextAlign { Left, Center, Right };

// A text with rich-text tags, laid out in the node's rectangle: lines break at "\n" and, with wrap
// on, between words where a line would grow wider than the node; each line is aligned horizontally,
// and the block is centred vertically.
class Text : public Node {
  public:
    explicit Text(std::string name = {}, std::string text = {}, TextStyle style = {});

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    [[nodiscard]] const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style) { style_ = style; }
    void setColor(Color c) { style_.color = c; }
    void setFontSize(float size) { style_.size = size; }
    [[nodiscard]] TextAlign align() const { return align_; }
    void setAlign(TextAlign align) { align_ = align; }
    [[nodiscard]] bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }

    void draw(Renderer& renderer, const DrawState& state) const override;

  private:
    std::string text_;
    TextStyle style_;
    TextAlign align_ = TextAlign::Center;
    bool wrap_ = false;
};

}  // namespace slots
