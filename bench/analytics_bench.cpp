#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/analytics/jsonl_analytics.hpp"

namespace {

// One analytics line as the game writes it: built, appended and flushed, so a crash keeps it.
void BM_JsonlEvent(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "analytics_bench.jsonl";
    std::filesystem::remove(file);
    slots::JsonlAnalytics service(file);
    const slots::AnalyticsParams params{
        {"service", "QuilloSDK"}, {"format", "Rewarded"}, {"error", "no fill"}};
    for (auto _ : state) service.logEvent("load_ad_failed", params);
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove(file);
}
BENCHMARK(BM_JsonlEvent);

}  // namespace
