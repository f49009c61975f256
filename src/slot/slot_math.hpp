#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "slot/machine.hpp"
#include "slot/play_mode.hpp"

namespace slots {

// Returns are in multiples of the total bet with every line selected; free spins replay the same
// machine for nothing, so a spin is worth its base return × 1 / (1 − free spins expected per spin).
// Jackpots pay fixed coin amounts on top and are left out of these figures.
struct ExactReturn {
    bool exact = false;  // false when pay multipliers make the lines depend on each other
    std::string reason;
    double lineReturn = 0.0;
    double scatterReturn = 0.0;
    double baseReturn = 0.0;
    double freeSpinsPerSpin = 0.0;
    double rtp = 0.0;
};

// By combinatorics over the strips: each line sees independent uniform stops, so its expected pay
// follows from per-reel symbol frequencies, and the scatter count from per-reel count distributions.
[[nodiscard]] ExactReturn exactReturn(const Machine& machine);

// How often each jackpot of the machine is won, per spin. Counts per symbol add up reel by reel, so a
// jackpot of one symbol is exact; an any-symbol jackpot is exact when its count is more than half the
// window (two symbols cannot both fill it) and otherwise an upper bound.
struct JackpotOdds {
    std::string name;
    double probability = 0.0;
    bool exact = true;
};

[[nodiscard]] std::vector<JackpotOdds> jackpotOdds(const Machine& machine);

// Figures that need the joint outcome, from a walk over every combination of stops.
struct CycleStats {
    std::uint64_t combinations = 0;
    double baseReturn = 0.0;
    double freeSpinsPerSpin = 0.0;
    double rtp = 0.0;
    double hitFrequency = 0.0;  // share of spins with a line or scatter win
    double stdDev = 0.0;        // of one spin's win, in total bets
    double maxWin = 0.0;        // of a single spin, in total bets
    std::int64_t maxWinCoins = 0;  // per unit of line bet
};

[[nodiscard]] CycleStats fullCycle(const Machine& machine, int threads);

// Bins of the histogram of wins per paid spin (with the free spins it brought), in total bets.
inline const std::vector<double>& winHistogramEdges() {
    static const std::vector<double> kEdges = {0.0, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 250.0};
    return kEdges;
}

struct SimulationStats {
    std::uint64_t paidSpins = 0;
    std::uint64_t totalSpins = 0;  // paid and free
    double rtp = 0.0;
    double stdError = 0.0;  // of the RTP
    double hitFrequency = 0.0;
    double maxWin = 0.0;  // per paid spin with its free spins, in total bets
    double seconds = 0.0;
    // [0] no win, then one bin per interval of winHistogramEdges() (the last open-ended).
    std::vector<std::uint64_t> histogram;
};

struct MonteCarloRun;
// The figures of a Monte Carlo run per paid spin, in total bets.
[[nodiscard]] SimulationStats toSimulationStats(const Machine& machine, const MonteCarloRun& run);
// The same with wins as shares of `stake` (the total bet in units of line bet).
[[nodiscard]] SimulationStats toSimulationStats(double stake, const MonteCarloRun& run);
struct MonteCarloOptions;
// How a Monte Carlo plays `machine` in `mode`: the machine as played (cash rule, lines) and the
// scenarios the arranging rules and the held reels make of a spin; `options.stake` is set.
[[nodiscard]] Machine modeMonteCarlo(const Machine& machine, const PlayMode& mode, MonteCarloOptions& options);

// Monte Carlo of the live rules: thread t plays the stream of `seed` jumped t times, so a run is
// repeatable for a given seed and thread count. `reference` plays every spin through the game's own
// win search and wild feature instead of the compiled search; the results are the same, only slower.
[[nodiscard]] SimulationStats simulate(const Machine& machine, std::uint64_t paidSpins, int threads,
                                       std::uint64_t seed,
                                       const std::function<void(std::uint64_t done)>& progress = {},
                                       bool reference = false);

// The same for a machine played in a mode: the cash rule, the lines played, every spin's arranging
// rules (the scenarios the conductor's rules make of a spin) and the held reels. Wins are shares of
// the total bet with the hold multiplier; jackpots are left out.
[[nodiscard]] SimulationStats simulate(const Machine& machine, const PlayMode& mode, std::uint64_t paidSpins,
                                       int threads, std::uint64_t seed,
                                       const std::function<void(std::uint64_t done)>& progress = {});

}  // namespace slots
