#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/renderer.hpp"

namespace slots {

// One stretch of text in one style. A run never holds a line break: `newLine` marks a run that
// starts a new line.
struct TextRun {
    std::string text;
    TextStyle style;
    bool newLine = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits marked-up text into runs. Tags: <size=N>...</size>, <color=#RRGGBB>...</color> (also #RGB
// and #RRGGBBAA), <b>...</b>, <i>...</i>; they nest. A tag that is not one of these, a malformed
// value, or a closing tag with nothing open is kept as literal text, so a stray "<" in a message
// still shows. Tags left open run to the end of the text.
[[nodiscard]] std::vector<TextRun> parseRichText(std::string_view markup, const TextStyle& base);

// The text without its tags, as a player reads it.
[[nodiscard]] std::string plainText(std::string_view markup);

}  // namespace slots
