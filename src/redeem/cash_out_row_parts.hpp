#pragma once

#include <string>

#include "platform/scene/node.hpp"
#include "platform/scene/text.hpp"

namespace slots {

// Pieces the cash-out rows are built from, so every row reads the same.
Text& addRowText(Node& parent, const char* name, Vec2 at, Vec2 size, float fontSize);

// A cash amount as the rows show it: "$1,234.5".
std::string dollarText(float value);

}  // namespace slots
