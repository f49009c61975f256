// The slot maths at designers' scale: Monte Carlo per core beside the floor of drawing the stops
// alone, and the full-cycle walk on all cores.
#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>
#include <string>
#include <thread>

#include "slot/cycle_walk.hpp"
#include "slot/machine_loader.hpp"
#include "slot/monte_carlo.hpp"
#include "slot/slot_math.hpp"

namespace {

// A machine by its file under the assets folder: "machines/ID" ships, "../bench/machines/NAME" is
// made for the benchmarks.
const slots::Machine& machine(const std::string& name) {
    static std::map<std::string, slots::Machine> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        auto load = slots::loadMachine(std::string(SLOTS_ASSETS_DIR) + "/" + name + ".json");
        if (!load) throw std::runtime_error(load.error);
        it = cache.emplace(name, std::move(*load.machine)).first;
    }
    return it->second;
}

int allCores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// Monte Carlo of the live rules with free spins on one thread; items per second are spins per second.
void BM_MonteCarlo(benchmark::State& state, const char* name) {
    const slots::Machine& m = machine(name);
    std::uint64_t spins = 0;
    for (auto _ : state) spins += slots::simulate(m, 4'000'000, 1, 7).totalSpins;
    state.SetItemsProcessed(static_cast<std::int64_t>(spins));
}

// The same run drawing every reel's stop and scoring nothing (`slots-sim simulate --draws-only`): the
// floor under the Monte Carlo.
void BM_DrawsOnly(benchmark::State& state, const char* name) {
    const slots::Machine& m = machine(name);
    std::uint64_t spins = 0;
    for (auto _ : state) {
        const slots::MonteCarloOptions options{4'000'000, 1, 7, {}, {}, false, false, true};
        spins += slots::runMonteCarlo(m, options).totalSpins;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(spins));
}

// Monte Carlo on every core; items per second are spins per second of wall clock.
void BM_MonteCarloAllCores(benchmark::State& state, const char* name) {
    const slots::Machine& m = machine(name);
    std::uint64_t spins = 0;
    for (auto _ : state) spins += slots::simulate(m, 60'000'000, allCores(), 7).totalSpins;
    state.SetItemsProcessed(static_cast<std::int64_t>(spins));
    state.counters["threads"] = allCores();
}

// Every stop combination with the distribution of wins, on every core.
void BM_CycleWalk(benchmark::State& state, const char* name) {
    const slots::Machine& m = machine(name);
    std::uint64_t combinations = 0;
    for (auto _ : state) combinations += slots::walkCycle(m, slots::CycleWalkOptions{allCores(), {}, {}}).walked;
    state.SetItemsProcessed(static_cast<std::int64_t>(combinations));
}

// Saying how long a walk would take, for a cycle too large to walk (5 strips of 500 stops).
void BM_CycleEstimate(benchmark::State& state, const char* name) {
    const slots::Machine& m = machine(name);
    for (auto _ : state) benchmark::DoNotOptimize(slots::estimateCycleSeconds(m, allCores()));
}

}  // namespace

// Every shipped machine and the 5 × 4, 1,024-line benchmark machine.
const bool kRegistered = [] {
    const std::pair<const char*, const char*> machines[] = {{"mysterious", "machines/mysterious"},
                                                            {"chinese_fes", "machines/chinese_fes"},
                                                            {"olympic", "machines/olympic"},
                                                            {"lucky_spin", "machines/lucky_spin"},
                                                            {"ways_1024", "../bench/machines/ways_1024"}};
    const std::pair<const char*, void (*)(benchmark::State&, const char*)> benches[] = {
        {"BM_MonteCarlo", BM_MonteCarlo}, {"BM_DrawsOnly", BM_DrawsOnly}, {"BM_MonteCarloAllCores", BM_MonteCarloAllCores}};
    for (const auto& [benchName, bench] : benches) {
        for (const auto& [id, file] : machines) {
            benchmark::RegisterBenchmark((std::string(benchName) + "/" + id).c_str(), bench, file)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    return true;
}();

BENCHMARK_CAPTURE(BM_CycleWalk, mysterious_50, "../bench/machines/mysterious_50")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_CycleWalk, ways_1024, "../bench/machines/ways_1024")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_CycleWalk, lines_1024, "../bench/machines/lines_1024")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_CycleEstimate, mysterious_500, "../bench/machines/mysterious_500")->Unit(benchmark::kMillisecond)->UseRealTime();
