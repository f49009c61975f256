// The long-run check of the machines' figures: every shipped machine played through the game's own
// spin path (the PlayableMachine a machine screen runs: spin button, spin states, conductor, win
// search, jackpots, coins) for many paid spins in each mode the game plays it in, against the exact
// return of that mode. A mode whose measured return lies more than three standard errors from its
// exact figure fails.
//
//   build/release/bench/bench_played_rtp --benchmark_counters_tabular=true
//   SLOTS_PLAYED_SPINS=1000000 build/release/bench/bench_played_rtp --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/store/game_stores.hpp"
#include "platform/store/memory_preferences.hpp"
#include "platform/store/preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "slot/machine_loader.hpp"
#include "slot/mode_return.hpp"
#include "slot/recording_machine_view.hpp"
#include "spin/playable_machine.hpp"

namespace slots {
namespace {

Machine shipped(const std::string& name) {
    MachineLoad load = loadMachine(std::string(SLOTS_ASSETS_DIR) + "/machines/" + name + ".json");
    return load ? std::move(*load.machine) : Machine{};
}

std::uint64_t paidSpinsPerMode() {
    const char* v = std::getenv("SLOTS_PLAYED_SPINS");
    const long long n = v != nullptr ? std::atoll(v) : 0;
    return n > 0 ? static_cast<std::uint64_t>(n) : 100'000;
}

// What a mode needs held: the stop of every held reel (-1 for a reel that turns).
struct Case {
    const char* machine;
    PlayMode mode;
};

struct Played {
    std::uint64_t paid = 0;
    double rtp = 0.0;
    double stdError = 0.0;
    std::uint64_t jackpots = 0;
    std::vector<int> held;  // the stops the hold kept
    double seconds = 0.0;
};

// Plays `paid` paid spins of `mode` the way a player would: the lines chosen on the panel, the
// booster collected, the reel held once the screen shows the stop to hold. Returns the coins won
// per paid spin (with its free spins and jackpots) over the total bet taken.
Played play(const Machine& machine, const PlayMode& mode, std::uint64_t paid, std::uint64_t seed) {
    installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
    scheduler().clear();
    tweens().killAll();
    CoinHelper::initCoins();
    LevelHelper::initLevel();
    if (mode.cashOn && !mode.firstVisit) {
        // A player past the first visit's free cash rows.
        for (const char* flag : {"free_pp", "free_am", "first_big_win", "tutorial_win_line", "ingame_tutorial"})
            prefs().setInt(flag, 1);
    }
    // A screen that draws nothing and lets every wait end at once.
    RecordingMachineView view(RecordingMachineView::Timing{0, 0, 0, 0, 0, 0, 0, 0});
    SpinServices services;
    const bool cash = mode.cashOn;
    services.isRdmEnabled = [cash] { return cash; };
    Random random(seed);
    PlayableMachine game(machine, view, {}, services, {}, &random);
    game.open();
    SlotControls& controls = game.controls();
    if (mode.lines > 0) controls.setSelectedLinesCount(mode.lines, false);
    if (mode.addWild) game.controller().performAddWild(INT_MAX / 2);

    constexpr double kStep = 0.25;
    const auto atRest = [&game, &controls] {
        const std::string now = game.states().currentName();
        return (now == "LooseState" || now == "FreeInputWinState" || now == "IdleState") && controls.freeSpins() == 0 &&
               !game.controller().reelsSpin;
    };
    const auto spinOnce = [&] {
        game.spinButton().pointerDown();
        game.spinButton().pointerUp();
        scheduler().advance(kStep);
        for (int i = 0; i < 100000 && !atRest(); ++i) scheduler().advance(kStep);
    };

    Played out;
    // The hold: spin until the reel to hold rests on its stop, then press its button.
    if (!mode.held.empty() && game.hold() != nullptr) {
        for (std::size_t r = 0; r < mode.held.size(); ++r) {
            if (mode.held[r] < 0) continue;
            for (int i = 0; i < 100000; ++i) {
                CoinHelper::setCoins(1'000'000'000);
                spinOnce();
                const auto& o = game.controller().outcome();
                if (o && o->stops[r] == mode.held[r]) break;
            }
            game.hold()->click(static_cast<int>(r), true);
        }
        out.held.assign(machine.reels.size(), -1);
        for (std::size_t r = 0; r < mode.held.size(); ++r) {
            if (game.hold()->isPressed(static_cast<int>(r))) out.held[r] = game.controller().outcome()->stops[r];
        }
    }

    const auto started = std::chrono::steady_clock::now();
    double sum = 0.0;
    double sum2 = 0.0;
    double bets = 0.0;
    for (std::uint64_t i = 0; i < paid; ++i) {
        CoinHelper::setCoins(1'000'000'000'000);
        const std::int64_t before = CoinHelper::coins();
        const std::int64_t bet = controls.totalBet();
        spinOnce();
        const auto won = static_cast<double>(CoinHelper::coins() - before + bet);
        sum += won / static_cast<double>(bet);
        sum2 += (won / static_cast<double>(bet)) * (won / static_cast<double>(bet));
        bets += 1.0;
        const auto& o = game.controller().outcome();
        if (o) out.jackpots += o->jackpots.size();
        if ((i & 1023) == 0) view.clearCalls();
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out.paid = paid;
    out.rtp = sum / bets;
    out.stdError = std::sqrt(std::max(0.0, sum2 / bets - out.rtp * out.rtp) / bets);
    game.leave();
    scheduler().clear();
    installStores(nullptr, nullptr);
    return out;
}

void BM_PlayedReturn(benchmark::State& state, Case c) {
    log::setQuiet(true);
    const Machine machine = shipped(c.machine);
    const std::uint64_t paid = paidSpinsPerMode();
    Played played;
    for (auto _ : state) played = play(machine, c.mode, paid, 20270103);
    PlayMode mode = c.mode;
    if (!played.held.empty()) mode.held = played.held;
    const ModeReturn exact = exactReturn(machine, mode);
    const double expected = exact.rtpWithJackpots(100);
    const double z = played.stdError > 0 ? (played.rtp - expected) / played.stdError : 0.0;
    state.counters["exact_%"] = expected * 100.0;
    state.counters["played_%"] = played.rtp * 100.0;
    state.counters["stderr_%"] = played.stdError * 100.0;
    state.counters["z"] = z;
    state.counters["paid"] = static_cast<double>(played.paid);
    state.counters["jackpots"] = static_cast<double>(played.jackpots);
    state.counters["us_per_spin"] = played.seconds * 1e6 / static_cast<double>(played.paid);
    state.SetLabel(mode.describe(machine));
    if (std::abs(z) > 3.0) state.SkipWithError("the game's spin path is more than three standard errors from the exact figure");
}

PlayMode mode(bool cashOn, int lines = 0, bool addWild = false) {
    PlayMode m;
    m.cashOn = cashOn;
    m.lines = lines;
    m.addWild = addWild;
    return m;
}

PlayMode held(int reel, int stop) {
    PlayMode m;
    m.held.assign(5, -1);
    m.held[static_cast<std::size_t>(reel)] = stop;
    return m;
}

const bool kRegistered = [] {
    const std::vector<std::pair<std::string, Case>> cases{
        {"mysterious/cash_off", {"mysterious", mode(false)}},
        {"mysterious/cash_off_1_line", {"mysterious", mode(false, 1)}},
        {"mysterious/cash_on", {"mysterious", mode(true)}},
        {"mysterious/add_wild", {"mysterious", mode(false, 0, true)}},
        {"china/cash_off", {"chinese_fes", mode(false)}},
        {"china/cash_off_1_line", {"chinese_fes", mode(false, 1)}},
        {"china/cash_on", {"chinese_fes", mode(true)}},
        {"china/cash_on_1_line", {"chinese_fes", mode(true, 1)}},
        {"china/cash_on_add_wild", {"chinese_fes", mode(true, 0, true)}},
        {"olympic/every_line", {"olympic", mode(false)}},
        {"olympic/1_line", {"olympic", mode(false, 1)}},
        {"olympic/add_wild", {"olympic", mode(false, 0, true)}},
        {"olympic/hold_torch_reel_4", {"olympic", held(3, 1)}},
    };
    for (const auto& [name, c] : cases) {
        benchmark::RegisterBenchmark(("BM_PlayedReturn/" + name).c_str(), BM_PlayedReturn, c)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    return true;
}();

}  // namespace
}  // namespace slots
