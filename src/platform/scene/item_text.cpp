/*
 * Draws a pill-shaped badge that fits its text, and ties the node's visibility to having one.
 */
#include "platform/scene/item_text.hpp"

#include <algorithm>

namespace slots {

ItemText::ItemText(std::string name, std::string text) : Node(std::move(name)) {
    setText(std::move(text));
}

void ItemText::setText(std::string text) {
    text_ = std::move(text);
    // Overrides an earlier setVisible(): any non-empty text shows the badge again.
    setVisible(!text_.empty());
}

void ItemText::setCount(long long count) {
    setText(count > 0 ? std::to_string(count) : std::string());
}

void ItemText::draw(Renderer& renderer, const DrawState& state) const {
    const Vec2 measured = renderer.measureText(text_, style_);
    Rect box = localBounds();
    // The badge widens to fit long texts and stays a circle for one digit.
    const float width = std::max(box.w, measured.x + box.h * 0.6f);
    // Spreads the extra width by the anchor: a 40 by 40 badge with text 50 wide grows to 74, and
    // anchor 0.5 moves its left edge by 17.
    box.x -= (width - box.w) * anchor().x;
    box.w = width;
    renderer.drawRect(state.transform, box, Fill{background_, std::nullopt, box.h * 0.5f}, state.opacity);
    renderer.drawText(state.transform,
                      {box.x + (box.w - measured.x) * 0.5f, box.y + (box.h - measured.y) * 0.5f}, text_,
                      style_, state.opacity);
}

}  // namespace slots
