/*
 * Turns drags into holes in a cover made of grid cells and vertical pieces. ScratchSurface
 * receives the drag and passes each segment to its masks in order; a scratchable mask samples the
 * segment, clears the cells near it and adds the new ones to strokeFresh_. That count decides at
 * the end of the drag whether the stroke counts, while the cleared share can report the cover as
 * open in the middle of it. A cell is drawn only if it is not cleared and its piece is still
 * visible.
 */
#include "minigames/scratch_mask.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace slots {

// Sizes round up, so a width of 310 gives 16 columns and the last one overhangs. The minimum of
// one cell and one piece keeps later divisions away from zero. cols_ and rows_ must stay declared
// before cleared_, which is sized from them.
ScratchMask::ScratchMask(std::string name, Vec2 size, int pieces)
    : Node(std::move(name)),
      cols_(std::max(1, static_cast<int>(std::ceil(size.x / kCellSize)))),
      rows_(std::max(1, static_cast<int>(std::ceil(size.y / kCellSize)))),
      cleared_(static_cast<std::size_t>(cols_ * rows_), false),
      pieceVisible_(static_cast<std::size_t>(std::max(1, pieces)), true),
      cover_{Color::rgb(0xB8BEC4)} {
    setSize(size);
}

void ScratchMask::reset() {
    std::fill(cleared_.begin(), cleared_.end(), false);
    std::fill(pieceVisible_.begin(), pieceVisible_.end(), true);
    strokeFresh_ = 0;
}

void ScratchMask::setPieceVisible(int piece, bool visible) {
    if (piece >= 0 && piece < pieceCount()) pieceVisible_[static_cast<std::size_t>(piece)] = visible;
}

// Counts scratched cells only; taking a piece away does not raise the share.
float ScratchMask::revealed() const {
    const auto n = std::count(cleared_.begin(), cleared_.end(), true);
    return static_cast<float>(n) / static_cast<float>(cleared_.size());
}

// A cover of 300 by 200 has 15 * 10 = 150 cells, and 5 percent is 7.5, so a stroke needs 8 new
// ones.
int ScratchMask::strokeCells() const {
    return std::max(1, static_cast<int>(std::ceil(kStrokeShare * static_cast<float>(cleared_.size()))));
}

// Works in cell units, where the brush radius is 34 / 20 = 1.7. With fx at 5, columns 3 to 6 are
// tried, and a cell is cleared if its centre lies inside the circle. A point far off the cover
// gives an empty range and returns 0.
int ScratchMask::clearAround(Vec2 local) {
    const Rect bounds = localBounds();
    const float fx = (local.x - bounds.x) / kCellSize;
    const float fy = (local.y - bounds.y) / kCellSize;
    const float r = kBrushRadius / kCellSize;
    int fresh = 0;
    const int c0 = std::max(0, static_cast<int>(std::floor(fx - r)));
    const int c1 = std::min(cols_ - 1, static_cast<int>(std::floor(fx + r)));
    const int r0 = std::max(0, static_cast<int>(std::floor(fy - r)));
    const int r1 = std::min(rows_ - 1, static_cast<int>(std::floor(fy + r)));
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            const float dx = static_cast<float>(col) + 0.5f - fx;
            const float dy = static_cast<float>(row) + 0.5f - fy;
            if (dx * dx + dy * dy > r * r) continue;
            // For a vector of bool, auto yields a proxy, so the assignment below writes into the
            // grid; a plain bool would change only a copy.
            auto cell = cleared_[static_cast<std::size_t>(row * cols_ + col)];
            if (!cell && pieceVisible_[static_cast<std::size_t>(pieceOf(col))]) {
                cell = true;
                ++fresh;
            }
        }
    }
    return fresh;
}

int ScratchMask::scratchSegment(Vec2 worldFrom, Vec2 worldTo) {
    const Vec2 a = toLocal(worldFrom);
    const Vec2 b = toLocal(worldTo);
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    // Samples lie at most half a cell apart, so a fast drag leaves no gaps: a length of 95 gives
    // 10 steps. A segment of zero length still gets one step, which avoids dividing by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(len / (kCellSize * 0.5f))));
    int fresh = 0;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        fresh += clearAround({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    return fresh;
}

void ScratchMask::beginStroke() {
    strokeFresh_ = 0;
}

void ScratchMask::strokeSegment(Vec2 worldFrom, Vec2 worldTo) {
    if (!scratchable_) return;
    strokeFresh_ += scratchSegment(worldFrom, worldTo);
    // Reported on every segment until the card takes the half off the scratchable ones.
    if (revealed() < kOpenShare) return;
    // Cleared before the callback, so the cells that opened the cover are not counted again by
    // endStroke().
    strokeFresh_ = 0;
    if (onUncovered_) onUncovered_();
}

void ScratchMask::endStroke() {
    const bool counted = scratchable_ && strokeFresh_ >= strokeCells();
    strokeFresh_ = 0;
    if (counted && onStroke_) onStroke_();
}

// The masks are held as plain pointers and must outlive the surface. Their order is the order in
// which they receive a segment.
ScratchSurface::ScratchSurface(std::string name, Vec2 size, std::vector<ScratchMask*> masks)
    : Node(std::move(name)), masks_(std::move(masks)) {
    setSize(size);
    setInteractive(true);
}

void ScratchSurface::onDragBegin(const PointerEvent& event) {
    last_ = event.start;
    for (ScratchMask* mask : masks_) mask->beginStroke();
}

void ScratchSurface::onDrag(const PointerEvent& event) {
    // A cover that opens on this segment may make the next one scratchable: each gets the segment
    // in turn, upper half first.
    for (ScratchMask* mask : masks_) mask->strokeSegment(last_, event.position);
    // Moved on only after each mask has had the same segment.
    last_ = event.position;
}

void ScratchSurface::onDragEnd(const PointerEvent& event) {
    // Each mask gets the last segment before any stroke ends, since a callback from endStroke()
    // may change which covers are scratchable.
    for (ScratchMask* mask : masks_) mask->strokeSegment(last_, event.position);
    for (ScratchMask* mask : masks_) mask->endStroke();
}

void ScratchMask::draw(Renderer& renderer, const DrawState& state) const {
    const Rect bounds = localBounds();
    // Runs of covered cells in a row are drawn as one rectangle. The foil shades from a bright
    // silver at the top to a darker one at the foot, so it reads as metal rather than a flat box.
    const auto mix = [](std::uint8_t a, std::uint8_t b, float t) {
        return static_cast<std::uint8_t>(
            std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
    };
    for (int row = 0; row < rows_; ++row) {
        // The shade runs from 0 in the top row to 1 in the bottom one: in row 5 of 11 it is 0.5,
        // so red is halfway between 228 and 140, at 184. A single row takes the bright end.
        const float t = rows_ > 1 ? static_cast<float>(row) / static_cast<float>(rows_ - 1) : 0.0f;
        Fill fill = cover_;
        fill.color = {mix(0xE4, 0x8C, t), mix(0xE8, 0x94, t), mix(0xEE, 0x9E, t), cover_.color.a};
        int col = 0;
        while (col < cols_) {
            const bool covered = !cleared_[static_cast<std::size_t>(row * cols_ + col)] &&
                                 pieceVisible_[static_cast<std::size_t>(pieceOf(col))];
            if (!covered) {
                ++col;
                continue;
            }
            int end = col + 1;
            while (end < cols_ && !cleared_[static_cast<std::size_t>(row * cols_ + end)] &&
                   pieceVisible_[static_cast<std::size_t>(pieceOf(end))]) {
                ++end;
            }
            const float x = bounds.x + static_cast<float>(col) * kCellSize;
            const float y = bounds.y + static_cast<float>(row) * kCellSize;
            // Trims the overhanging last column and row to the bounds: 16 columns make 320, cut to
            // 310.
            const float w = std::min(static_cast<float>(end - col) * kCellSize, bounds.x + bounds.w - x);
            const float h = std::min(kCellSize, bounds.y + bounds.h - y);
            renderer.drawRect(state.transform, Rect{x, y, w, h}, fill, state.opacity);
            col = end;
        }
    }
}

}  // namespace slots
