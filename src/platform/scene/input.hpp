#pragma once

#include "platform/core/vec2.hpp"

namespace slots {

// One pointer (mouse or finger) in design coordinates. `delta` is the move since the last event of
// the gesture, `velocity` (design units per second) is set on drag ends for inertia.
struct PointerEvent {
    Vec2 position;
    Vec2 start;
    Vec2 delta;
    Vec2 velocity;
};

// The keys the game reacts to. Escape is the phone's back key.
enum class Key { Escape, Enter, Backspace, Delete, Tab, Left, Right, Home, End, Space, Other };

}  // namespace slots
