#pragma once

#include <functional>

#include "platform/core/tween.hpp"

namespace slots {

class Node;

// The turn of a card being flipped over or dealt anew: it grows to 1.2 while it turns about its
// upright axis to its edge (90 degrees, leaning 5 degrees), `atEdge` changes what it shows while no
// face is seen, it turns back, and shrinks to its resting size. Our renderer is flat, so the turn
// about the upright axis is the card's width narrowing with the cosine of the angle.
[[nodiscard]] Tween cardTurn(Node& card, std::function<void()> atEdge);

}  // namespace slots
