/*
 * Compares two lists of draw operations, last frame's and this frame's, and checks which boxes the
 * finder reports for redrawing. Scenes are built from flat fills on a 10-pixel grid, and the
 * reported boxes are turned into sorted cell names, so a case fails on a missing cell as well as
 * on a surplus one. A second test changes one property of a picture operation at a time and
 * expects both the equality check and the finder to notice.
 */
#include "platform/sdl/draw_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace slots {
namespace {

DrawOp fill(int x0, int y0, int x1, int y1, std::uint32_t colour = 0xFF0000) {
    DrawOp op;
    op.kind = DrawOp::Kind::Fill;
    op.colour = colour;
    op.dst = {x0, y0, x1, y1};
    // The clip spans 1920 by 1080, which cuts none of these small scenes, so the bounds can simply
    // equal the destination.
    op.clip = {0, 0, 1920, 1080};
    op.bounds = op.dst;
    return op;
}

// The pixels the found boxes cover, as a set of 10-pixel cells of the test's small scenes.
std::vector<std::string> cells(const std::vector<PixelBox>& boxes) {
    std::vector<std::string> out;
    for (const PixelBox& b : boxes) {
        // Steps start at the box's own corner, so boxes must begin on multiples of ten: one from x
        // 15 to 25 would name cell 1 and miss cell 2. Overlapping boxes name a shared cell once.
        for (int y = b.y0; y < b.y1; y += 10) {
            for (int x = b.x0; x < b.x1; x += 10) {
                const std::string cell = std::to_string(x / 10) + "," + std::to_string(y / 10);
                if (std::find(out.begin(), out.end(), cell) == out.end()) out.push_back(cell);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Each case: the last frame's operations, this frame's, and the 10-pixel cells that must be drawn
// again (no more, no fewer).
TEST(ChangeFinder, MarksTheBoundsOfEveryOperationNotPairedInOrder) {
    const DrawOp a = fill(0, 0, 10, 10), b = fill(10, 0, 20, 10), c = fill(20, 0, 30, 10);
    // These two share x 10 to 20. When they swap places, only cells 0 and 1 are expected, the
    // bounds of `under`; `over` keeps its pairing, so cell 2 stays untouched.
    const DrawOp under = fill(0, 0, 20, 10, 0x00FF00), over = fill(10, 0, 30, 10, 0x0000FF);
    struct Case {
        const char* what;
        std::vector<DrawOp> before, after;
        std::vector<std::string> changed;
    };
    const Case cases[] = {
        {"nothing changed", {a, b, c}, {a, b, c}, {}},
        {"the middle one moved", {a, b, c}, {a, fill(10, 20, 20, 30), c}, {"1,0", "1,2"}},
        {"the middle one changed colour", {a, b, c}, {a, fill(10, 0, 20, 10, 0xFFFFFF), c}, {"1,0"}},
        {"one added in the middle", {a, c}, {a, b, c}, {"1,0"}},
        {"one taken away", {a, b, c}, {a, c}, {"1,0"}},
        {"one added at the end", {a, b}, {a, b, c}, {"2,0"}},
        {"the first and the last changed",
         {a, b, c},
         {fill(0, 20, 10, 30), b, fill(20, 20, 30, 30)},
         {"0,0", "0,2", "2,0", "2,2"}},
        // Overlapping ones that swap places show the other on top where they meet.
        {"two overlapping ones swapped", {under, over}, {over, under}, {"0,0", "1,0"}},
        {"one of two equal ones taken away", {a, b, a}, {a, b}, {"0,0"}},
        {"a frame of other operations", {a, b}, {c}, {"0,0", "1,0", "2,0"}},
    };
    // One finder serves all the cases, so anything it carried over from an earlier pair of lists
    // would show up as wrong cells.
    ChangeFinder finder;
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        std::vector<PixelBox> found;
        finder.find(t.before, t.after, found);
        EXPECT_EQ(cells(found), t.changed);
    }
}

// Operations differing in any one thing that shows are different drawings.
TEST(ChangeFinder, TellsOperationsApartByEverythingTheyDraw) {
    DrawOp base = fill(0, 0, 10, 10);
    base.kind = DrawOp::Kind::Picture;
    base.source = 7;
    base.src = {0, 0, 10, 10};
    const auto with = [&](auto change) {
        DrawOp op = base;
        change(op);
        return op;
    };
    const DrawOp others[] = {
        with([](DrawOp& op) { op.alpha = 200; }),
        with([](DrawOp& op) { op.colour = 0x808080; }),
        with([](DrawOp& op) { op.source = 8; }),
        with([](DrawOp& op) { op.src.x = 1; }),
        with([](DrawOp& op) {
            op.clip = {0, 0, 5, 5};
        }),
        with([](DrawOp& op) { op.kind = DrawOp::Kind::Mask; }),
        with([](DrawOp& op) {
            op.upright = false;
            op.toCanvas = Affine::rotationDegrees(10);
        }),
    };
    EXPECT_TRUE(base.sameDrawing(with([](DrawOp& op) { op.what = nullptr; })));
    for (const DrawOp& other : others) {
        EXPECT_FALSE(base.sameDrawing(other));
        std::vector<PixelBox> found;
        // Bounds are the same in both operations, even where the clip or the transform differs, so
        // a box can only come from the two being told apart.
        ChangeFinder().find(std::vector<DrawOp>{base}, std::vector<DrawOp>{other}, found);
        EXPECT_FALSE(found.empty());
    }
}

}  // namespace
}  // namespace slots
