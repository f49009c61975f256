#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "slot/fast_evaluator.hpp"
#include "slot/machine.hpp"

namespace slots {

// Sums over spins that outgrow 64 bits.
__extension__ typedef unsigned __int128 WideSum;

// Tallies of single spins (paid or free, each scored on its own), wins in coins per unit of line
// bet as SpinResult counts them.
struct SpinDistribution {
    std::uint64_t walked = 0;  // spins counted
    WideSum coins = 0;
    WideSum coins2 = 0;
    WideSum lineCoins = 0;     // the lines' part of the win, multipliers applied
    WideSum scatterCoins = 0;  // the scatters' part
    WideSum spins = 0;         // free spins awarded (multipliers applied)
    WideSum spins2 = 0;
    WideSum coinsTimesSpins = 0;
    std::uint64_t hits = 0;      // spins with any win, coins or not
    std::uint64_t paying = 0;    // spins that pay coins
    std::uint64_t triggers = 0;  // spins that award free spins
    std::int64_t maxCoins = 0;
    std::uint64_t atMax = 0;  // spins that pay the largest win
    // Number of spins per win in coins, for every win seen (0 included).
    std::map<std::int64_t, std::uint64_t> wins;

    // Counting happens in a dense array for small wins; finish() folds it into `wins`.
    void count(const SpinResult& result);
    void merge(SpinDistribution&& other);
    void finish();

private:
    std::vector<std::uint64_t> dense_;
};

// Every combination of stops of a machine, walked with the live rules (multipliers included), and
// what a designer reads off it: the exact return, the distribution of one spin's win and the moments
// the free spins need.
struct CycleWalk : SpinDistribution {
    bool complete = false;  // false when the walk was stopped before the end
    std::uint64_t combinations = 0;
    double seconds = 0.0;
};

struct CycleWalkOptions {
    int threads = 1;
    // The walk stops when this point passes (the result then says it is not complete).
    std::optional<std::chrono::steady_clock::time_point> deadline;
    std::function<void(double share)> progress;  // called from the calling thread now and then
    // Per reel, the stops to walk (a reel the rules set, or a held one); empty walks every stop.
    std::vector<std::vector<int>> stops;
};

[[nodiscard]] std::uint64_t cycleCombinations(const Machine& machine);

// How long walking the whole cycle would take on `threads`, from a timed sample of its jobs.
[[nodiscard]] double estimateCycleSeconds(const Machine& machine, int threads);

[[nodiscard]] CycleWalk walkCycle(const Machine& machine, const CycleWalkOptions& options);

}  // namespace slots
