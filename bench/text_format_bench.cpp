/*
 * Times the shell's text formatting and parsing, one benchmark for each kind of text. Every loop
 * hands its result to DoNotOptimize so the work cannot be discarded, and all but the date round
 * trip change their input on each pass.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "shell/composite_format.hpp"
#include "shell/date_time_text.hpp"
#include "shell/number_format.hpp"
#include "shell/text_conversions.hpp"

// The counting balance texts format a number every frame, several at once during a big win.
static void BM_CoinBalanceText(benchmark::State& state) {
    std::int64_t coins = 1'234'567;
    for (auto _ : state) benchmark::DoNotOptimize(slots::text::formatNumber(coins++, "#,##0"));
}
BENCHMARK(BM_CoinBalanceText);

static void BM_CashBalanceComposite(benchmark::State& state) {
    double cash = 12.34;
    for (auto _ : state) {
        benchmark::DoNotOptimize(slots::text::format("{0}{1:#,##0.#0}", std::string("$"), cash));
        cash += 0.01;
    }
}
BENCHMARK(BM_CashBalanceComposite);

static void BM_CountdownText(benchmark::State& state) {
    std::int64_t seconds = 86'399;
    for (auto _ : state) {
        benchmark::DoNotOptimize(slots::TextConversions::formatTimerHours(seconds, "{0:00}:{1:00}:{2:00}"));
        // Wraps after 0 to 86,399 (23 h, 59 min, 59 s), so no negative time is formatted however
        // many iterations run.
        if (--seconds < 0) seconds = 86'399;
    }
}
BENCHMARK(BM_CountdownText);

static void BM_ShortestDoubleText(benchmark::State& state) {
    double v = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(slots::text::toText(v));
        v += 0.37;
    }
}
BENCHMARK(BM_ShortestDoubleText);

static void BM_DateTimeRoundTrip(benchmark::State& state) {
    // The date and the hours add up to one time point, 18:00 on 23 December 2026.
    const slots::text::DateTime t{std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} +
                                  std::chrono::hours{18}};
    for (auto _ : state) benchmark::DoNotOptimize(slots::text::parseDateTime(slots::text::formatDateTime(t)));
}
BENCHMARK(BM_DateTimeRoundTrip);
