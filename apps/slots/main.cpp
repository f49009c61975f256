#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "perf_report.hpp"
#include "spin/machine_screen.hpp"
#include "ads/desktop_ads.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/scene_registry.hpp"
#include "platform/scene/script_runner.hpp"
#include "platform/scene/stage.hpp"
#include "platform/sdl/audio_mixer.hpp"
#include "platform/sdl/sdl_renderer.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/store/game_stores.hpp"
#include "platform/store/preferences.hpp"
#include "progress/game_setting.hpp"
#include "progress/popup_setting.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/scene_helper.hpp"
#include "slot/spin_journal.hpp"
#include "spin/game_startup.hpp"
#include "minigames/cash_features_install.hpp"
#include "minigames/minigames_install.hpp"
#include "minigames/mission_helper.hpp"
#include "platform/core/clock.hpp"
#include "shell/init_script.hpp"
#include "slot/spin_services.hpp"
#include "spin/lobby_controller.hpp"
#include "spin/mini_slot_controller.hpp"
#include "spin/tutorial_services.hpp"

namespace {

struct Options {
    bool headless = false;
    std::string script;
    bool virtualTime = false;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string windowSize;  // "WIDTHxHEIGHT"; empty keeps the default window
    std::string clock;       // a local date-time the wall clock starts at; empty: the device's clock
    bool perf = false;
    bool lastSpins = false;
    slots::DesktopAdsSwitches ads;
};

// "1440x1080" into its two numbers; false when it is not two positive sizes joined by an x.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    try {
        std::size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        height = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) return false;
    } catch (const std::exception&) {
        return false;
    }
    return width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

constexpr double kFrame = 1.0 / 60.0;
// A long stall (a debugger, a dragged window) must not fast-forward the game by seconds at once.
constexpr double kMaxFrame = 0.1;

double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

int run(const Options& options, slots::PerfReport& perf) {
    using namespace slots;
    if (!options.dataDir.empty()) paths::setDataDir(options.dataDir);
    // Without --seed every start plays a new game; a seed replays one exactly.
    if (options.seed) {
        gameRandom().reseed(*options.seed);
    } else {
        std::random_device entropy;
        gameRandom().reseed((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    }
    log::openFile(paths::dataDir() / "debug.log");
    installGameStores();
    if (options.lastSpins) {
        writeLastSpins(std::cout);
        return 0;
    }
    // A spin the game was killed in is settled before anything reads the balance.
    const std::optional<SettledSpin> settled = settleInterruptedSpin();

    std::optional<ScriptParse> script;
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            std::fprintf(stderr, "slots: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        script = parseScript(text.str());
        if (!script->ok()) {
            std::fprintf(stderr, "slots: %s: %s\n", options.script.c_str(), script->error.c_str());
            return 2;
        }
    }

    WindowOptions windowOptions;
    windowOptions.headless = options.headless;
    windowOptions.vsync = !options.virtualTime;
    windowOptions.assetsDir = paths::assetsDir();
    if (!options.windowSize.empty()) {
        if (!parseWindowSize(options.windowSize, windowOptions.width, windowOptions.height)) {
            std::fprintf(stderr, "slots: --window takes WIDTHxHEIGHT, as 1440x1080, not %s\n",
                         options.windowSize.c_str());
            return 2;
        }
        windowOptions.windowScreenshots = true;
    }
    std::string error;
    auto window = SdlWindow::open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "slots: %s\n", error.c_str());
        return 1;
    }
    installAudio(openMixerAudio(paths::assetsDir() / "sounds"));

    Stage& st = stage();
    bool quit = false;
    bool interactive = false;
    // The loading screen of the start-up hands over to this scene once its minimum time is over.
    // A staged clock starts at the given local time and moves with the frames, so a scripted run can
    // cross midnight or come back on another day. On virtual time the time the game has been open
    // counts the frames too.
    std::shared_ptr<ManualWallClock> stagedClock;
    if (!options.clock.empty()) {
        const std::optional<LocalDate> at = MissionHelper::parseLocal(options.clock);
        if (!at) {
            std::fprintf(stderr, "slots: --clock takes a local date-time as 2026-03-10T23:58:00, not %s\n",
                         options.clock.c_str());
            return 2;
        }
        stagedClock = std::make_shared<ManualWallClock>();
        stagedClock->setLocal(at->year, at->month, at->day, at->hour, at->minute, at->second);
        (void)setWallClock(stagedClock);
    }
    double runSeconds = 0;
    if (options.virtualTime) InitScript::setRunSecondsSource([&runSeconds] { return runSeconds; });

    registerLobbyScene([&quit] { quit = true; });
    registerLuckySpinScene();
    registerMachineScenes([] { SceneHelper::performSceneTransition(SN_LOBBY, 0.3, 0.1, 0.3); }, [] {
        SpinServices services;
        fillCashServices(services);
        fillMiniGameServices(services);
        fillTutorialServices(services);
        return services;
    });
    // The ad SDK stand-in comes first: the start-up object asks it for the install attribution.
    if (std::string adsError; !startDesktopAds(options.ads, st.overlayLayer(), adsError)) {
        std::fprintf(stderr, "slots: %s\n", adsError.c_str());
        return 2;
    }
    auto session = runStartup(st);
    if (settled && CanvasGlobal::instance() != nullptr) CanvasGlobal::instance()->showToast(settled->message, 3.0);

    std::unique_ptr<ScriptRunner> runner;
    if (script) {
        runner = std::make_unique<ScriptRunner>(script->steps, st, [&window](const std::string& file) {
            return window->screenshot(file);
        });
    }

    auto last = std::chrono::steady_clock::now();
    std::uint64_t frameIndex = 0;
    while (!quit) {
        const auto frameStart = std::chrono::steady_clock::now();
        if (!window->pumpEvents(st)) break;
        const double dt = options.virtualTime
                              ? kFrame
                              : std::min(kMaxFrame, std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;

        runSeconds += dt;
        if (stagedClock) stagedClock->advanceSeconds(dt);
        frameLoop().step(dt);
        st.advance(static_cast<float>(dt));
        const double updated = secondsSince(frameStart);

        // A headless scripted run on the virtual clock has no one watching between screenshots, so
        // a long wait skips drawing most frames and an hour of game time plays in seconds. Under
        // --perf every frame is drawn, so its figures are of real frames.
        ++frameIndex;
        const bool skipDraw = options.headless && options.virtualTime && runner && !options.perf &&
                              !runner->screenshotDue() && frameIndex % 60 != 0;
        if (!skipDraw) {
            const auto drawStart = std::chrono::steady_clock::now();
            window->beginFrame();
            st.draw(window->renderer());
            window->endFrame();
            perf.addFrame(updated, secondsSince(drawStart));
        }
        interactive = interactive || LobbyController::instance() != nullptr;
        if (interactive) perf.markInteractive();

        // After drawing, so a screenshot step saves the frame just drawn, and its taps reach the
        // stage before the next frame's update.
        if (runner) {
            runner->update(dt);
            if (runner->finished()) break;
        }

        if (!options.virtualTime && !window->vsync()) {
            const double spent = secondsSince(frameStart);
            if (spent < kFrame) std::this_thread::sleep_for(std::chrono::duration<double>(kFrame - spent));
        }
    }

    session->quit();
    InitScript::setRunSecondsSource({});
    // Tear the scene down while the renderer and the overlay still exist.
    st.root().findPath("scene")->destroyChildren();
    st.advance(0);
    if (!prefs().save()) log::warn("slots: the settings could not be saved on quit");
    // The overlay's popups go now, while the services they unregister from still exist; left to
    // the stage's own end, they would be deleted after those services at program exit.
    session.reset();
    st.overlayLayer().destroyChildren();
    st.advance(0);
    if (runner && runner->failed()) {
        std::fprintf(stderr, "slots: %s: %s\n", options.script.c_str(), runner->failure().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    CLI::App app{"Slots: spin, win, repeat."};
    Options options;
    app.add_flag("--headless", options.headless, "Run without a visible window (dummy video and audio)");
    app.add_option("--script", options.script, "Play a script of taps, waits and checks, then quit")
        ->check(CLI::ExistingFile);
    app.add_flag("--virtual-time", options.virtualTime, "Advance the clock 1/60 s a frame, as fast as possible");
    app.add_option("--seed", options.seed, "Seed of the game's random source");
    app.add_option("--data-dir", options.dataDir, "Directory of the player's data");
    app.add_option("--clock", options.clock,
                   "Start the wall clock at a local date-time (2026-03-10T23:58:00); it moves with the frames");
    app.add_flag("--last-spins", options.lastSpins, "Print the last spins kept for recall and the totals, then quit");
    app.add_option("--window", options.windowSize,
                   "Window size WIDTHxHEIGHT; screenshots then show the whole window, letter-box and all");
    app.add_flag("--perf", options.perf, "Print start-up time, frame times and peak memory on quit");
    app.add_option("--ads-fill", options.ads.fill, "Stand-in ads: always, never or a fill rate 0..1");
    app.add_option("--ads-show-fail", options.ads.showFail, "Stand-in ads: never, every-other or always fail to show");
    app.add_flag("--ads-close-early", options.ads.closeEarly, "Stand-in ads: rewarded ads close before their reward");
    app.add_flag("--ads-auto-close", options.ads.autoClose, "Stand-in ads: close by themselves when they may");
    app.add_option("--ads-load-seconds", options.ads.loadSeconds, "Stand-in ads: seconds an ad takes to load");
    app.add_flag("--analytics-stdout", options.ads.analyticsStdout, "Also print every analytics event on stdout");
    app.set_version_flag("--version", std::string("slots ") + SLOTS_VERSION);
    CLI11_PARSE(app, argc, argv);

    slots::PerfReport perf(start, options.perf);
    const int code = run(options, perf);
    if (options.perf) std::fputs(perf.text().c_str(), stdout);
    return code;
}
