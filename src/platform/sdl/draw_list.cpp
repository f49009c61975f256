/*
 * Compares two frames' lists of drawing operations and collects the boxes of canvas pixels that
 * differ. find() strips the common beginning and end, then looks up what remains by hash(), with
 * sameDrawing() having the last word on each candidate. A hash collision therefore costs a
 * comparison and cannot make a wrong pair. The finder keeps its table and marks between calls only
 * to reuse their memory.
 */
#include "platform/sdl/draw_list.hpp"

#include <cmath>
#include <cstring>

namespace slots {

namespace {

// Exact comparison: the smallest drift in one float makes two transforms differ.
bool sameAffine(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

std::uint64_t mixIn(std::uint64_t h, std::uint64_t v) {
    // The running value is shifted and multiplied at each step, so the same values folded in
    // another order give another hash.
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

std::uint64_t bitsOf(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::uint64_t boxBits(const PixelBox& b) {
    // Keeps the low 16 bits of each edge. Going through uint16_t first stops a negative edge from
    // spreading its sign bits over the other fields.
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.x0)) << 48) ^
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.y0)) << 32) ^
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.x1)) << 16) ^
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.y1));
}

}  // namespace

PixelBox pixelsAround(const Rect& r) {
    // Floor, not a plain cast, matters below zero: -0.5 goes to -1, where a cast would give 0.
    // With x = 1.2 and w = 2.5 the columns are 1 up to 4.
    return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
            static_cast<int>(std::ceil(r.x + r.w)), static_cast<int>(std::ceil(r.y + r.h))};
}

bool DrawOp::sameDrawing(const DrawOp& o) const {
    if (kind != o.kind || upright != o.upright || alpha != o.alpha || colour != o.colour ||
        source != o.source || !(clip == o.clip) || !(src == o.src)) {
        return false;
    }
    // Only the placement in use counts, so a difference in the idle one is ignored; hash() has to
    // make the same choice.
    return upright ? dst == o.dst : sameAffine(toCanvas, o.toCanvas);
}

std::uint64_t DrawOp::hash() const {
    // The fields do not overlap: kind in the low byte, upright at bit 8, alpha from bit 16, colour
    // from bit 24. An upright black mask of alpha 255 gives 0xFF0102.
    std::uint64_t h =
        mixIn(static_cast<std::uint64_t>(kind) | (upright ? 0x100u : 0u) |
                  (static_cast<std::uint64_t>(alpha) << 16) | (static_cast<std::uint64_t>(colour) << 24),
              source);
    h = mixIn(h, boxBits(clip));
    h = mixIn(h, (bitsOf(src.x) << 32) ^ bitsOf(src.y));
    h = mixIn(h, (bitsOf(src.w) << 32) ^ bitsOf(src.h));
    if (upright) return mixIn(h, boxBits(dst));
    h = mixIn(h, (bitsOf(toCanvas.a) << 32) ^ bitsOf(toCanvas.b));
    h = mixIn(h, (bitsOf(toCanvas.c) << 32) ^ bitsOf(toCanvas.d));
    return mixIn(h, (bitsOf(toCanvas.tx) << 32) ^ bitsOf(toCanvas.ty));
}

void ChangeFinder::find(std::span<const DrawOp> before, std::span<const DrawOp> after,
                        std::vector<PixelBox>& changed) {
    const int n = static_cast<int>(before.size()), m = static_cast<int>(after.size());
    int head = 0;
    while (head < n && head < m &&
           before[static_cast<std::size_t>(head)].sameDrawing(after[static_cast<std::size_t>(head)])) {
        ++head;
    }
    int tail = 0;
    // Stopping at head keeps an operation from being counted at both ends: for A A against A, head
    // is 1 and tail stays 0.
    while (tail < n - head && tail < m - head &&
           before[static_cast<std::size_t>(n - 1 - tail)].sameDrawing(
               after[static_cast<std::size_t>(m - 1 - tail)])) {
        ++tail;
    }
    const int oldEnd = n - tail, newEnd = m - tail;
    // Nothing old is left over, so the remaining new operations are pure additions and need no
    // table.
    if (head == oldEnd) {
        for (int i = head; i < newEnd; ++i) changed.push_back(after[static_cast<std::size_t>(i)].bounds);
        return;
    }
    if (head == newEnd) {
        for (int i = head; i < oldEnd; ++i) changed.push_back(before[static_cast<std::size_t>(i)].bounds);
        return;
    }
    // Positions from the previous call would point into other lists, so they go, while the keys
    // and the vectors' memory stay.
    for (auto& [hash, at] : byHash_) at.clear();
    for (int i = head; i < oldEnd; ++i) byHash_[before[static_cast<std::size_t>(i)].hash()].push_back(i);
    paired_.assign(static_cast<std::size_t>(oldEnd - head), 0);
    // One before the middle part, so that its first old operation can still be paired.
    int last = head - 1;
    for (int j = head; j < newEnd; ++j) {
        const DrawOp& op = after[static_cast<std::size_t>(j)];
        bool found = false;
        if (const auto it = byHash_.find(op.hash()); it != byHash_.end()) {
            const std::vector<int>& at = it->second;
            // Positions were added in rising order, which the binary search needs. Searching past
            // the last pair keeps the order: for B C turned into C B, C pairs first, and B then
            // counts as changed in both lists.
            for (auto k = std::upper_bound(at.begin(), at.end(), last); k != at.end(); ++k) {
                if (before[static_cast<std::size_t>(*k)].sameDrawing(op)) {
                    last = *k;
                    paired_[static_cast<std::size_t>(*k - head)] = 1;
                    found = true;
                    break;
                }
            }
        }
        if (!found) changed.push_back(op.bounds);
    }
    for (int i = head; i < oldEnd; ++i) {
        if (paired_[static_cast<std::size_t>(i - head)] == 0)
            changed.push_back(before[static_cast<std::size_t>(i)].bounds);
    }
    // Emptied entries stay for the next frame's lists, which mostly hold the same operations.
    if (byHash_.size() > 4 * static_cast<std::size_t>(oldEnd - head) + 1024) byHash_.clear();
}

}  // namespace slots
