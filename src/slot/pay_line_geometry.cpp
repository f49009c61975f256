/*
 * Turns a line's cell indices into screen points through the caller's placement function, and
 * finds the spot for its win text from the cell centres.
 */
#include "slot/pay_line_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace slots {

std::vector<Vec2> payLinePoints(const LineDef& line, int reels,
                                const std::function<Vec2(int reel, int cell)>& cellCenter, float leadIn) {
    std::vector<Vec2> points;
    // The shorter of the two counts wins, so neither the reels nor the line's cells are overrun.
    const int count = std::min(reels, static_cast<int>(line.cells.size()));
    if (count <= 0) return points;
    points.reserve(static_cast<std::size_t>(count) + 2);
    for (int r = 0; r < count; ++r) points.push_back(cellCenter(r, line.cells[static_cast<std::size_t>(r)]));
    if (leadIn > 0) {
        // Copied by value, since the insert below moves the elements.
        const Vec2 first = points.front();
        const Vec2 last = points.back();
        points.insert(points.begin(), Vec2{first.x - leadIn, first.y});
        points.push_back(Vec2{last.x + leadIn, last.y});
    }
    return points;
}

Vec2 lineWinTextPosition(const std::vector<Vec2>& cellPoints) {
    if (cellPoints.empty()) return {0, 0};
    const std::size_t n = cellPoints.size();
    // Five points give index 2; four give the midpoint of 1 and 2.
    if (n % 2 == 1) return cellPoints[n / 2];
    const Vec2 a = cellPoints[n / 2 - 1];
    const Vec2 b = cellPoints[n / 2];
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

}  // namespace slots
