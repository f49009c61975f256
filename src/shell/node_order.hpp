#pragma once

#include "platform/scene/node.hpp"

namespace slots {

// Draws `node` above all of its siblings (and hits it first), as the engine's "set as last sibling".
void orderLast(Node& node);

// Makes `node` cover the whole 1920x1080 design area of a full-screen parent, with its origin at the
// top-left corner, so that its children are placed in screen coordinates.
void fillScreen(Node& node);

}  // namespace slots
