/*
 * Checks how a stop becomes a window of symbols, how stops are drawn or arranged, and how the
 * reels turn until they land on them. A spin starts with rotateSlots or rotateSlotsEndless, moves
 * only when advance() passes time, and calls its callback after the landing; stops() then tells
 * where the reels stand. Arranged reels carry a simulate flag and a simPos that take the place of
 * the drawn stop. The random sources have fixed seeds, so each run repeats the same draws.
 */
#include <gtest/gtest.h>

#include "slot/reel_motion.hpp"
#include "slot/window.hpp"
#include "slot_fixtures.hpp"

namespace slots {
namespace {

// The small machine with fixed timing: without a random share the in, main and out times add up to
// 1.4 s, so tests can choose moments inside and after a spin.
Machine stripMachine() {
    Json doc = testing::smallMachineJson();
    doc["reelSettings"] = {{"mainRotateTime", 1.0}, {"mainRotateTimeRandomize", 0}, {"inRotTime", 0.2},
                           {"outRotTime", 0.2}, {"slotTilesCount", 30}};
    return testing::machineFrom(doc);
}

// Cell 0 is the top row and the stop sits in the bottom one, so a cell shows entry (stop + 2 -
// cell) modulo the strip length. Stop 3 on five entries gives indices 5, 4 and 3, which wrap to 0,
// 4 and 3: symbols 10, 14, 13.
TEST(WindowGeometry, BottomRowShowsTheStopAndRowsAboveFollowIt) {
    Reel reel;
    reel.symbOrder = {10, 11, 12, 13, 14};
    reel.windowSize = 3;
    struct Case {
        int stop;
        std::array<int, 3> topToBottom;
    };
    for (const Case& c : {Case{0, {12, 11, 10}}, Case{3, {10, 14, 13}}, Case{4, {11, 10, 14}}}) {
        for (int cell = 0; cell < 3; ++cell) EXPECT_EQ(cellSymbol(reel, c.stop, cell), c.topToBottom[cell]) << c.stop;
    }
    // With a strip shorter than the window the index wraps more than once, and the single entry
    // fills the rows.
    reel.symbOrder = {7};
    for (int cell = 0; cell < 3; ++cell) EXPECT_EQ(cellSymbol(reel, 0, cell), 7);
}

TEST(OutcomeDraw, EveryStopOfEveryReelIsDrawnAndNothingBeyond) {
    const Machine m = stripMachine();
    RNG rng(m);
    Random random(7);
    std::vector<std::vector<int>> seen(m.reels.size());
    for (std::size_t r = 0; r < m.reels.size(); ++r) seen[r].assign(m.reels[r].symbOrder.size(), 0);
    for (int i = 0; i < 2000; ++i) {
        rng.draw(random);
        for (std::size_t r = 0; r < m.reels.size(); ++r) {
            const int s = rng.getRandomSymbols()[r];
            // The range is asserted before the stop is used as an index into the counters.
            ASSERT_GE(s, 0);
            ASSERT_LT(s, static_cast<int>(seen[r].size()));
            ++seen[r][static_cast<std::size_t>(s)];
        }
    }
    for (const auto& reel : seen) {
        for (int count : reel) EXPECT_GT(count, 0);
    }
}

TEST(OutcomeDraw, ShorterStripsAreDrawnAtTheirNewLength) {
    Json doc = testing::smallMachineJson();
    doc["symbols"][4]["name"] = "PayPal";
    Machine m = testing::machineFrom(doc);
    // Built before the strips are cut, so the draws below run over strips that changed after the
    // RNG got its machine.
    RNG rng(m);
    removeSymbolFromInAllReel(m, "PayPal");
    Random random(3);
    for (int i = 0; i < 500; ++i) {
        rng.draw(random);
        const Window w = windowAt(m, rng.getRandomSymbols());
        for (int r = 0; r < w.reels; ++r) {
            for (int c = 0; c < w.rows[r]; ++c) ASSERT_NE(w.at(r, c), 4);
        }
    }
}

// The arranged symbol shows in the same row on every arranged reel, whatever the random draws.
TEST(ArrangedOutcomes, WinRowPutsTheSymbolInOneRowOfTheFirstReels) {
    const Machine m = stripMachine();
    Random random(11);
    SlotReels reels(m, random);
    for (int trial = 0; trial < 50; ++trial) {
        // The simulate flags outlast a trial, so they are dropped before the next arrangement.
        reels.clearArrangedWin();
        reels.arrangeAWinRow("K", 2);
        ASSERT_TRUE(reels.reel(0).simulate);
        ASSERT_TRUE(reels.reel(1).simulate);
        ASSERT_FALSE(reels.reel(2).simulate);
        // The third reel is not arranged; its 0 is only a filler, since the check reads the first
        // two reels.
        std::vector<int> stops{reels.reel(0).simPos, reels.reel(1).simPos, 0};
        const Window w = windowAt(m, stops);
        int row = -1;
        for (int c = 0; c < 3; ++c) {
            // K has the id 3. A row counts only when both reels show it there; two K in different
            // rows leave row at -1.
            if (w.at(0, c) == 3 && w.at(1, c) == 3) row = c;
        }
        EXPECT_NE(row, -1);
    }
}

TEST(ArrangedOutcomes, CountIsClampedAndMissingSymbolsLeaveTheDraw) {
    Json doc = testing::smallMachineJson();
    doc["reels"][1]["symbOrder"] = {2, 3, 4};  // no scatter on reel 2
    const Machine m = testing::machineFrom(doc);
    Random random(5);
    SlotReels reels(m, random);
    // Ten reels are asked for and three exist, so the count ends at three.
    reels.arrangeAWinRow("K", 10);
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(reels.reel(r).simulate) << r;
    // Nothing is cleared in between: reel 1 still has its flag from the K row, and the call must
    // take it away because that strip holds no scatter.
    reels.arrangeAWinRow("Scatter", 3);
    EXPECT_TRUE(reels.reel(0).simulate);
    EXPECT_FALSE(reels.reel(1).simulate);
    reels.clearArrangedWin();
    reels.arrangeAWinRow("Nothing", 3);
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(reels.reel(r).simulate);
}

TEST(ArrangedOutcomes, LaterRuleOverwritesTheSameReel) {
    Json doc = testing::smallMachineJson();
    // This strip has one wild, the 0 at index 2.
    doc["reels"][0]["symbOrder"] = {2, 3, 0, 4, 1};
    const Machine m = testing::machineFrom(doc);
    Random random(2);
    SlotReels reels(m, random);
    for (int trial = 0; trial < 40; ++trial) {
        reels.clearArrangedWin();
        reels.arrangeAWinRow("P", 3);
        // Applied after the P row, so it replaces the stop of the reel it picks; that reel stays
        // arranged, only its simPos changes.
        reels.addSymbolToRandomCell("Wild");
        int wildReels = 0;
        for (int r = 0; r < 3; ++r) {
            ASSERT_TRUE(reels.reel(r).simulate);
            // Only reel r of this window is read, so its stop can fill the other places too.
            const Window w = windowAt(m, std::vector<int>(3, reels.reel(r).simPos));
            bool wild = false;
            for (int c = 0; c < 3; ++c) wild = wild || w.at(r, c) == 0;
            wildReels += wild;
        }
        // At least one and not exactly one: a P stop on another reel may have a wild beside it in
        // the window.
        EXPECT_GE(wildReels, 1);
    }
}

TEST(ArrangedOutcomes, ReelsLandOnTheArrangedStopNotTheDrawnOne) {
    const Machine m = stripMachine();
    Random random(9);
    SlotReels reels(m, random);
    reels.reel(1).simulate = true;
    reels.reel(1).simPos = 4;
    bool done = false;
    // Reel 1 was drawn to stop 2 but is arranged for 4, so the landing is 1, 4, 3.
    reels.rotateSlots(std::vector<int>{1, 2, 3}, {}, [&] { done = true; });
    reels.advance(10.0);
    ASSERT_TRUE(done);
    EXPECT_EQ(reels.stops(), (std::vector<int>{1, 4, 3}));
}

TEST(ReelMotion, NormalSpinLandsEveryReelThenCallsBackOnce) {
    const Machine m = stripMachine();
    Random random(1);
    SlotReels reels(m, random);
    int done = 0;
    reels.rotateSlots(std::vector<int>{5, 6, 7}, {}, [&] { ++done; });
    EXPECT_TRUE(reels.spinning());
    // Half a second lies inside the 1.4 s spin; the 100 frames after it bring the total to about
    // 2.17 s, well past the landing. The count must then be exactly 1, so later frames may not
    // call back again.
    reels.advance(0.5);
    EXPECT_EQ(done, 0);
    for (int i = 0; i < 100; ++i) reels.advance(1.0 / 60.0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(reels.spinning());
    EXPECT_EQ(reels.stops(), (std::vector<int>{5, 6, 7}));
    const double step = reels.reel(0).anglePerTile();
    // From stop 0 to stop 5 is 5 tiles, and the extra turn adds the strip's 6, so the reel moves
    // 11 tiles.
    EXPECT_NEAR(reels.reel(0).angle(), step * (5 + 6), 1e-9) << "one extra revolution of 6 stops";
}

// Reel 0 starts 0.5 s late and reel 2 0.25 s late, so reel 1 lands first and reel 0 last.
TEST(ReelMotion, ReelsLandInTheOrderOfTheirStartDelays) {
    Json doc = testing::smallMachineJson();
    doc["reels"][0]["spinStartDelay"] = 0.5;
    doc["reels"][2]["spinStartDelay"] = 0.25;
    const Machine m = testing::machineFrom(doc);
    Random random(1);
    SlotReels reels(m, random);
    std::vector<int> landed;
    reels.onReelLanded = [&](int reel) { landed.push_back(reel); };
    bool done = false;
    reels.rotateSlots(std::vector<int>{1, 1, 1}, {}, [&] {
        done = true;
        EXPECT_EQ(landed.size(), 3u) << "every reel has landed before the spin's callback";
    });
    // Small frames keep the landings apart in time; 600 of them cap the wait at 10 s.
    for (int frame = 0; frame < 600 && !done; ++frame) reels.advance(1.0 / 60.0);
    EXPECT_EQ(landed, (std::vector<int>{1, 2, 0}));
}

TEST(ReelMotion, SameStopCostsAFullRevolution) {
    Json doc = testing::smallMachineJson();
    doc["reels"][0]["symbOrder"] = {2};
    doc["reels"][0]["spinSpeedMultiplier"] = 2;
    const Machine m = testing::machineFrom(doc);
    Random random(1);
    SlotReels reels(m, random);
    reels.rotateSlots(std::vector<int>{0, 0, 0}, {}, [] {});
    reels.advance(20.0);
    // On a strip of one entry a revolution is one tile. Going from 0 to 0 counts as a whole turn
    // instead of none, and the speed multiplier of 2 adds two more: 1 + 2 = 3 tiles.
    EXPECT_NEAR(reels.reel(0).angle(), reels.reel(0).anglePerTile() * 3, 1e-9);
}

TEST(ReelMotion, AStripThatShrankUnderTheReelStillTurnsForwards) {
    Json doc = testing::smallMachineJson();
    doc["symbols"][4]["name"] = "PayPal";
    Machine m = testing::machineFrom(doc);
    Random random(1);
    SlotReels reels(m, random);
    reels.rotateSlots(std::vector<int>{0, 0, 7}, {}, [] {});
    reels.advance(10.0);
    // The angle keeps growing from spin to spin, so the second spin is measured as a difference.
    const double before = reels.reel(2).angle();
    removeSymbolFromInAllReel(m, "PayPal");  // reel 3 drops from 8 to 6 entries, below its stop 7
    reels.rotateSlots(std::vector<int>{0, 0, 0}, {}, [] {});
    reels.advance(10.0);
    EXPECT_EQ(reels.stops()[2], 0);
    const double step = reels.reel(2).anglePerTile();
    // The old stop 7 on 6 entries is place 7 modulo 6 = 1. Forwards from there to 0 is 5 tiles,
    // and the extra turn adds 6.
    EXPECT_NEAR(reels.reel(2).angle() - before, step * (5 + 6), 1e-9) << "from place 1 round to 0, plus one turn";
}

TEST(ReelMotion, EndlessSpinTurnsUntilStoppedThenLandsOnTheDraw) {
    const Machine m = stripMachine();
    Random random(4);
    SlotReels reels(m, random);
    bool done = false;
    // The stops are given at the start, but the reels head for them only after stopSlot(); two
    // minutes of turning neither land them nor call back.
    reels.rotateSlotsEndless(std::vector<int>{2, 3, 4}, {}, [&] { done = true; });
    reels.advance(120.0);
    EXPECT_FALSE(done);
    EXPECT_EQ(reels.reel(0).phase(), ReelMotion::Phase::Endless);
    reels.stopSlot();
    reels.advance(10.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(reels.stops(), (std::vector<int>{2, 3, 4}));
}

TEST(ReelMotion, HeldReelsStayAndAWrongHoldSetIsIgnored) {
    const Machine m = stripMachine();
    Random random(4);
    SlotReels reels(m, random);
    bool heldDone = false;
    reels.rotateSlots(std::vector<int>{2, 3, 4}, {}, [] {});
    reels.advance(10.0);
    const bool holds[3] = {false, true, false};
    reels.rotateSlots(std::vector<int>{1, 1, 1}, holds, [&] { heldDone = true; });
    // A held reel never leaves Idle, and the callback must still come once the other two have
    // landed.
    EXPECT_EQ(reels.reel(1).phase(), ReelMotion::Phase::Idle);
    reels.advance(10.0);
    EXPECT_TRUE(heldDone);
    EXPECT_EQ(reels.stops(), (std::vector<int>{1, 3, 1}));
    // Two flags do not fit three reels, so the whole set is dropped and even the flagged reels
    // turn to 0.
    const bool twoFlags[2] = {true, true};
    reels.rotateSlots(std::vector<int>{0, 0, 0}, twoFlags, [] {});
    reels.advance(10.0);
    EXPECT_EQ(reels.stops(), (std::vector<int>{0, 0, 0}));
}

TEST(ReelMotion, WindUpTurnsBackwardsBeforeTheMainRotation) {
    const Machine m = stripMachine();
    Random random(4);
    SlotReels reels(m, random);
    reels.rotateSlots(std::vector<int>{2, 3, 4}, {}, [] {});
    // Exactly the inRotTime of 0.2 s, when the wind-up is complete and the main rotation has not
    // yet turned the reel forwards.
    reels.advance(0.2);
    EXPECT_NEAR(reels.reel(0).angle(), -7.0, 1e-6);
}

}  // namespace
}  // namespace slots

namespace slots {
namespace {

TEST(WindowQueries, FindASymbolsCellsOnOneReelAndItsShareOfTheStrip) {
    const Machine m = testing::machineFrom(testing::smallMachineJson());
    const Window w = windowAt(m, std::vector<int>{0, 4, 1});  // reel 2 shows 3, 2, 1 top to bottom
    std::vector<Cell> found;
    EXPECT_TRUE(hasSymbolInAnyRayCaster(w, 1, 2, found));
    // A search without a hit returns false and leaves the list as it was, so the cell found before
    // is still the only one.
    EXPECT_FALSE(hasSymbolInAnyRayCaster(w, 1, 4, found));
    EXPECT_EQ(found, (std::vector<Cell>{{1, 1}}));
    // The third strip has 8 entries: symbol 3 stands on it twice, symbol 1 once.
    const auto p = symbolProbabilities(m, 2);
    EXPECT_FLOAT_EQ(p[3], 2.0f / 8.0f);
    EXPECT_FLOAT_EQ(p[1], 1.0f / 8.0f);
}

}  // namespace
}  // namespace slots
