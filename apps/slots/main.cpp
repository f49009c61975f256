#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "perf_report.hpp"
#include "spin/machine_screen.hpp"
#include "ads/desktop_ads.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/log.hpp"
#include "platform/core/main_loop.hpp"
#include "platform/core/paths.hpp"
#include "platform/net/http_client.hpp"
#include "platform/core/random.hpp"
#include "platform/core/settings.hpp"
#include "platform/scene/scene_registry.hpp"
#include "platform/scene/script_runner.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text_measure.hpp"
#include "platform/sdl/audio_mixer.hpp"
#include "platform/sdl/sdl_renderer.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/store/game_stores.hpp"
#include "platform/store/preferences.hpp"
#include "progress/game_setting.hpp"
#include "progress/popup_setting.hpp"
#include "shell/application_pause.hpp"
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
    bool verbose = false;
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

// The whole game between start and quit. Its parts live on the heap, because in a browser the
// frames come after main() has returned.
class Game {
  public:
    Game(const Options& options, slots::PerfReport& perf) : options_(options), perf_(perf) {}

    // Everything up to the first frame; an exit status when the game cannot start, else nothing.
    std::optional<int> start();
    // One frame; false once the game is over (the window closed, the script ended).
    bool frame(bool shown);
    // Whether the next frame must take a real frame's time: the display does not pace it, or a
    // virtual clock waits for the network.
    [[nodiscard]] bool paced() const;
    // The quit: the session's bookkeeping, the stores saved, the scenes torn down; the exit status.
    int finish();
    // The page or app may be stopped without a quit: what is in memory is saved now.
    void suspend();
    // Closes the window and drops the script, before the program's own statics go.
    void release();

  private:
    const Options& options_;
    slots::PerfReport& perf_;
    std::unique_ptr<slots::SdlWindow> window_;
    std::shared_ptr<slots::ManualWallClock> stagedClock_;
    std::unique_ptr<slots::GameSession> session_;
    std::unique_ptr<slots::ScriptRunner> runner_;
    bool quit_ = false;
    bool interactive_ = false;
    double runSeconds_ = 0;
    std::chrono::steady_clock::time_point last_;
    std::uint64_t frameIndex_ = 0;
};

std::optional<int> Game::start() {
    using namespace slots;
    const Options& options = options_;
    if (!options.dataDir.empty()) paths::setDataDir(options.dataDir);
    // Without --seed every start plays a new game; a seed replays one exactly.
    if (options.seed) {
        gameRandom().reseed(*options.seed);
    } else {
        std::random_device entropy;
        gameRandom().reseed((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    }
    // The terminal tells where the game keeps its data, then only warnings and errors; the whole log
    // is in the data directory.
    log::setQuiet(!options.verbose);
    log::openFile(paths::dataDir() / "debug.log");
    if (!options.lastSpins) {
        std::error_code ec;
        const std::filesystem::path data = std::filesystem::absolute(paths::dataDir(), ec);
        log::notice(settings().productName + " " + SLOTS_VERSION + ": the player's data is in " +
                    (ec ? paths::dataDir() : data).string() + ", the full log in its debug.log");
    }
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
    windowOptions.title = settings().productName;
    if (!options.windowSize.empty()) {
        if (!parseWindowSize(options.windowSize, windowOptions.width, windowOptions.height)) {
            std::fprintf(stderr, "slots: --window takes WIDTHxHEIGHT, as 1440x1080, not %s\n",
                         options.windowSize.c_str());
            return 2;
        }
        windowOptions.windowScreenshots = true;
    }
    std::string error;
    window_ = SdlWindow::open(windowOptions, error);
    if (!window_) {
        std::fprintf(stderr, "slots: %s\n", error.c_str());
        return 1;
    }
    // Lines laid out before they are drawn (the withdrawal ticker) measure with the screen's fonts.
    setTextMeasurer(&window_->renderer());
    installAudio(openMixerAudio(paths::assetsDir() / "sounds"));

    Stage& st = stage();
    // The loading screen of the start-up hands over to this scene once its minimum time is over.
    // A staged clock starts at the given local time and moves with the frames, so a scripted run can
    // cross midnight or come back on another day. On virtual time the time the game has been open
    // counts the frames too.
    if (!options.clock.empty()) {
        const std::optional<LocalDate> at = MissionHelper::parseLocal(options.clock);
        if (!at) {
            std::fprintf(stderr, "slots: --clock takes a local date-time as 2026-03-10T23:58:00, not %s\n",
                         options.clock.c_str());
            return 2;
        }
        stagedClock_ = std::make_shared<ManualWallClock>();
        stagedClock_->setLocal(at->year, at->month, at->day, at->hour, at->minute, at->second);
        (void)setWallClock(stagedClock_);
    }
    if (options.virtualTime) InitScript::setRunSecondsSource([this] { return runSeconds_; });

    registerLobbyScene([this] { quit_ = true; });
    registerLuckySpinScene();
    registerMachineScenes(
        [] {
            preloadLobbyPictures();
            SceneHelper::performSceneTransition(kSceneLobby, 0.3, 0.1, 0.3);
        },
        [] {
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
    StartupOptions startup;
    startup.screenSize = {static_cast<float>(windowOptions.width), static_cast<float>(windowOptions.height)};
    session_ = runStartup(st, std::move(startup));
    if (settled && CanvasGlobal::instance() != nullptr) CanvasGlobal::instance()->showToast(settled->message, 3.0);

    if (script) {
        runner_ = std::make_unique<ScriptRunner>(script->steps, st, [this](const std::string& file) {
            return window_->screenshot(file);
        });
        runner_->setOnFocus([](bool focused) { ApplicationPause::setPaused(!focused); });
    }
    window_->setOnBackground([](bool away) { ApplicationPause::setPaused(away); });
    last_ = std::chrono::steady_clock::now();
    return std::nullopt;
}

bool Game::frame(bool shown) {
    using namespace slots;
    const Options& options = options_;
    Stage& st = stage();
    if (quit_) return false;
    const auto frameStart = std::chrono::steady_clock::now();
    if (!window_->pumpEvents(st)) return false;
    const double dt = options.virtualTime
                          ? kFrame
                          : std::min(kMaxFrame, std::chrono::duration<double>(frameStart - last_).count());
    last_ = frameStart;

    runSeconds_ += dt;
    if (stagedClock_) stagedClock_->advanceSeconds(dt);
    // In the background the game clock stands still and the screen with it; real time goes on.
    const double played = frameLoop().step(dt);
    st.advance(static_cast<float>(played));
    const double updated = secondsSince(frameStart);

    // A headless scripted run on the virtual clock has no one watching between screenshots, so
    // a long wait skips drawing most frames and an hour of game time plays in seconds. Under
    // --perf every frame is drawn, so its figures are of real frames. A frame the loop runs ahead
    // of the display (not shown) is drawn only for a screenshot.
    ++frameIndex_;
    const bool screenshotDue = runner_ && runner_->screenshotDue();
    const bool skipDraw = (options.headless && options.virtualTime && runner_ && !options.perf &&
                           !screenshotDue && frameIndex_ % 60 != 0) ||
                          (!shown && !screenshotDue);
    if (!skipDraw) {
        const auto drawStart = std::chrono::steady_clock::now();
        const double drawCpuStart = threadCpuSeconds();
        window_->beginFrame();
        st.draw(window_->renderer());
        window_->endFrame();
        perf_.addFrame(updated, secondsSince(drawStart), threadCpuSeconds() - drawCpuStart);
    }
    interactive_ = interactive_ || LobbyController::instance() != nullptr;
    if (interactive_) perf_.markInteractive();

    // After drawing, so a screenshot step saves the frame just drawn, and its taps reach the
    // stage before the next frame's update.
    if (runner_) {
        runner_->update(dt);
        if (runner_->finished()) return false;
    }
    return !quit_;
}

bool Game::paced() const {
    // On the virtual clock a request in flight is waited for at the pace of a real frame: the
    // game's clock runs no faster than the reward server answers, as it would for a player, so
    // a scripted wait for an answer holds on a busy machine too.
    return options_.virtualTime ? slots::httpClient().pending() > 0 : !window_->vsync();
}

void Game::suspend() {
    using namespace slots;
    if (!prefs().save()) log::warn("slots: the settings could not be saved");
    if (!protectedPrefs().save()) log::warn("slots: the protected store could not be saved");
}

int Game::finish() {
    using namespace slots;
    Stage& st = stage();
    perf_.setDrawing(window_->drawingReport());
    session_->quit();
    InitScript::setRunSecondsSource({});
    // Tear the scene down while the renderer and the overlay still exist.
    st.root().findPath("scene")->destroyChildren();
    st.advance(0);
    if (!prefs().save()) log::warn("slots: the settings could not be saved on quit");
    // The overlay's popups go now, while the services they unregister from still exist; left to
    // the stage's own end, they would be deleted after those services at program exit.
    session_.reset();
    st.overlayLayer().destroyChildren();
    st.advance(0);
    const bool failed = runner_ && runner_->failed();
    if (failed) std::fprintf(stderr, "slots: %s: %s\n", options_.script.c_str(), runner_->failure().c_str());
    release();
    return failed ? 1 : 0;
}

void Game::release() {
    slots::setTextMeasurer(nullptr);
    runner_.reset();
    session_.reset();
    window_.reset();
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
    app.add_flag("--verbose", options.verbose, "Print the whole log on the terminal, not only warnings and errors");
    app.add_option("--ads-fill", options.ads.fill, "Stand-in ads: always, never or a fill rate 0..1");
    app.add_option("--ads-show-fail", options.ads.showFail, "Stand-in ads: never, every-other or always fail to show");
    app.add_flag("--ads-close-early", options.ads.closeEarly, "Stand-in ads: rewarded ads close before their reward");
    app.add_flag("--ads-auto-close", options.ads.autoClose, "Stand-in ads: close by themselves when they may");
    app.add_option("--ads-load-seconds", options.ads.loadSeconds, "Stand-in ads: seconds an ad takes to load");
    app.add_flag("--analytics-stdout", options.ads.analyticsStdout, "Also print every analytics event on stdout");
    app.set_version_flag("--version", std::string("slots ") + SLOTS_VERSION);
    CLI11_PARSE(app, argc, argv);

    // Both live to the end of the program: in a browser that is after main() has returned.
    static Options kept;
    kept = std::move(options);
    static slots::PerfReport perf(start, kept.perf);
    static Game game(kept, perf);
    if (const std::optional<int> code = game.start()) {
        game.release();
        return *code;
    }
    slots::onSuspend([] { game.suspend(); });
    slots::MainLoop loop;
    loop.frame = [](bool shown) { return game.frame(shown); };
    loop.finish = [] {
        const int code = game.finish();
        if (kept.perf) std::fputs(perf.text().c_str(), stdout);
        return code;
    };
    loop.paced = [] { return game.paced(); };
    loop.runAhead = kept.virtualTime;
    return slots::runMainLoop(std::move(loop));
}
