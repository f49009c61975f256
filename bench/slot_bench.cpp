/*
 * Measures the cost of evaluating slot spins, from a single window lookup up to a full cycle of
 * every stop combination and a Monte Carlo run. Machines are loaded before the timed loops and
 * most are shared through one cache. The window benchmarks also draw their stops beforehand, so
 * they time the search alone, while the spin benchmarks draw inside the loop. Fixed seeds keep the
 * input the same from run to run, which makes timings comparable. The registrations at the end
 * pair each benchmark with its machines.
 */
#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/random.hpp"
#include "slot/fast_evaluator.hpp"
#include "slot/machine_loader.hpp"
#include "slot/slot_math.hpp"
#include "slot/win_evaluator.hpp"
#include "slot/window.hpp"

namespace {

// Loads a machine on first request and keeps it for the life of the process, since the library may
// enter a benchmark function several times while settling on an iteration count. References stay
// valid as more machines are added, because std::map does not move its elements. A file that fails
// to load throws instead of letting an empty machine be timed.
const slots::Machine& machine(const std::string& name) {
    static std::map<std::string, slots::Machine> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        auto load = slots::loadMachine(std::string(SLOTS_ASSETS_DIR) + "/machines/" + name + ".json");
        if (!load) throw std::runtime_error(load.error);
        it = cache.emplace(name, std::move(*load.machine)).first;
    }
    return it->second;
}

// Gives one list per spin with one stop per reel, each drawn against that reel's own strip length,
// as strips may differ in size.
std::vector<std::vector<int>> randomStops(const slots::Machine& m, std::size_t count) {
    slots::Random random(99);
    std::vector<std::vector<int>> all(count, std::vector<int>(m.reels.size()));
    for (auto& stops : all) {
        for (std::size_t r = 0; r < stops.size(); ++r) {
            stops[r] =
                static_cast<int>(random.below(static_cast<std::uint32_t>(m.reels[r].symbOrder.size())));
        }
    }
    return all;
}

// The plain search the game runs after each spin, over one window.
void BM_ReferenceEvaluateWindow(benchmark::State& state, const char* name) {
    const slots::Machine& m = machine(name);
    slots::WinController wins(m);
    // The count must stay a power of two matching the mask below: i & 1023 runs from 0 to 1023 and
    // then wraps to 0 without a division.
    const auto stops = randomStops(m, 1024);
    std::size_t i = 0;
    for (auto _ : state) {
        // Building the window is part of the measured time here; the fast search takes the stops
        // directly.
        wins.searchWinSymbols(slots::windowAt(m, stops[i++ & 1023]));
        benchmark::DoNotOptimize(wins.getWinCoins());
    }
}

// The compiled search used by the simulation, over one window.
void BM_FastEvaluateWindow(benchmark::State& state, const char* name) {
    const slots::Machine& m = machine(name);
    const slots::FastEvaluator fast(m);
    const auto stops = randomStops(m, 1024);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(fast.evaluate(stops[i++ & 1023]));
}

// One full spin: draw every reel and evaluate.
void BM_FullSpin(benchmark::State& state, const char* name) {
    const slots::Machine& m = machine(name);
    const slots::FastEvaluator fast(m);
    slots::Random random(5);
    // Allocated once and overwritten by each spin, so the loop does not time this allocation.
    std::vector<int> stops(m.reels.size());
    for (auto _ : state) {
        for (std::size_t r = 0; r < stops.size(); ++r) {
            stops[r] = static_cast<int>(
                random.below(static_cast<std::uint32_t>(fast.stripLength(static_cast<int>(r)))));
        }
        benchmark::DoNotOptimize(fast.evaluate(stops));
    }
}

// One spin as the machine screen plays it: the game's generator draws the stops, the window is read
// off the strips and the game's own search finds the lines, the scatter and the pay.
void BM_GameSpin(benchmark::State& state, const char* name) {
    const slots::Machine& m = machine(name);
    slots::WinController wins(m);
    slots::RNG rng(m);
    slots::Random random(5);
    for (auto _ : state) {
        // The order matters: the draw sets the stops that the window is built from, and the search
        // must run before the results are read from wins.
        rng.draw(random);
        const slots::Window window = slots::windowAt(m, rng.getRandomSymbols());
        wins.searchWinSymbols(window);
        bool lineWin = false;
        bool scatterWin = false;
        benchmark::DoNotOptimize(wins.hasAnyWin(lineWin, scatterWin));
        benchmark::DoNotOptimize((wins.getLineWinCoins() + wins.getScatterWinCoins()) *
                                 wins.getPayMultiplier());
        benchmark::DoNotOptimize(wins.getWinSpins() * wins.getFreeSpinsMultiplier());
        benchmark::DoNotOptimize(wins.getWinLines());
    }
}

// Every stop combination of a machine with 50-entry strips (312.5 million), on all cores.
void BM_FullCycle50(benchmark::State& state) {
    // Loaded directly because this machine lives under bench/machines, outside the folder the
    // cache reads. Five strips of 50 give 50^5 = 312,500,000 combinations.
    auto load = slots::loadMachine(std::string(SLOTS_ASSETS_DIR) + "/../bench/machines/mysterious_50.json");
    if (!load) throw std::runtime_error(load.error);
    // hardware_concurrency may return 0 when the count is unknown; max keeps at least one thread.
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (auto _ : state) benchmark::DoNotOptimize(slots::fullCycle(*load.machine, threads).hitFrequency);
}

void BM_ExactRtp(benchmark::State& state, const char* name) {
    const slots::Machine& m = machine(name);
    for (auto _ : state) benchmark::DoNotOptimize(slots::exactReturn(m).rtp);
}

// Monte Carlo with free spins, single thread; items per second are spins per second.
void BM_Simulate(benchmark::State& state, const char* name) {
    const slots::Machine& m = machine(name);
    std::uint64_t spins = 0;
    // The rate is based on the total that simulate reports, not on the 2,000,000 spins asked for.
    for (auto _ : state) spins += slots::simulate(m, 2'000'000, 1, 7).totalSpins;
    state.SetItemsProcessed(static_cast<std::int64_t>(spins));
}

}  // namespace

// The second argument becomes the suffix of the benchmark's name, the third is passed as the
// machine name.
BENCHMARK_CAPTURE(BM_ReferenceEvaluateWindow, mysterious, "mysterious");
BENCHMARK_CAPTURE(BM_FastEvaluateWindow, mysterious, "mysterious");
BENCHMARK_CAPTURE(BM_FastEvaluateWindow, chinese_fes, "chinese_fes");
BENCHMARK_CAPTURE(BM_FastEvaluateWindow, olympic, "olympic");
BENCHMARK_CAPTURE(BM_FullSpin, mysterious, "mysterious");
BENCHMARK_CAPTURE(BM_FullSpin, olympic, "olympic");
BENCHMARK_CAPTURE(BM_GameSpin, mysterious, "mysterious");
BENCHMARK_CAPTURE(BM_GameSpin, chinese_fes, "chinese_fes");
BENCHMARK_CAPTURE(BM_GameSpin, olympic, "olympic");
BENCHMARK_CAPTURE(BM_ExactRtp, mysterious, "mysterious");
BENCHMARK_CAPTURE(BM_ExactRtp, chinese_fes, "chinese_fes");
BENCHMARK_CAPTURE(BM_ExactRtp, olympic, "olympic");
BENCHMARK_CAPTURE(BM_ExactRtp, lucky_spin, "lucky_spin");
// Wall time is used because the main thread's processor time would not show work done on other
// threads. Two fixed iterations bound the length of the run.
BENCHMARK(BM_FullCycle50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_Simulate, mysterious, "mysterious")->Unit(benchmark::kMillisecond)->UseRealTime();
