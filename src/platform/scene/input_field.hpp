#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

// A one-line text entry (an e-mail address, a postal address line). A tap focuses it (the stage
// does that for every node that accepts focus) and the
// keyboard types into it; Backspace removes the last character (a whole UTF-8 character), Enter
// submits. A placeholder shows while it is empty.
class InputField : public Node {
  public:
    explicit InputField(std::string name = {});

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text);
    void setPlaceholder(std::string text) { placeholder_ = std::move(text); }
    // In characters; 0 means no limit.
    void setMaxLength(std::size_t n) { maxLength_ = n; }
    void setOnChanged(std::function<void(const std::string&)> fn) { onChanged_ = std::move(fn); }
    void setOnSubmit(std::function<void(const std::string&)> fn) { onSubmit_ = std::move(fn); }
    [[nodiscard]] bool focused() const { return focused_; }

    void draw(Renderer& renderer, const DrawState& state) const override;
    [[nodiscard]] bool acceptsFocus() const override { return true; }
    void onFocus(bool focused) override;
    void onTextInput(std::string_view text) override;
    void onKey(Key key) override;

  private:
    std::string text_;
    std::string placeholder_;
    std::size_t maxLength_ = 0;
    bool focused_ = false;
    std::function<void(const std::string&)> onChanged_;
    std::function<void(const std::string&)> onSubmit_;
};

}  // namespace slots
