#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "platform/core/paths.hpp"
#include "platform/crypto/aes.hpp"
#include "platform/store/memory_preferences.hpp"
#include "platform/store/preferences.hpp"
#include "redeem/redeem_config.hpp"
#include "redeem/redeem_pop_manager.hpp"

namespace {

std::string shippedConfig() {
    std::ifstream in(slots::paths::assetsDir() / "redeem" / "config.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reading the configuration happens once per start, on the main thread, inside a frame.
void BM_ParseShippedConfig(benchmark::State& state) {
    const std::string text = shippedConfig();
    for (auto _ : state) benchmark::DoNotOptimize(slots::RedeemConfig::parse(text));
}
BENCHMARK(BM_ParseShippedConfig)->Unit(benchmark::kMicrosecond);

// Sealing and opening the configuration answer: the transport's share of a start.
void BM_TransportRoundTrip(benchmark::State& state) {
    const std::string text = shippedConfig();
    const std::string key = "0123456789abcdef";
    for (auto _ : state) {
        const auto sealed = slots::aes::encryptToBase64(key, text);
        benchmark::DoNotOptimize(slots::aes::decryptFromBase64(key, sealed.text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TransportRoundTrip)->Unit(benchmark::kMicrosecond);

// One pop decision, as every cash symbol on the reels asks for.
void BM_PopDecision(benchmark::State& state) {
    slots::installStores(std::make_unique<slots::MemoryPreferences>(),
                         std::make_unique<slots::MemoryProtectedPreferences>());
    const auto config = slots::RedeemConfig::parse(shippedConfig());
    slots::RedeemPopManager pop(*config);
    for (auto _ : state) benchmark::DoNotOptimize(pop.canShow("PayPal", "Slot1PP"));
}
BENCHMARK(BM_PopDecision);

}  // namespace
