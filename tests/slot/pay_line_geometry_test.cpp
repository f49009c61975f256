/*
 * Checks the points a pay line is drawn through and the place of its win text, using a made-up
 * grid in place of real reels.
 */
#include "slot/pay_line_geometry.hpp"

#include <gtest/gtest.h>

namespace slots {
namespace {

// Each reel and row gives a different point, so a mix-up shows: reel 1, cell 2 lies at (300, 250).
Vec2 cellCentre(int reel, int cell) {
    return {100.0f + 200.0f * static_cast<float>(reel), 50.0f + 100.0f * static_cast<float>(cell)};
}

TEST(PayLineGeometry, PassesThroughItsCellOnEveryReel) {
    const LineDef v{7, {0, 1, 2, 1, 0}};
    const auto points = payLinePoints(v, 5, cellCentre);
    ASSERT_EQ(points.size(), 5u);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(points[static_cast<std::size_t>(r)], cellCentre(r, v.cells[static_cast<std::size_t>(r)]));
}

TEST(PayLineGeometry, LeadInRunsLevelOutOfBothEnds) {
    const LineDef line{1, {2, 0, 1}};
    const auto points = payLinePoints(line, 3, cellCentre, 40);
    // Three cells plus one lead-in point at each end. The first cell is at (100, 250), so the line
    // starts at (60, 250).
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front(), (Vec2{cellCentre(0, 2).x - 40, cellCentre(0, 2).y}));
    EXPECT_EQ(points.back(), (Vec2{cellCentre(2, 1).x + 40, cellCentre(2, 1).y}));
}

// The shorter of reel count and line length decides how many points there are.
TEST(PayLineGeometry, NeverReadsPastTheReelsOrTheLine) {
    const LineDef longLine{1, {0, 0, 0, 0, 0}};
    EXPECT_EQ(payLinePoints(longLine, 3, cellCentre).size(), 3u);
    const LineDef shortLine{2, {1, 1}};
    EXPECT_EQ(payLinePoints(shortLine, 5, cellCentre).size(), 2u);
    EXPECT_TRUE(payLinePoints(LineDef{3, {}}, 5, cellCentre).empty());
}

TEST(PayLineGeometry, WinTextSitsOnTheMiddleCellOrBetweenTheTwoMiddleOnes) {
    // With four points the two middle ones are averaged: (10, 20) and (30, 40) give (20, 30).
    EXPECT_EQ(lineWinTextPosition({{0, 0}, {10, 20}, {20, 0}}), (Vec2{10, 20}));
    EXPECT_EQ(lineWinTextPosition({{0, 0}, {10, 20}, {30, 40}, {40, 0}}), (Vec2{20, 30}));
    EXPECT_EQ(lineWinTextPosition({{5, 5}}), (Vec2{5, 5}));
    EXPECT_EQ(lineWinTextPosition({}), (Vec2{0, 0}));
}

}  // namespace
}  // namespace slots
