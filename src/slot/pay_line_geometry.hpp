#pragma once

#include <functional>
#include <vector>

#include "platform/core/vec2.hpp"
#include "slot/machine.hpp"

namespace slots {

// The points a pay line is drawn through: the centre of its cell on every reel, left to right, with
// a short lead-in before the first reel and after the last so the line reads as crossing the window.
// `cellCenter(reel, cell)` places a window cell (0 = top cell) on screen.
[[nodiscard]] std::vector<Vec2> payLinePoints(const LineDef& line, int reels,
                                              const std::function<Vec2(int reel, int cell)>& cellCenter,
                                              float leadIn = 0);

// Where a line's win text sits: on the middle cell of the line, or halfway between the two middle
// cells when the line crosses an even number of reels. `cellPoints` are the cell centres only.
[[nodiscard]] Vec2 lineWinTextPosition(const std::vector<Vec2>& cellPoints);

}  // namespace slots
