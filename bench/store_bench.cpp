/*
 * Times save() on the plain and the protected preference store under one shared workload. Each
 * benchmark makes a temporary directory, opens a store inside it and passes both the store and the
 * benchmark state to saveChangedKeys. The directory object is declared before the store, so the
 * store is destroyed first and its files are removed only afterwards.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/store/sqlite_preferences.hpp"
#include "platform/store/sqlite_protected_preferences.hpp"

namespace {

constexpr int kChangedKeys = 50;

class BenchDir {
public:
    BenchDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real name only after it succeeds.
        std::string pattern = (std::filesystem::temp_directory_path() / "slots-store-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchDir() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::vector<std::string> keys() {
    std::vector<std::string> out;
    for (int i = 0; i < kChangedKeys; ++i) out.push_back("bench_key_" + std::to_string(i));
    return out;
}

// A save after a typical burst of play: about fifty values changed, on a store that already holds
// a few hundred.
template <class Store>
void saveChangedKeys(benchmark::State& state, Store& store) {
    const auto names = keys();
    for (int i = 0; i < 300; ++i) store.setString("existing_" + std::to_string(i), std::string(40, 'x'));
    // Saved here so that writing the 300 starting values stays out of the timed rounds.
    if (!store.save()) state.SkipWithError("save failed");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The growing round gives every key a new value each time: key 4 gets 5, then 6, and key 3
        // gets "1003", then "2003". Without it, later rounds would set what is already stored.
        ++round;
        for (int i = 0; i < kChangedKeys; ++i) {
            if (i % 2 == 0) {
                store.setInt(names[i], round + i);
            } else {
                store.setString(names[i], std::to_string(round * 1000 + i));
            }
        }
        // The setters above run with the clock stopped, so the result covers save() alone.
        state.ResumeTiming();
        if (!store.save()) state.SkipWithError("save failed");
    }
}

void BM_PlainStoreSave50(benchmark::State& state) {
    slots::log::setQuiet(true);
    BenchDir dir;
    slots::SqlitePreferences store(dir.path() / "prefs.db");
    saveChangedKeys(state, store);
}
BENCHMARK(BM_PlainStoreSave50)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ProtectedStoreSave50(benchmark::State& state) {
    slots::log::setQuiet(true);
    BenchDir dir;
    slots::SqliteProtectedPreferences store(dir.path() / "protected.db", slots::SealKey{7});
    saveChangedKeys(state, store);
}
BENCHMARK(BM_ProtectedStoreSave50)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
