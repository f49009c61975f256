/*
 * Taps through the settings popup on a stage and checks what lies behind each control: the stored
 * setting, the channel volume, the opened link or the back key listener. The scheduler, tweens and
 * back listeners are shared by the whole process, so they are cleared before and after each test.
 * The settings, device and audio are installed before the sound player and canvas are made. Time
 * moves only when a test runs frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/memory_audio.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/random.hpp"
#include "platform/core/settings.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "progress/game_setting.hpp"
#include "progress/popup_setting.hpp"
#include "progress/sound_manager.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"
#include "shell/disk_stores.hpp"

namespace slots {
namespace {

// The settings popup built from the game's own template, tapped as a player taps it.
class SettingsPopup : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        gameRandom().reseed(3);
        disks_.start();
        GameSetting::init();
        Settings game;
        game.productName = "Lucky Reels";
        game.privacyPolicyPage = "https://luckyreels.example/privacy";
        game.developerPage = "https://luckyreels.example/developer";
        game.supportAddress = "support@luckyreels.example";
        installSettings(game);
        auto recording = std::make_unique<RecordingDevice>();
        recording->appIdentity.productName = "Lucky Reels";
        device_ = recording.get();
        installDevice(std::move(recording));
        auto memory = std::make_unique<MemoryAudio>();
        audio_ = memory.get();
        installAudio(std::move(memory));
        player_ = std::make_unique<SoundManager>();
        canvas_ = std::make_unique<CanvasGlobal>(stage_.overlayLayer());
    }
    // The canvas and the player go first, then the waits and tweens they may have left behind.
    // Destroyed nodes are flushed last, while the stage still exists.
    void TearDown() override {
        canvas_.reset();
        player_.reset();
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        flushDestroyedNodes();
    }

    // Steps the frame loop and the stage by the same amount, at most a sixtieth of a second each
    // time, with the last step taking the remainder. The 1e-9 bound keeps a rounding rest from
    // adding an extra, nearly empty frame.
    void run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 1.0 / 60.0) {
            const double dt = std::min(left, 1.0 / 60.0);
            frameLoop().step(dt);
            stage_.advance(static_cast<float>(dt));
        }
    }

    // A press and a release with a frame after each, so both are processed in turn. The center is
    // read again for the release in case the node moved. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    void tap(PopupSetting& popup, const std::string& path) {
        Node* node = popup.content()->findPath(path);
        ASSERT_NE(node, nullptr) << path;
        stage_.pointerDown(node->worldCenter());
        run(1.0 / 60.0);
        stage_.pointerUp(node->worldCenter());
        run(1.0 / 60.0);
    }

    // The half second of frames gives the popup time to open before the first tap.
    PopupSetting& open() {
        PopupSetting* popup = showPopupSetting();
        EXPECT_NE(popup, nullptr);
        run(0.5);
        return *popup;
    }

    testing::DiskStores disks_;
    // Both raw pointers are borrowed: the installed device and audio own the objects.
    RecordingDevice* device_ = nullptr;
    MemoryAudio* audio_ = nullptr;
    std::unique_ptr<SoundManager> player_;
    // Declared before the canvas, which is built on its overlay layer and so must be destroyed
    // first.
    Stage stage_;
    std::unique_ptr<CanvasGlobal> canvas_;
};

TEST_F(SettingsPopup, ShowsTheSettingsAndTheSupportCode) {
    // Changed before the popup opens, so the popup has to take its state from the setting and not
    // from a tap.
    GameSetting::setVibration(false);
    PopupSetting& popup = open();
    EXPECT_EQ(popup.nodeMusic()->state(), true);
    EXPECT_EQ(popup.nodeSound()->state(), true);
    EXPECT_EQ(popup.nodeVibration()->state(), false);
    Node* off = popup.content()->findPath("vibration/state/negative");
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(off->visibleInTree()) << "the switch shows its off look";
    EXPECT_EQ(popup.textSupportLabel()->text(), "Support Code\n<size=28><color=#34418F>" +
                                                    std::to_string(GameSetting::supportUUID()) +
                                                    "</color></size>");
}

TEST_F(SettingsPopup, TheSwitchesFlipStoreAndReachTheSoundPlayer) {
    player_->playMusic("music_machine", true);
    player_->setMaxScaledMusicVolume(0.5f);
    // Outlasts the half-second fade to the new cap, so the music stands at 0.5 before the taps.
    run(0.6);
    PopupSetting& popup = open();

    tap(popup, "music");
    EXPECT_EQ(popup.nodeMusic()->state(), false);
    EXPECT_EQ(audio_->musicChannel().volume(), 0.0f);
    // The second tap flips the setting back to 1, and the cap of 0.5 still applies to it.
    tap(popup, "music");
    EXPECT_FLOAT_EQ(audio_->musicChannel().volume(), 0.5f) << "back on, up to the screen's cap";

    tap(popup, "sound");
    tap(popup, "vibration");
    EXPECT_EQ(popup.nodeSound()->state(), false);
    EXPECT_EQ(audio_->effectChannel(0).volume(), 0.0f);

    // Reloading from disk shows what the taps stored: music was flipped twice and is on again,
    // sound and vibration once and are off.
    disks_.start();
    GameSetting::init();
    EXPECT_EQ(GameSetting::music(), 1.0f);
    EXPECT_EQ(GameSetting::soundFx(), 0.0f);
    EXPECT_FALSE(GameSetting::isVibrationEnabled());
}

TEST_F(SettingsPopup, TheLinksOpenThePrivacyPageASupportMailAndThePublishersGames) {
    PopupSetting& popup = open();
    tap(popup, "privacy");
    tap(popup, "help");
    tap(popup, "other_games");
    // The links are compared in tap order. The mail subject carries the product name with its
    // spaces written as %20.
    EXPECT_EQ(device_->openedUrls,
              (std::vector<std::string>{
                  "https://luckyreels.example/privacy",
                  "mailto:support@luckyreels.example?subject=Need%20support%20in%20Lucky%20Reels",
                  "https://luckyreels.example/developer"}));
}

TEST_F(SettingsPopup, TheCloseButtonAndTheBackKeyBothCloseIt) {
    PopupSetting& popup = open();
    tap(popup, "close");
    run(0.6);
    EXPECT_FALSE(popup.visibleInTree());

    open();
    BackPressHandler::onBackKey();
    run(0.6);
    EXPECT_FALSE(popup.visibleInTree());
    // Closing must also take the popup's listener off the list, or a later back key would still go
    // to it.
    EXPECT_TRUE(BackPressHandler::listeners().empty());
}

}  // namespace
}  // namespace slots
