#include "redeem/cash_out_row_parts.hpp"

#include "shell/composite_format.hpp"

namespace slots {

Text& addRowText(Node& parent, const char* name, Vec2 at, Vec2 size, float fontSize) {
    auto& t = parent.emplaceChild<Text>(name, "", TextStyle{fontSize, Color::rgb(0xFFFFFF), true});
    t.setPosition(at);
    t.setSize(size);
    return t;
}

std::string dollarText(float value) {
    return text::format("${0:#,##0.##}", value);
}

}  // namespace slots
