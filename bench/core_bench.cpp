/*
 * Times one bounded draw from a generator with a fixed seed.
 */
#include "platform/core/random.hpp"

#include <benchmark/benchmark.h>

static void BM_RandomBelow(benchmark::State& state) {
    slots::Random r(1);
    for (auto _ : state) benchmark::DoNotOptimize(r.below(37));
}
BENCHMARK(BM_RandomBelow);
