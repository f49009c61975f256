/*
 * Plays each stop combination of a machine once through WinController and adds the results up in a
 * CycleWalk. In each window the wilds are expanded before the search, whose coins and spins then
 * feed the sums, the counters and the table of wins. The work grows with the product of the strip
 * lengths, so it suits small machines.
 */
#pragma once

#include <vector>

#include "slot/cycle_walk.hpp"
#include "slot/fast_evaluator.hpp"
#include "slot/win_evaluator.hpp"
#include "slot/window.hpp"

namespace slots::testing {

// Every combination through the game's own search, one window at a time: what the cycle walk and
// the reports built on it must agree with.
inline CycleWalk bruteForceWalk(const Machine& m) {
    CycleWalk out;
    WinController wins(m);
    std::vector<int> stops(m.reels.size(), 0);
    while (true) {
        Window window = windowAt(m, stops);
        expandWilds(m, window);
        wins.searchWinSymbols(window);
        bool line = false;
        bool scatter = false;
        const bool any = wins.hasAnyWin(line, scatter);
        const std::int64_t coins = wins.winCoinsAtLineBet(1);
        const std::int64_t spins = static_cast<std::int64_t>(wins.getWinSpins()) * wins.getFreeSpinsMultiplier();
        ++out.combinations;
        ++out.walked;
        out.spins2 += static_cast<WideSum>(spins) * static_cast<std::uint64_t>(spins);
        out.coins += static_cast<std::uint64_t>(coins);
        out.coins2 += static_cast<WideSum>(coins) * static_cast<std::uint64_t>(coins);
        out.spins += static_cast<std::uint64_t>(spins);
        out.coinsTimesSpins += static_cast<WideSum>(coins) * static_cast<std::uint64_t>(spins);
        out.hits += any;
        out.paying += coins > 0;
        out.triggers += spins > 0;
        ++out.wins[coins];
        // The last reel steps first and a full strip goes back to 0 and carries left: with strips
        // of 6, 7 and 8 stops, {0, 0, 7} becomes {0, 1, 0}. r reaches 0 only when the first reel
        // wraps too, after the last combination.
        std::size_t r = stops.size();
        while (r > 0 && ++stops[r - 1] == static_cast<int>(m.reels[r - 1].symbOrder.size())) stops[--r] = 0;
        if (r == 0) break;
    }
    out.maxCoins = out.wins.rbegin()->first;
    out.atMax = out.wins.rbegin()->second;
    out.complete = true;
    return out;
}

}  // namespace slots::testing
