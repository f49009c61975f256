#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "slot/cycle_walk.hpp"
#include "slot/machine.hpp"
#include "slot/play_mode.hpp"

namespace slots {

// A Monte Carlo of the live rules that can be stopped at a deadline and can keep the distribution of
// single spins as well as of paid spins with their free spins. The paid spins are played in chunks,
// chunk c on the stream of `seed` jumped c times, so a run that is not stopped repeats for a given
// seed whatever the number of threads.
struct MonteCarloOptions {
    std::uint64_t paidSpins = 0;
    int threads = 1;
    std::uint64_t seed = 1;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    std::function<void(std::uint64_t done)> progress;  // called from the calling thread now and then
    bool reference = false;  // every spin through the game's own win search and wild feature
    bool singleSpins = false;  // also tally every single spin (slower)
    bool drawsOnly = false;    // only draw the stops: the floor under the loop, for the benchmarks
    // How the arranging rules and the hold set the reels (spinScenarios); empty draws every reel freely.
    std::vector<StopScenario> scenarios;
    // One paid spin's total bet in units of line bet, which the histogram counts wins in; 0: every
    // line of the machine (a hold multiplier raises it).
    double stake = 0.0;
};

struct MonteCarloRun {
    bool complete = false;  // false when the deadline came first, or free spins ran away
    bool runaway = false;   // a paid spin's free spins reached a million: they never run out
    std::uint64_t paidSpins = 0;  // played
    std::uint64_t totalSpins = 0;  // paid and free
    std::uint64_t hits = 0;        // spins with any win
    double seconds = 0.0;
    // Per paid spin with all its free spins, in coins per unit of line bet.
    WideSum chainCoins = 0;
    WideSum chainCoins2 = 0;
    std::int64_t maxChainCoins = 0;
    std::uint64_t longestChain = 0;  // spins in the longest paid spin with its free spins
    // Chains per bin of winHistogramEdges() (in total bets): [0] no win, then one per interval.
    std::vector<std::uint64_t> histogram;
    // Only with singleSpins.
    SpinDistribution single;
};

[[nodiscard]] MonteCarloRun runMonteCarlo(const Machine& machine, const MonteCarloOptions& options);

}  // namespace slots
