/*
 * Times the parsing of one fixed JSON payload with a nested callbackInfo object.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/sdk/quillo_payloads.hpp"

namespace {

// Reading the payload every ad message carries.
void BM_ReadAdCallbackInfo(benchmark::State& state) {
    const std::string text =
        R"({"unitId":"desktop_rewarded","callbackInfo":{"network":"DesktopAds","placementId":"test","adsourceId":"DesktopAds-rewarded"}})";
    for (auto _ : state) benchmark::DoNotOptimize(slots::QuilloAdCallbackInfo::parse(text));
    // One parse counts as one item, so the report also shows parses per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadAdCallbackInfo);

}  // namespace
