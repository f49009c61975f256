/*
 * Supplies the machines and windows that slot tests start from. A test can edit the JSON of a
 * small machine and have it parsed into a Machine, load a shipped machine from the assets folder,
 * or write a window out by hand.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "slot/machine_loader.hpp"
#include "slot/window.hpp"

namespace slots::testing {

// A small 3-reel machine: 0 Wild, 1 Scatter, 2 P, 3 K, 4 Q (Q refuses the wild). Tests edit the JSON
// to show the rule they are about.
inline Json smallMachineJson() {
    // The strips have 6, 7 and 8 entries, which makes 336 stop combinations, and the first holds
    // no Wild. Line cells count rows from 1, while pay table lines name symbol ids.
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

inline Machine machineFrom(const Json& doc) {
    MachineLoad load = parseMachine(doc.dump(), "test.json");
    // ADD_FAILURE marks the test as failed but lets it run on, so the caller gets an empty Machine
    // instead of a read from a missing one.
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

// Bare names, because shippedMachine adds the folder and the ending.
inline const char* const kShippedMachines[] = {"mysterious", "chinese_fes", "olympic", "lucky_spin"};

}  // namespace slots::testing
