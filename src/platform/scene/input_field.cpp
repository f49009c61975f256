/*
 * Edits one line of UTF-8 text held as bytes, taking care to add and remove whole characters.
 * Typed text arrives in onTextInput(), which filters it, cuts it to the limit and appends it;
 * onKey() handles deleting and submitting. Both change the text only at its end, where draw()
 * shows the caret.
 */
#include "platform/scene/input_field.hpp"

#include <algorithm>

namespace slots {

namespace {

// Counts the bytes that start a character, skipping continuation bytes (10xxxxxx), so a two-byte
// "é" counts once.
std::size_t codepoints(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

InputField::InputField(std::string name) : Node(std::move(name)) {
    setInteractive(true);
}

// Applies no length limit and does not call onChanged_; those belong to typed input.
void InputField::setText(std::string text) {
    text_ = std::move(text);
}

void InputField::draw(Renderer& renderer, const DrawState& state) const {
    const Rect box = localBounds();
    renderer.drawRect(state.transform, box,
                      Fill{Color::rgb(0xFFFFFF), std::nullopt, 12, focused_ ? 4.0f : 2.0f,
                           focused_ ? Color::rgb(0x3C8CFF) : Color::rgb(0x9A9AAA)},
                      state.opacity);
    const bool empty = text_.empty();
    TextStyle style{box.h * 0.5f, empty ? Color::rgb(0x9A9AAA) : Color::rgb(0x20202A), false, empty};
    std::string shown = empty ? placeholder_ : text_;
    if (focused_) shown = text_ + "|";
    if (shown.empty()) return;
    const Vec2 size = renderer.measureText(shown, style);
    // With a box 200 wide and 40 high the pad is 12, so a text 300 wide starts at -112 from the
    // left edge and ends at 188.
    const float pad = box.h * 0.3f;
    // A text longer than the field scrolls so its end (where the caret is) stays in view.
    const float x = size.x > box.w - 2 * pad ? box.x + box.w - pad - size.x : box.x + pad;
    renderer.pushClip(transformedBounds(state.transform, box));
    renderer.drawText(state.transform, {x, box.y + (box.h - size.y) * 0.5f}, shown, style, state.opacity);
    renderer.popClip();
}

void InputField::onFocus(bool focused) {
    focused_ = focused;
}

void InputField::onTextInput(std::string_view text) {
    std::string accepted;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) continue;  // control characters never enter a field
        accepted += c;
    }
    if (maxLength_ > 0) {
        // Stays at 0 when setText() has already gone past the limit, as the unsigned subtraction
        // would wrap.
        std::size_t room = maxLength_ > codepoints(text_) ? maxLength_ - codepoints(text_) : 0;
        std::size_t cut = 0;
        while (cut < accepted.size()) {
            const bool lead = (static_cast<unsigned char>(accepted[cut]) & 0xC0) != 0x80;
            // Only a lead byte uses up room, so the cut falls between characters and never inside
            // one.
            if (lead) {
                if (room == 0) break;
                --room;
            }
            ++cut;
        }
        accepted.resize(cut);
    }
    if (accepted.empty()) return;
    text_ += accepted;
    // Calls a copy, since the callback may replace the stored function or destroy this field.
    if (auto fn = onChanged_) fn(text_);
}

void InputField::onKey(Key key) {
    if (key == Key::Backspace && !text_.empty()) {
        // Steps back over continuation bytes to the lead byte, so the erase takes the whole
        // character.
        std::size_t n = text_.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(text_[n]) & 0xC0) == 0x80) --n;
        text_.erase(n);
        if (auto fn = onChanged_) fn(text_);
    } else if (key == Key::Enter) {
        if (auto fn = onSubmit_) fn(text_);
    }
}

}  // namespace slots
