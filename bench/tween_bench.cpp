#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/scheduler.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"

namespace {

// One frame's tween pass with the game's full capacity of tweens running: a mix of single values,
// positions and endlessly looping pulses, as a busy machine screen has during a big win.
void BM_TweenFrame(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    slots::Tweens tweens;
    slots::Owner owner;
    std::vector<float> values(count);
    std::vector<slots::Vec2> positions(count);
    for (std::size_t i = 0; i < count; ++i) {
        switch (i % 3) {
            case 0:
                tweens.to(owner, 0.0f, 1.0f, 1e9, slots::Ease::OutBack,
                          [&values, i](float v) { values[i] = v; });
                break;
            case 1:
                tweens.to(owner, slots::Vec2{0, 0}, slots::Vec2{100, 50}, 1e9, slots::Ease::InOutSine,
                          [&positions, i](slots::Vec2 p) { positions[i] = p; });
                break;
            default:
                tweens
                    .to(owner, 1.0f, 1.2f, 0.4, slots::Ease::InOutQuad,
                        [&values, i](float v) { values[i] = v; })
                    .loops(-1, slots::LoopType::Yoyo);
                break;
        }
    }
    for (auto _ : state) {
        tweens.advance(1.0 / 60.0);
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_TweenFrame)->ArgName("tweens")->Arg(300);

// The same frame for sequences: each moves, waits, calls back and loops, so event collection runs.
void BM_SequenceFrame(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    slots::Tweens tweens;
    slots::Owner owner;
    std::vector<float> values(count);
    int calls = 0;
    for (std::size_t i = 0; i < count; ++i) {
        tweens.sequence(owner)
            .append(slots::Tween::to(0.0f, 1.0f, 0.3, slots::Ease::OutQuad,
                                     [&values, i](float v) { values[i] = v; }))
            .appendCallback([&calls] { ++calls; })
            .appendInterval(0.2)
            .loops(-1);
    }
    for (auto _ : state) {
        tweens.advance(1.0 / 60.0);
        benchmark::DoNotOptimize(values.data());
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_SequenceFrame)->ArgName("sequences")->Arg(100);

// The scheduler's frame with a screen's worth of waits and frame callbacks pending.
void BM_SchedulerFrame(benchmark::State& state) {
    slots::Scheduler scheduler;
    slots::Owner owner;
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        scheduler.every(owner, 0.05 + 0.01 * (i % 10), [&calls] { ++calls; });
        if (i % 4 == 0) scheduler.eachFrame(owner, [&calls](double) { ++calls; });
    }
    for (auto _ : state) scheduler.advance(1.0 / 60.0);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_SchedulerFrame)->ArgName("tasks")->Arg(100);

// A test's jump over a whole day with a screen's countdowns ticking every second: every tick runs.
void BM_SchedulerDayJump(benchmark::State& state) {
    int calls = 0;
    for (auto _ : state) {
        slots::Scheduler scheduler;
        slots::Owner owner;
        for (int i = 0; i < state.range(0); ++i) scheduler.every(owner, 1.0, [&calls] { ++calls; });
        scheduler.advance(86400.0);
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 86400);
}
BENCHMARK(BM_SchedulerDayJump)->ArgName("tasks")->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
