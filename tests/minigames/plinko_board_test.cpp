/*
 * Drops single balls on a bare board, without popup or stage, and checks that each one reaches a
 * cell by way of the pegs and that equal starts give equal results. dropAt() builds a new board
 * for every ball, so nothing carries over from one drop to the next.
 */
#include "minigames/plinko_board.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace slots {
namespace {

struct Drop {
    int cell = -1;
    int pegHits = 0;
    double seconds = 0;
};

Drop dropAt(float x) {
    PlinkoBoard board;
    Drop drop;
    const BodyId ball = board.spawnBall({x, 0});
    board.onPegHit = [&](BodyId b) {
        EXPECT_EQ(b, ball);
        ++drop.pegHits;
    };
    board.onCellEnter = [&](BodyId b, int cell) {
        EXPECT_EQ(b, ball);
        // The first cell entered is the result; later calls do not change it.
        if (drop.cell < 0) drop.cell = cell;
    };
    board.release(ball);
    // At most 1200 steps of 1/60 s, which is 20 s. A ball still on its way by then leaves cell at
    // -1.
    for (int frame = 0; frame < 60 * 20 && drop.cell < 0; ++frame) {
        board.advance(1.0 / 60.0);
        drop.seconds += 1.0 / 60.0;
    }
    return drop;
}

TEST(PlinkoBoard, EveryDropFallsThroughPegsIntoACell) {
    std::set<int> cells;
    for (float x = -540; x <= 540; x += 45) {
        const Drop drop = dropAt(x);
        SCOPED_TRACE(x);
        ASSERT_GE(drop.cell, 0) << "the ball reached no cell within 20 s";
        EXPECT_LT(drop.cell, PlinkoBoard::kCells);
        EXPECT_GE(drop.pegHits, 1);
        cells.insert(drop.cell);
    }
    EXPECT_GE(cells.size(), 5u) << "drops along the holder's path reach cells across the board";
}

TEST(PlinkoBoard, TheSameDropLandsInTheSameCell) {
    for (float x : {0.0f, 137.5f, -402.0f}) {
        const Drop first = dropAt(x);
        const Drop second = dropAt(x);
        EXPECT_EQ(first.cell, second.cell) << x;
        EXPECT_EQ(first.pegHits, second.pegHits) << x;
    }
}

}  // namespace
}  // namespace slots
