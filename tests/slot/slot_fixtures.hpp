/*
 * Helpers that give the slot tests their machines, their windows and one exhaustive check. A
 * machine comes from JSON that a test has edited or from a shipped asset, and both go through the
 * real loader, so its rules apply to test data too. The check scores each stop combination of the
 * small machine with the game's search and with the fast evaluator, and compares the two.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "slot/fast_evaluator.hpp"
#include "slot/machine_loader.hpp"
#include "slot/win_evaluator.hpp"
#include "slot/window.hpp"

namespace slots::testing {

// A small 3-reel machine: 0 Wild, 1 Scatter, 2 P, 3 K, 4 Q (Q refuses the wild). Tests edit the JSON
// to show the rule they are about.
inline Json smallMachineJson() {
    return Json::parse(R"({
        "machineID": "test",
        "symbols": [{"name": "Wild"}, {"name": "Scatter"}, {"name": "P"}, {"name": "K"},
                    {"name": "Q", "useWildSubstitute": false}],
        "useWild": true, "wild_id": 0, "useScatter": true, "scatter_id": 1,
        "reels": [{"symbOrder": [2, 3, 4, 1, 2, 3]},
                  {"symbOrder": [0, 2, 3, 4, 1, 2, 3]},
                  {"symbOrder": [2, 0, 3, 4, 1, 3, 2, 4]}],
        "lines": [{"number": 1, "cells": [2, 2, 2]}, {"number": 2, "cells": [1, 1, 1]},
                  {"number": 3, "cells": [3, 3, 3]}, {"number": 4, "cells": [1, 2, 3]}],
        "payTable": [{"line": [2, 2, 2], "pay": 5}, {"line": [3, 3, 3], "pay": 3},
                     {"line": [4, 4, 4], "pay": 4, "freeSpins": 2}, {"line": [2, 2], "pay": 1},
                     {"line": [0, 0, 0], "pay": 20}],
        "scatterPayTable": [{"scattersCount": 2, "pay": 2}, {"scattersCount": 3, "pay": 10, "freeSpins": 3}]
    })");
}

// A load error is reported without ending the test, because an ASSERT cannot return from a
// function with a result; the caller goes on with an empty Machine.
inline Machine machineFrom(const Json& doc) {
    MachineLoad load = parseMachine(doc.dump(), "test.json");
    if (!load) ADD_FAILURE() << load.error;
    return load ? std::move(*load.machine) : Machine{};
}

inline Machine shippedMachine(const std::string& name) {
    MachineLoad load = loadMachine(std::string(SLOTS_ASSETS_DIR) + "/machines/" + name + ".json");
    if (!load) ADD_FAILURE() << load.error;
    return load ? std::move(*load.machine) : Machine{};
}

// A window of symbol ids, one list of rows per reel.
inline Window windowFrom(std::vector<std::vector<int>> reels) {
    Window w;
    w.reels = static_cast<int>(reels.size());
    for (int r = 0; r < w.reels; ++r) {
        w.rows[r] = static_cast<int>(reels[r].size());
        for (int c = 0; c < w.rows[r]; ++c) w.id[r][c] = reels[r][c];
    }
    return w;
}

// Every stop combination of the small three-reel machine scores the same in the fast evaluator as in
// the game's search.
inline void expectFastAgreesOnEveryStop(const Machine& m, const FastEvaluator& fast) {
    WinController wins(m);
    std::vector<int> stops(3);
    // The bounds are the strip lengths of smallMachineJson(), so a test may swap symbols on a
    // strip but must keep its length. One WinController serves all the combinations, so a search
    // must leave nothing behind for the next.
    for (stops[0] = 0; stops[0] < 6; ++stops[0]) {
        for (stops[1] = 0; stops[1] < 7; ++stops[1]) {
            for (stops[2] = 0; stops[2] < 8; ++stops[2]) {
                wins.searchWinSymbols(windowAt(m, stops));
                const SpinResult res = fast.evaluate(stops);
                bool line = false;
                bool scatter = false;
                ASSERT_EQ(res.anyWin(), wins.hasAnyWin(line, scatter));
                ASSERT_EQ(res.scatterWin, scatter);
                ASSERT_EQ(res.coins(), wins.winCoinsAtLineBet(1));
                ASSERT_EQ(res.spins(), wins.getWinSpins() * wins.getFreeSpinsMultiplier());
                ASSERT_EQ(res.winLines, static_cast<std::uint32_t>(wins.getWinLinesCount()));
            }
        }
    }
}

inline const char* const kShippedMachines[] = {"mysterious", "chinese_fes", "olympic", "lucky_spin"};

}  // namespace slots::testing
