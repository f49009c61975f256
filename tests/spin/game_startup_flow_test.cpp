/*
 * Starts the game on a stage of its own and follows a first start to its end: loading screen,
 * handover to the lobby, quitting, and what the stores then hold. Stores, audio and the lobby
 * scene are set up by the fixture, so the startup code runs against known pieces. Frame time moves
 * only through run(), which steps the frame loop and then the stage. Scheduler, tweens and back
 * handlers are shared by the process, hence the clearing before and after.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/memory_audio.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/scene/scene_registry.hpp"
#include "platform/scene/stage.hpp"
#include "platform/sdk/quillo_sdk.hpp"
#include "platform/store/preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/game_setting.hpp"
#include "progress/sound_manager.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/disk_stores.hpp"
#include "shell/init_script.hpp"
#include "shell/online_time.hpp"
#include "shell/scene_helper.hpp"
#include "spin/game_startup.hpp"

namespace slots {
namespace {

// The whole start of the game on a stage of its own, from the first frame to quitting.
class GameStart : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        resetQuilloSdk();
        disks_.start();
        installAudio(std::make_unique<MemoryAudio>());
        scenes().add(kSceneLobby, [] { return std::make_unique<Node>("lobby_scene"); });
        SceneHelper::setSceneLoader([this](std::string_view scene) { return scenes().load(scene, stage_); });
    }
    void TearDown() override {
        session_.reset();
        // The loader captures the fixture, so it is taken out before the fixture goes.
        SceneHelper::setSceneLoader({});
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }

    void run(double seconds) {
        // Cuts the time into frames of 1/60 s with a shorter last one. The 1e-9 bound keeps
        // rounding left by the subtractions from adding an almost empty frame.
        for (double left = seconds; left > 1e-9; left -= 1.0 / 60.0) {
            const double dt = std::min(left, 1.0 / 60.0);
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }

    testing::DiskStores disks_;
    Stage stage_;
    std::unique_ptr<GameSession> session_;
};

TEST_F(GameStart, BringsTheGameUpHandsOverToTheLobbyAndRecordsTheDayOnQuit) {
    ScopedManualWallClock clock;
    clock->setLocal(2026, 12, 23, 20, 0, 0);
    session_ = runStartup(stage_, {});

    EXPECT_NE(CanvasGlobal::instance(), nullptr);
    EXPECT_NE(InitScript::instance(), nullptr);
    EXPECT_NE(SoundManager::instance(), nullptr);
    EXPECT_EQ(CoinHelper::coins(), CoinHelper::kDefaultCoins);
    EXPECT_NE(GameSetting::supportUUID(), 0);
    EXPECT_NE(stage_.overlayLayer().child("LoadingScene"), nullptr);

    run(5.0);
    EXPECT_EQ(stage_.scene(), nullptr) << "a first start shows the loading screen for 5 s";
    run(0.3);
    ASSERT_NE(stage_.scene(), nullptr);
    EXPECT_EQ(stage_.scene()->name(), "lobby_scene");
    run(0.6);
    EXPECT_EQ(stage_.overlayLayer().child("LoadingScene"), nullptr);

    stage_.keyDown(Key::Escape);  // nobody listens in this bare lobby: nothing happens

    // Quitting twice must count one session; the check below would otherwise read 2.
    session_->quit();
    session_->quit();
    disks_.start();
    EXPECT_EQ(prefs().getInt("sessions"), 1);
    // The date is packed as year, month, day: 2026 * 10000 + 12 * 100 + 23.
    EXPECT_EQ(OnlineTime::lastOnlineDate(), 20261223);
}

}  // namespace
}  // namespace slots
