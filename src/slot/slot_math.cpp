/*
 * Turns raw sums from the exact calculation, the walk over stop combinations and the Monte Carlo
 * run into returns, deviations and hit rates. The counting itself happens in the calls made here;
 * this code prepares their options, averages the sums and scales coins to total bets. A simulation
 * in a play mode first passes through modeMonteCarlo, which fills the options that both the run
 * and the final scaling then read.
 */
#include "slot/slot_math.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "slot/cycle_walk.hpp"
#include "slot/mode_return.hpp"
#include "slot/monte_carlo.hpp"

namespace slots {

namespace {

// Sums the geometric series of free spins that win further free spins: base 0.6 with 0.25 spins
// per spin gives 0.6 / 0.75 = 0.8. From one free spin per spin upward the series has no finite
// sum, hence infinity.
double finishRtp(double base, double spins) {
    return spins < 1.0 ? base / (1.0 - spins) : std::numeric_limits<double>::infinity();
}

PlayMode asWritten() {
    PlayMode mode;
    mode.asWritten = true;
    return mode;
}

}  // namespace

ExactReturn exactReturn(const Machine& m) {
    // The second argument picks the PlayMode overload, so this is not a recursion.
    const ModeReturn r = exactReturn(m, asWritten());
    ExactReturn out;
    out.exact = r.exact;
    out.reason = r.reason;
    out.lineReturn = r.lineReturn;
    out.scatterReturn = r.scatterReturn;
    out.baseReturn = r.baseReturn;
    out.freeSpinsPerSpin = r.freeSpinsPerSpin;
    out.rtp = r.rtp;
    return out;
}

std::vector<JackpotOdds> jackpotOdds(const Machine& m) {
    const ModeReturn r = exactReturn(m, asWritten());
    std::vector<JackpotOdds> out;
    for (std::size_t j = 0; j < m.jackPots.size(); ++j) {
        const JackPotData& jp = m.jackPots[j];
        // A jackpot without an entry in jackpotChance is listed with probability 0, which keeps
        // the result in step with m.jackPots.
        out.push_back({jp.jpName, j < r.jackpotChance.size() ? r.jackpotChance[j] : 0.0, jackpotChanceExact(m, jp)});
    }
    return out;
}

CycleStats fullCycle(const Machine& m, int threads) {
    CycleWalkOptions options;
    options.threads = std::max(1, threads);
    const CycleWalk walk = walkCycle(m, options);
    CycleStats out;
    out.combinations = walk.combinations;
    // The averages divide by the combinations walked; the floor of 1 avoids dividing by zero after
    // an empty walk.
    const auto count = static_cast<long double>(std::max<std::uint64_t>(walk.walked, 1));
    const auto lines = static_cast<long double>(m.lines.size());
    const long double meanWin = static_cast<long double>(walk.coins) / count;
    const long double meanWin2 = static_cast<long double>(walk.coins2) / count;
    out.baseReturn = static_cast<double>(meanWin / lines);
    out.freeSpinsPerSpin = static_cast<double>(static_cast<long double>(walk.spins) / count);
    out.rtp = finishRtp(out.baseReturn, out.freeSpinsPerSpin);
    out.hitFrequency = static_cast<double>(static_cast<long double>(walk.hits) / count);
    // Rounding can push the variance slightly below zero, and its root would then be NaN, hence
    // the clamp. Wins of 0 and 10 coins, equally likely on 5 lines, give sqrt(50 - 25) / 5 = 1
    // total bet.
    out.stdDev = static_cast<double>(std::sqrt(std::max<long double>(0.0L, meanWin2 - meanWin * meanWin)) / lines);
    out.maxWinCoins = walk.maxCoins;
    out.maxWin = static_cast<double>(static_cast<long double>(walk.maxCoins) / lines);
    return out;
}

SimulationStats toSimulationStats(double stake, const MonteCarloRun& run) {
    const auto count = static_cast<long double>(std::max<std::uint64_t>(run.paidSpins, 1));
    const long double mean = static_cast<long double>(run.chainCoins) / count;
    const long double mean2 = static_cast<long double>(run.chainCoins2) / count;
    SimulationStats out;
    out.paidSpins = run.paidSpins;
    out.totalSpins = run.totalSpins;
    out.rtp = static_cast<double>(mean / stake);
    // Standard error of the mean: a variance of 400 over 10000 paid spins gives 0.2 coins, or 0.01
    // at a stake of 20.
    out.stdError = static_cast<double>(std::sqrt(std::max<long double>(0.0L, mean2 - mean * mean) / count) / stake);
    out.maxWin = static_cast<double>(run.maxChainCoins) / stake;
    // Hits are shared over paid and free spins together, unlike the return, which is per paid
    // spin.
    out.hitFrequency = out.totalSpins ? static_cast<double>(run.hits) / static_cast<double>(out.totalSpins) : 0.0;
    out.seconds = run.seconds;
    out.histogram = run.histogram;
    return out;
}

SimulationStats toSimulationStats(const Machine& m, const MonteCarloRun& run) {
    return toSimulationStats(static_cast<double>(m.lines.size()), run);
}

Machine modeMonteCarlo(const Machine& machine, const PlayMode& mode, MonteCarloOptions& options) {
    Machine played = machineAsPlayed(machine, mode);
    options.scenarios = spinScenarios(played, mode);
    // Uses the lines of the machine as played, not of the one passed in: 20 lines with a hold
    // multiplier of 3 make a stake of 60.
    options.stake = static_cast<double>(played.lines.size()) * mode.holdMultiplier(played);
    return played;
}

SimulationStats simulate(const Machine& m, std::uint64_t paidSpins, int threads, std::uint64_t seed,
                         const std::function<void(std::uint64_t)>& progress, bool reference) {
    MonteCarloOptions options;
    options.paidSpins = paidSpins;
    options.threads = threads;
    options.seed = seed;
    options.progress = progress;
    options.reference = reference;
    return toSimulationStats(m, runMonteCarlo(m, options));
}

SimulationStats simulate(const Machine& machine, const PlayMode& mode, std::uint64_t paidSpins, int threads,
                         std::uint64_t seed, const std::function<void(std::uint64_t)>& progress) {
    MonteCarloOptions options;
    options.paidSpins = paidSpins;
    options.threads = threads;
    options.seed = seed;
    options.progress = progress;
    // Must come before the run, since it writes the scenarios and the stake into options.
    const Machine played = modeMonteCarlo(machine, mode, options);
    return toSimulationStats(options.stake, runMonteCarlo(played, options));
}

}  // namespace slots
