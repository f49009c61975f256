#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/store/game_stores.hpp"
#include "platform/store/memory_preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "slot/machine_loader.hpp"
#include "slot/recording_machine_view.hpp"
#include "spin/playable_machine.hpp"

namespace slots {
namespace {

Machine shipped(const std::string& name) {
    MachineLoad load = loadMachine(std::string(SLOTS_ASSETS_DIR) + "/machines/" + name + ".json");
    return load ? std::move(*load.machine) : Machine{};
}

void resetGame() {
    scheduler().clear();
    tweens().killAll();
    CoinHelper::initCoins();
    LevelHelper::initLevel();
}

// One paid spin (with the free spins it wins) from the tap to the machine resting again, every frame of it at
// 60 frames a second, on a screen that draws nothing: the game logic's whole cost of a spin, journal saves
// included.
void runSpins(benchmark::State& state, bool onDisk) {
    std::filesystem::path dir;
    if (onDisk) {
        dir = std::filesystem::temp_directory_path() / "slots_machine_flow_bench";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        installGameStores(dir);
    } else {
        installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
    }
    resetGame();
    RecordingMachineView view;
    PlayableMachine machine(shipped("mysterious"), view);
    machine.open();
    std::int64_t frames = 0;
    for (auto _ : state) {
        CoinHelper::setCoins(1'000'000);
        machine.spinButton().pointerDown();
        machine.spinButton().pointerUp();
        for (int i = 0; i < 3600; ++i) {
            scheduler().advance(1.0 / 60.0);
            ++frames;
            // At rest: the flow waits for the player, with no free spins of its own to play.
            const std::string now = machine.states().currentName();
            if ((now == "LooseState" || now == "FreeInputWinState") && machine.controls().freeSpins() == 0)
                break;
        }
    }
    state.counters["frames/spin"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    machine.leave();
    scheduler().clear();
    if (onDisk) {
        installStores(nullptr, nullptr);
        std::filesystem::remove_all(dir);
    }
}

void BM_PaidSpinInMemory(benchmark::State& state) {
    runSpins(state, false);
}
void BM_PaidSpinOnDisk(benchmark::State& state) {
    runSpins(state, true);
}

BENCHMARK(BM_PaidSpinInMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaidSpinOnDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace slots
