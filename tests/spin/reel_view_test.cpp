#include "spin/reel_view.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/random.hpp"
#include "slot/machine_loader.hpp"
#include "slot/reel_motion.hpp"
#include "slot/window.hpp"

namespace slots {
namespace {

Machine smallMachine() {
    MachineLoad load = parseMachine(R"({
        "machineID": "reels",
        "symbols": [{"name": "Wild"}, {"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}],
        "useWild": true, "wild_id": 0,
        "reels": [{"symbOrder": [1, 2, 3, 4, 0, 1, 2]}, {"symbOrder": [3]}],
        "lines": [{"number": 1, "cells": [2, 2]}],
        "payTable": [{"line": [1, 1], "pay": 5}],
        "reelSettings": {"slotTilesCount": 30, "mainRotateTime": 2.0, "inRotTime": 0.25, "outRotTime": 0.3}
    })",
                                    "reels.json");
    EXPECT_TRUE(load) << load.error;
    return std::move(*load.machine);
}

TEST(ReelStripPosition, ReadsTheStopAndTheFractionFromTheAngle) {
    const double step = 12.0;  // 30 tiles
    const struct {
        double angle;
        int length;
        double expected;
    } cases[] = {
        {0.0, 7, 0.0},           {3 * step, 7, 3.0},
        {3.5 * step, 7, 3.5},    {(7 * 4 + 2) * step, 7, 2.0},  // whole revolutions fall away
        {-0.25 * step, 7, 6.75},                      // a wind-up from stop 0 shows the strip's end coming up
        {-7 * step, 7, 0.0},     {5 * step, 1, 0.0},  // a strip of one entry is always on it
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(reelStripPosition(c.angle, step, c.length), c.expected, 1e-9)
            << c.angle << " on " << c.length;
    }
}

TEST(ReelStripPosition, AtRestEveryCellShowsTheWindowOfTheStop) {
    const Machine machine = smallMachine();
    const Reel& reel = machine.reels[0];
    const int n = static_cast<int>(reel.symbOrder.size());
    for (int stop = 0; stop < n; ++stop) {
        const auto tiles = placeTiles(stop, n, reel.windowSize);
        for (int cell = 0; cell < reel.windowSize; ++cell) {
            const int rowsUp = reel.windowSize - 1 - cell;
            const auto it = std::find_if(tiles.begin(), tiles.end(), [&](const PlacedTile& t) {
                return std::abs(t.rowsUp - rowsUp) < 1e-9;
            });
            ASSERT_NE(it, tiles.end()) << "stop " << stop << " cell " << cell;
            EXPECT_EQ(reel.symbOrder[static_cast<std::size_t>(it->stripIndex)], cellSymbol(reel, stop, cell))
                << "stop " << stop << " cell " << cell;
        }
    }
}

TEST(ReelStripPosition, HalfwayTheTilesHaveMovedDownByHalfARowWithNoGapAtTheEdges) {
    const auto tiles = placeTiles(6.5, 7, 3);
    ASSERT_EQ(tiles.size(), 5u);
    // From below the window to above it: entries 5, 6, 0, 1, 2 (wrapping), half a row lower each.
    const int indices[] = {5, 6, 0, 1, 2};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].stripIndex, indices[i]);
        EXPECT_NEAR(tiles[i].rowsUp, static_cast<double>(i) - 1.5, 1e-9);
    }
}

// The drawn reel follows the motion through every phase and lands exactly on each target, however
// many spins the angle has piled up.
TEST(ReelViewMotion, LandsOnEveryTargetAfterTurningForwards) {
    const Machine machine = smallMachine();
    Random random(11);
    ReelMotion motion(machine.reels[0], machine.reelSettings.slotTilesCount);
    ReelView view(machine, 0, motion, {200, 180});
    ReelTurn turn;
    turn.mainTime = 2.0f;
    for (const int target : {4, 4, 0, 6, 2}) {
        bool landed = false;
        motion.nextRotateCylinderEase(
            turn, target, [&] { landed = true; }, random);
        bool sawWindUp = false;
        double last = view.stripPosition();
        double travelled = 0;
        for (int frame = 0; frame < 600 && !landed; ++frame) {
            motion.advance(1.0 / 60.0);
            if (!landed) {
                EXPECT_EQ(view.shownState(), "turning");
            }
            const double now = view.stripPosition();
            double delta = now - last;
            if (delta > 3.5) delta -= 7;   // wrapped backwards past 0
            if (delta < -3.5) delta += 7;  // wrapped forwards past the end
            if (motion.phase() == ReelMotion::Phase::WindUp && delta < 0) sawWindUp = true;
            travelled += delta;
            last = now;
        }
        ASSERT_TRUE(landed) << "target " << target;
        EXPECT_TRUE(sawWindUp) << "the reel winds up backwards before it turns";
        EXPECT_NEAR(view.stripPosition(), target, 1e-6);
        EXPECT_GT(travelled, 7.0) << "at least one extra revolution, also for the same stop";
        // The state dump of a scripted run tells the window the engine reads, top cell first.
        std::string window;
        for (int cell = 0; cell < machine.reels[0].windowSize; ++cell)
            window += (cell > 0 ? " | " : "") + machine.symbolName(cellSymbol(machine.reels[0], target, cell));
        EXPECT_EQ(view.shownState(), window);
    }
}

TEST(ReelViewEffects, ScalePulsesThreeTimesAndBlinkFadesOut) {
    const Machine machine = smallMachine();
    ReelMotion motion(machine.reels[0], 30);
    ReelView view(machine, 0, motion, {200, 180});
    view.showWinEffect(0, "spritescale");
    view.showWinEffect(2, "spriteblink");
    view.setCellHidden(1, true);
    // Scale: 0.15 s up and 0.15 s down, three times; blink: 0.25 s out and 0.25 s in (ease-in sine).
    const struct {
        double at;
        float scale;
        float alpha;
    } frames[] = {
        {0.15, 1.1f, 0.588f},  // fully grown; the blink is on its way out
        {0.25, 1.013f, 0.0f},  // shrinking; the blink is at its faintest
        {0.45, 1.1f, 0.951f},  // second pulse; the blink nearly back
        {0.95, 1.0f, 0.951f},  // three pulses done and the tile at its own scale
        {1.6, 1.0f, 1.0f},     // three blinks done
    };
    double t = 0;
    for (const auto& f : frames) {
        view.update(static_cast<float>(f.at - t));
        t = f.at;
        EXPECT_NEAR(view.cellScale(0), f.scale, 0.005) << "at " << f.at;
        EXPECT_NEAR(view.cellAlpha(2), f.alpha, 0.005) << "at " << f.at;
    }
    EXPECT_EQ(view.cellAlpha(1), 0.0f) << "a tile under a wild overlay stays hidden";
    view.cancelWinEffects();
    EXPECT_EQ(view.effectAt(0), ReelView::Effect::None);
}

}  // namespace
}  // namespace slots
