// Plays each mini-game and reward feature once, headless on the virtual clocks, and saves a
// screenshot of every step: a daily sign-in and an online reward, a wheel spin, a plinko drop, a
// scratch card opened by drag paths, a mission step and a stamp unboxed. With --play it opens a
// window with a button for each feature instead, to play them by hand.
//
//   minigames-walk --out DIR [--data-dir DIR] [--seed N]
//   minigames-walk --play [--data-dir DIR] [--seed N]

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ads/ad_manager.hpp"
#include "minigames/app_time.hpp"
#include "minigames/mini_game_helper.hpp"
#include "minigames/minigames_install.hpp"
#include "minigames/mission_helper.hpp"
#include "minigames/popup_3day_mission.hpp"
#include "minigames/popup_daily_reward.hpp"
#include "minigames/popup_mini_plinko.hpp"
#include "minigames/popup_scratch_card.hpp"
#include "minigames/popup_stamp.hpp"
#include "minigames/popup_wheel_bonus.hpp"
#include "minigames/scratch_mask.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "platform/sdl/sdl_renderer.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/store/game_stores.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "shell/canvas_global.hpp"

namespace {

using namespace slots;

// 1/64 has an exact binary form, so adding it up does not drift: 64 frames make exactly 1.0 s,
// which 1/60 would not promise.
constexpr double kFrame = 1.0 / 64.0;

// Plays frames and taps on virtual time and counts failures for the result. `appSeconds_` refers
// to the variable in main() that the app's time source reads, so both move together and the
// variable must outlive this object.
class Walk {
  public:
    Walk(SdlWindow& window, Stage& stage, std::filesystem::path out, double& appSeconds)
        : window_(window), stage_(stage), out_(std::move(out)), appSeconds_(appSeconds) {}

    void run(double seconds) {
        // Rounds a time up to whole frames: 0.9 s is 57.6 frames, so 58 are run. The small
        // tolerance keeps a rounding error just above a whole frame from adding another.
        for (double t = 0; t + 1e-9 < seconds; t += kFrame) {
            // The app time moves before the step, so code run within the frame reads the time at
            // its end.
            appSeconds_ += kFrame;
            frameLoop().step(kFrame);
            stage_.advance(static_cast<float>(kFrame));
        }
    }
    void shot(const std::string& name) {
        window_.beginFrame();
        stage_.draw(window_.renderer());
        window_.endFrame();
        const std::string error = window_.screenshot(out_ / (name + ".png"));
        std::printf("%s %s\n", error.empty() ? "saved" : "FAILED", (out_ / (name + ".png")).c_str());
        if (!error.empty()) ++failures;
    }
    bool check(bool ok, const char* what) {
        std::printf("%s %s\n", ok ? "ok" : "FAILED", what);
        if (!ok) ++failures;
        return ok;
    }
    void tap(const Node& node) {
        // The point is taken once, so the release lands where the press did even if the node moves
        // in between. Press and release fall on separate frames, as with a real finger.
        const Vec2 at = node.worldCenter();
        stage_.pointerDown(at);
        run(kFrame);
        stage_.pointerUp(at);
        run(kFrame);
    }
    void tapAt(Vec2 at) {
        stage_.pointerDown(at);
        run(kFrame);
        stage_.pointerUp(at);
        run(kFrame);
    }
    // A finger drawn across a node, from one local point to another, over a third of a second.
    void drag(const Node& node, Vec2 from, Vec2 to) {
        // Both ends are turned into stage points before the press, so the stroke does not follow a
        // node that moves meanwhile.
        const Vec2 a = node.toWorld(from);
        const Vec2 b = node.toWorld(to);
        stage_.pointerDown(a);
        // Starts at 1 because the press already stands at the first point, and ends at 20/20,
        // exactly on the last. From -310 to 310 each move covers 31 units, short enough to leave a
        // path rather than two dots.
        for (int i = 1; i <= 20; ++i) {
            stage_.pointerMove(a + (b - a) * (static_cast<float>(i) / 20.0f));
            run(kFrame);
        }
        stage_.pointerUp(b);
        run(kFrame);
    }
    template <class P>
    P* open() const {
        auto* popup = dynamic_cast<P*>(CanvasGlobal::instance()->cached(P::kTypeName));
        return popup != nullptr && popup->state() == Popup::State::Open ? popup : nullptr;
    }
    int failures = 0;

  private:
    SdlWindow& window_;
    Stage& stage_;
    std::filesystem::path out_;
    double& appSeconds_;
};

// The steps build on each other: the mission check counts the scratch card opened before it, and
// the key checks expect the counts of a fresh player. A popup that does not open ends the walk, as
// the next lines use its pointer.
int walk(Walk& w) {
    // Daily sign-in, then the first online reward five minutes into the run.
    PopupDailyReward* daily = showPopupDailyReward();
    if (!w.check(daily != nullptr, "the daily reward popup opens")) return 1;
    w.run(1);
    w.shot("01_daily_reward");
    // Both payments are measured from this one reading: 200,000 after the sign-in, then 300,000
    // once the online reward has added its 100,000.
    const std::int64_t coins = CoinHelper::coins();
    daily->onClickButtonSignDailyReward();
    w.run(1);
    w.shot("02_daily_signed");
    w.check(CoinHelper::coins() - coins == 200000, "day 1 pays 200,000 coins");
    // Five minutes are 19,200 frames; they pass on the virtual clocks, not in real time.
    w.run(5 * 60);
    // Brings the online rewards up to date with the minutes just played before one is claimed.
    daily->refreshOnlineGroup();
    daily->onClickButtonClaimOnlineReward();
    w.run(1);
    w.shot("03_online_reward");
    w.check(CoinHelper::coins() - coins == 300000, "the 5-minute reward pays 100,000 coins");
    w.run(3);
    daily->close();
    w.run(1);

    // One wheel spin.
    PopupWheelBonus* wheel = showPopupWheelBonus();
    if (!w.check(wheel != nullptr, "the bonus wheel opens")) return 1;
    w.run(2.6);
    w.shot("04_wheel_ready");
    const std::int64_t beforeWheel = CoinHelper::coins();
    wheel->onClickButtonSpinFree();
    w.run(3);
    w.shot("05_wheel_spinning");
    w.run(8);
    w.shot("06_wheel_landed");
    w.run(2);
    // Which sector comes up depends on the random source, so the check asks for a gain and not for
    // a fixed sum. It comes 13 s after the spin started, when the wheel has been pictured at rest.
    w.check(CoinHelper::coins() > beforeWheel, "the wheel pays the sector it landed on");
    w.run(3);
    wheel->close();
    w.run(1);

    // One plinko drop, then Take.
    PopupMiniPlinko* plinko = showPopupMiniPlinko();
    if (!w.check(plinko != nullptr, "plinko opens")) return 1;
    w.run(1.6);
    w.shot("07_plinko_tutorial");
    // The first opening explains the board; two taps take the player through it.
    for (int step = 0; step < 2; ++step) {
        w.tapAt({960, 540});
        w.run(1.5);
    }
    w.shot("07_plinko_ready");
    // The board is found by its path in the popup's content, so renaming a node on that path stops
    // the walk here.
    const Node* board = plinko->content()->findPath("window/board_touch");
    if (!w.check(board != nullptr, "the plinko board takes taps")) return 1;
    w.tap(*board);
    w.run(0.9);
    w.shot("08_plinko_falling");
    // Where and when the ball lands is not fixed, so this waits in small steps. Each 0.05 s rounds
    // up to four frames, 0.0625 s, so the wait ends after 12.5 s at the latest.
    for (int i = 0; i < 200 && plinko->landings().empty(); ++i) w.run(0.05);
    w.check(!plinko->landings().empty(), "the ball lands in a cell");
    w.run(2.2);
    w.shot("09_plinko_landed");
    const std::int64_t beforeTake = CoinHelper::coins();
    // The total is read before Take, so that it can be compared with the coins paid even if taking
    // resets it.
    const std::int64_t won = plinko->totalWin();
    plinko->onClickButtonTake();
    w.run(1.2);
    w.shot("10_plinko_paid");
    w.check(CoinHelper::coins() - beforeTake == won, "Take pays the plinko total");
    // Two left after one ball means a start with three, which an already used data directory may
    // not have.
    w.check(MiniGameHelper::plinkoKeys() == 2, "Take used the dropped ball");
    w.run(3);

    // A scratch card opened by drag paths.
    PopupScratchCard* card = showPopupScratchCard();
    if (!w.check(card != nullptr, "the scratch card opens")) return 1;
    w.run(1);
    w.shot("11_scratch_covered");
    // Three nearly level strokes, 70 units apart in the mask's own coordinates, cover the upper
    // half; each one drifts by 10 units on its way across.
    for (float y : {-70.0f, 0.0f, 70.0f}) w.drag(card->highMask(), {-310, y}, {310, y + 10});
    w.run(0.2);
    w.shot("12_scratch_upper_scratched");
    w.run(0.8);
    // This stroke and the next slope against each other and cross at x 62, y 0; a level one at y
    // 85 then takes the edge they leave.
    w.drag(card->lowMask(), {-310, -60}, {310, 40});
    w.shot("13_scratch_lower_path");
    w.drag(card->lowMask(), {-310, 60}, {310, -40});
    w.drag(card->lowMask(), {-310, 85}, {310, 85});
    w.run(1.6);
    w.shot("14_scratch_revealed");
    w.check(card->revealedCards() == 1, "three strokes a half reveal the card");
    w.run(3);
    const std::int64_t beforeClose = CoinHelper::coins();
    // The won coins are read while the card is still open, because closing it is what pays them.
    const int scratched = card->totalWonCoins();
    card->close();
    w.run(1);
    w.check(CoinHelper::coins() - beforeClose == scratched, "closing pays the scratched coins");
    w.run(3);

    // The mission counts the card scratched today.
    Popup3DayMission* mission = showPopup3DayMission();
    if (!w.check(mission != nullptr, "the mission popup opens")) return 1;
    w.run(1.5);
    w.shot("15_mission");
    // Index 0 is day 1. The wall clock was set to noon, far from midnight, so the scratch and this
    // query belong to the same day.
    w.check(MissionHelper::getTaskProgress(MissionType::ScratchCard, 0) == 1,
            "the scratched card counts for day 1");
    mission->close();
    w.run(1);

    // One stamp unboxed.
    PopupStamp* album = showPopupStamp();
    if (!w.check(album != nullptr, "the stamp album opens")) return 1;
    w.run(1);
    w.shot("16_stamps_album");
    album->onClickButtonNewStamp();
    w.run(2);
    w.shot("17_stamps_new");
    // The new stamps have to be on show before the tap, hence the click and the two seconds above.
    w.tap(*album->newStamps().cards()[0].root);
    w.run(1.2);
    w.shot("18_stamp_unboxed");
    w.check(MiniGameHelper::stampKeys() == 2, "the unboxed stamp used a key");
    album->onClickButtonCollection();
    w.run(0.5);
    w.shot("19_stamp_collections");
    return w.failures == 0 ? 0 : 1;
}

// A window with one button a feature, for playing them by hand.
void addMenu(Stage& stage) {
    // A plain function pointer is enough because the lambdas capture nothing. They name Popup* as
    // their result so that functions returning different popup types fit one table.
    struct Entry {
        const char* label;
        Popup* (*open)();
    };
    static const Entry entries[] = {
        {"DAILY", []() -> Popup* { return showPopupDailyReward(); }},
        {"WHEEL", []() -> Popup* { return showPopupWheelBonus(); }},
        {"PLINKO", []() -> Popup* { return showPopupMiniPlinko(); }},
        {"SCRATCH", []() -> Popup* { return showPopupScratchCard(); }},
        {"MISSION", []() -> Popup* { return showPopup3DayMission(); }},
        {"STAMPS", []() -> Popup* { return showPopupStamp(); }},
    };
    // The buttons are 250 wide and 280 apart, which leaves gaps of 30; the six stand at x 260 to
    // 1660.
    float x = 260;
    for (const Entry& entry : entries) {
        auto& button = stage.overlayLayer().emplaceChild<Button>(entry.label);
        button.setBackground(Fill{Color::rgb(0x7E57C2), Color::rgb(0x4527A0), 24});
        button.setSize({250, 90});
        button.setPosition({x, 980});
        // The popups share this layer, and the low order keeps the buttons beneath siblings with a
        // higher one.
        button.setZOrder(-100);
        // The pointer is copied into the handler, which runs long after the loop variable is gone.
        button.setOnClick([open = entry.open] { (void)open(); });
        auto& label =
            button.emplaceChild<Text>("label", entry.label, TextStyle{36, Color::rgb(0xFFFFFF), true});
        label.setSize({240, 80});
        x += 280;
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace slots;
    CLI::App app{"Plays every mini-game once and saves screenshots, or opens them to play by hand"};
    std::string out = "minigames-walk";
    std::string dataDir;
    std::uint64_t seed = 7;
    bool play = false;
    app.add_option("--out", out, "Directory for the screenshots");
    app.add_option("--data-dir", dataDir, "The player's data directory (a fresh one for the walk)");
    app.add_option("--seed", seed, "Seed of the game's random source");
    app.add_flag("--play", play, "Open a window to play the mini-games by hand");
    CLI11_PARSE(app, argc, argv);

    if (!dataDir.empty()) {
        // A walk starts from an empty player, so the directory named by --data-dir is deleted with
        // all it holds. With --play it is kept, and progress carries over.
        if (!play) std::filesystem::remove_all(dataDir);
        paths::setDataDir(dataDir);
    }
    // Seeded before the helpers are initialised, so that what they draw also follows from the
    // seed.
    gameRandom().reseed(seed);
    if (!play) std::filesystem::create_directories(out);
    log::setQuiet(!play);
    installGameStores();

    WindowOptions options;
    options.headless = !play;
    // A played window is paced by the display; the headless walk has no reason to wait for one.
    options.vsync = play;
    options.assetsDir = paths::assetsDir();
    std::string error;
    auto window = SdlWindow::open(options, error);
    if (!window) {
        std::fprintf(stderr, "minigames-walk: %s\n", error.c_str());
        return 2;
    }
    Stage& st = stage();
    int result = 0;
    {
        CanvasGlobal canvas(st.overlayLayer());
        AdManager::setEditorMode(true);
        CoinHelper::initCoins();
        LevelHelper::initLevel();
        MiniGameHelper::init();
        installMiniGames();
        if (play) {
            MissionHelper::init();
            addMenu(st);
            auto last = std::chrono::steady_clock::now();
            while (window->pumpEvents(st)) {
                const auto now = std::chrono::steady_clock::now();
                // Limits a frame to 0.1 s, so after a stall of 2 s the game moves on by 0.1 s
                // instead of jumping.
                const double dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
                last = now;
                frameLoop().step(dt);
                st.advance(static_cast<float>(dt));
                window->beginFrame();
                st.draw(window->renderer());
                window->endFrame();
            }
        } else {
            // The walk runs on virtual time: the wall clock stands at noon and the app's running
            // time moves with the frames.
            ScopedManualWallClock clock;
            clock->setLocal(2026, 3, 10, 12, 0, 0);
            double appSeconds = 0;
            // The source reads a local variable by reference, so it must be taken out again before
            // this block ends. MissionHelper::init comes after it and the clock, so that it starts
            // on virtual time.
            setAppSecondsSource([&appSeconds] { return appSeconds; });
            MissionHelper::init();
            Walk w(*window, st, out, appSeconds);
            result = walk(w);
            // An empty function replaces the lambda while `appSeconds` is still alive; left in
            // place, it would refer to a dead variable.
            setAppSecondsSource({});
            std::printf("%s\n", result == 0 ? "mini-games walk passed" : "mini-games walk FAILED");
        }
        // The popups are destroyed before the canvas they were opened through goes out of scope.
        st.overlayLayer().destroyChildren();
        st.advance(0);
    }
    return result;
}
