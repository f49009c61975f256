/*
 * Checks how the sound player spreads effects over channels, chooses and fades the music, and
 * falls silent for ads and for the background. A memory audio device records each play, and tests
 * move time forward by running the frame loop. The player is made after the audio and the settings
 * are in place, and it starts a three-second wait for the first music. Ad and pause events reach
 * it without a direct call, while volume settings need either a dispatcher or an explicit call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/memory_audio.hpp"
#include "platform/audio/sound_library.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/paths.hpp"
#include "progress/game_setting.hpp"
#include "progress/sound_manager.hpp"
#include "shell/application_pause.hpp"
#include "shell/disk_stores.hpp"

namespace slots {
namespace {

class SoundPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        scheduler().clear();
        tweens().killAll();
        // Three effect channels are few enough for the fourth effect to show the turn starting
        // over.
        auto memory = std::make_unique<MemoryAudio>(3);
        device_ = memory.get();
        installAudio(std::move(memory));
        disks_.start();
        GameSetting::init();
        player_ = std::make_unique<SoundManager>();
    }
    void TearDown() override {
        player_.reset();
        scheduler().clear();
        tweens().killAll();
        // Replaces the test's audio, so device_ must not be used after this.
        installAudio(std::make_unique<MemoryAudio>(8, std::nullopt, false));
    }

    void run(double seconds) { frameLoop().runFor(seconds); }
    // Goes through device_ on each call, so it follows a test that installs another device.
    AudioChannel& music() { return device_->musicChannel(); }

    testing::DiskStores disks_;
    MemoryAudio* device_ = nullptr;
    std::unique_ptr<SoundManager> player_;
};

TEST_F(SoundPlayer, EffectsTakeTheChannelsInTurnAtTheEffectVolume) {
    GameSetting::setSoundFxVolume(0.5f);
    player_->playReelStop();
    player_->playButtonClick();
    player_->playLevelUp();
    player_->playCoinFlyIn();
    player_->playCoinGemBigExplode();  // plays nothing and takes no channel

    std::vector<std::string> channels;
    for (const auto& p : device_->plays()) channels.push_back(p.channel + ":" + p.sound);
    // Four effects on three channels: the fourth goes back to effect0. The silent explosion must
    // leave no entry and must not move the turn.
    EXPECT_EQ(channels, (std::vector<std::string>{"effect0:reel_stop", "effect1:button_click",
                                                  "effect2:level_up", "effect0:coin_fly_in"}));
    EXPECT_FLOAT_EQ(device_->plays()[0].volume, 0.5f);
    // The index names the channel for the next effect: after channels 0, 1, 2 and 0 it is 1.
    EXPECT_EQ(player_->soundSourceIndex(), 1);
}

TEST_F(SoundPlayer, TheReelScrollLoopsOnTheChannelItsCallerStops) {
    AudioChannel& reel = player_->playReelScroll();
    // Comparing addresses shows that the caller gets the device's own channel, kept apart from the
    // effect channels taken in turn, so its stop acts on the sound itself.
    EXPECT_EQ(&reel, &device_->stoppableChannel());
    EXPECT_TRUE(reel.isPlaying());
    EXPECT_TRUE(reel.isLooping());
    reel.stop();
    EXPECT_FALSE(reel.isPlaying());
}

TEST_F(SoundPlayer, MusicStartsThreeSecondsAfterThePlayerIsMade) {
    // 2.9 seconds fall just short of the wait, and 0.2 more take it past three.
    run(2.9);
    EXPECT_FALSE(music().isPlaying());
    run(0.2);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(music().isLooping());
    EXPECT_EQ(music().sound(), "music_lobby");
}

TEST_F(SoundPlayer, AScreenChosenBeforeTheMusicStartsPicksTheFirstLoop) {
    // Before the wait is over the choice is only remembered; nothing may play yet.
    player_->playSceneMusic("music_china");
    EXPECT_FALSE(music().isPlaying());
    run(3.1);
    int musicPlays = 0;
    // A single music play shows that the lobby loop was not started first and then replaced.
    for (const auto& p : device_->plays()) musicPlays += p.channel == "music" ? 1 : 0;
    EXPECT_EQ(musicPlays, 1);
    EXPECT_EQ(music().sound(), "music_china");
    EXPECT_TRUE(music().isLooping());
}

TEST_F(SoundPlayer, EachScreenSwitchesToItsLoopButTheLoopPlayingGoesOn) {
    auto withFiles = std::make_unique<MemoryAudio>(3, paths::assetsDir() / "sounds");
    device_ = withFiles.get();
    // Installed before the first three seconds are over, so the opening lobby loop already starts
    // on this device.
    installAudio(std::move(withFiles));
    run(3.1);
    ASSERT_EQ(music().sound(), "music_lobby");
    struct Step {
        const char* clip;
        const char* playing;
        bool restarted;
    };
    // The steps build on each other, so their order matters. Asking for the loop already playing
    // must not restart it, and a clip with no sound or an empty name leaves music_china running.
    for (const Step& step :
         {Step{"music_china", "music_china", true}, Step{"music_china", "music_china", false},
          Step{"music_nowhere", "music_china", false}, Step{"", "music_china", false},
          Step{"music_lobby", "music_lobby", true}}) {
        // Cleared for each step, so the count below covers this step alone.
        device_->clearPlays();
        player_->playSceneMusic(step.clip);
        EXPECT_EQ(music().sound(), step.playing) << step.clip;
        EXPECT_TRUE(music().isPlaying()) << step.clip;
        EXPECT_EQ(device_->plays().size(), step.restarted ? 1u : 0u) << step.clip;
    }
}

TEST_F(SoundPlayer, AnAdvertisementSilencesEverythingAndRestoresWhatPlayed) {
    struct Case {
        bool musicPlaying;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        music().stop();
        if (c.musicPlaying) player_->playMusic("music_machine", true);
        player_->playReelStop();
        // The index is the next channel, so the last one used is one before it. Adding 2 modulo 3
        // steps back without going negative: index 1 gives 3 % 3 = 0.
        AudioChannel& effect = device_->effectChannel((player_->soundSourceIndex() + 2) % 3);

        AdActionEvent::trigger(AdAction::Show);
        EXPECT_FALSE(music().isPlaying());
        EXPECT_FALSE(effect.isPlaying());
        EXPECT_EQ(device_->listenerVolume(), 0.0f);
        // Whether music was playing is noted when the ad shows, so that hiding it does not start
        // music that was off.
        EXPECT_EQ(player_->isMusicPlayingOnPause(), c.musicPlaying);

        AdActionEvent::trigger(AdAction::Hide);
        EXPECT_EQ(music().isPlaying(), c.musicPlaying) << "music was playing: " << c.musicPlaying;
        EXPECT_TRUE(effect.isPlaying());
        EXPECT_EQ(device_->listenerVolume(), 1.0f);
    }
}

// A window that loses the focus is a phone app sent to the background: the game clock stands still,
// the sound pauses, and it all comes back as it was; under an ad it waits for the ad to hide.
TEST_F(SoundPlayer, TheBackgroundPausesTheGameAndTheSoundAndTheFrontRestoresThem) {
    struct Case {
        const char* name;
        bool musicPlaying;
        bool underAnAd;
    };
    for (const Case c : {Case{"music on", true, false}, Case{"music off", false, false}, Case{"under an ad", true, true}}) {
        SCOPED_TRACE(c.name);
        music().stop();
        if (c.musicPlaying) player_->playMusic("music_machine", true);
        player_->playReelStop();
        AudioChannel& effect = device_->effectChannel((player_->soundSourceIndex() + 2) % 3);
        // The ad has already silenced the sound when the pause comes, so two reasons for silence
        // overlap.
        if (c.underAnAd) AdActionEvent::trigger(AdAction::Show);

        ApplicationPause::setPaused(true);
        EXPECT_FALSE(music().isPlaying());
        EXPECT_FALSE(effect.isPlaying());
        int fired = 0;
        Owner waits;
        // Set while paused and shorter than the two seconds run below, so it would fire if game
        // time still moved.
        scheduler().after(waits, 0.5, [&] { ++fired; });
        const double before = gameClock().now();
        run(2);
        EXPECT_EQ(gameClock().now(), before) << "game time stands still";
        EXPECT_EQ(fired, 0);

        ApplicationPause::setPaused(false);
        // Coming to the front restores the sound only if no ad is showing; otherwise that is left
        // to the Hide below.
        EXPECT_EQ(music().isPlaying(), c.musicPlaying && !c.underAnAd);
        EXPECT_EQ(effect.isPlaying(), !c.underAnAd);
        if (c.underAnAd) {
            AdActionEvent::trigger(AdAction::Hide);
            EXPECT_TRUE(music().isPlaying());
            EXPECT_TRUE(effect.isPlaying());
        }
        // No part of the 0.5 second wait passed during the pause, so all of it is still to run,
        // and 0.6 covers it.
        run(0.6);
        EXPECT_EQ(fired, 1) << "the wait goes on where it stood";
    }
}

TEST_F(SoundPlayer, TheScreenCapFadesTheMusicAndTurningMusicOffSilencesItAtOnce) {
    player_->playMusic("music_machine", true);
    EXPECT_FLOAT_EQ(music().volume(), 1.0f) << "playMusic does not apply the cap";

    player_->setMaxScaledMusicVolume(0.5f);
    run(0.25);
    // The cap fades in over half a second, so halfway from 1.0 to 0.5 the volume is 0.75.
    EXPECT_NEAR(music().volume(), 0.75f, 0.02f);

    // Off in the middle of the fade: silent now, and the fade does not bring it back.
    GameSetting::setMusicVolume(0);
    // There is no dispatcher in this test, so the changed setting is handed to the player by hand.
    player_->setMusicVolume(GameSetting::music());
    EXPECT_EQ(music().volume(), 0.0f);
    run(0.5);
    EXPECT_EQ(music().volume(), 0.0f);

    GameSetting::setMusicVolume(1);
    player_->setMusicVolume(GameSetting::music());
    // Turning music back on takes effect without a fade: setting 1 times the cap of 0.5.
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);

    // A cap above 1 is cut to 1, and the music then fades up to it.
    player_->setMaxScaledMusicVolume(7.0f);
    EXPECT_EQ(player_->maxScaledMusicVolume(), 1.0f);
    run(0.6);
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
}

TEST_F(SoundPlayer, ASilentMusicChannelIsNotFadedUpByANewCap) {
    player_->playMusic("music_lobby", true);
    player_->setMusicVolume(0);
    // The cap would allow full volume, but a channel silenced by the setting must not start a
    // fade.
    player_->setMaxScaledMusicVolume(1.0f);
    run(0.6);
    EXPECT_EQ(music().volume(), 0.0f);
}

TEST_F(SoundPlayer, FadesReachTheirTargetAndReportIt) {
    player_->playMusic("music_lobby", true);
    player_->setMaxScaledMusicVolume(0.5f);
    run(0.6);
    int done = 0;
    player_->fadeOutMusic(1.0, [&] { ++done; });
    run(0.5);
    // Halfway through a one-second fade from 0.5, so 0.25 is left.
    EXPECT_NEAR(music().volume(), 0.25f, 0.02f);
    run(0.6);
    EXPECT_EQ(music().volume(), 0.0f);
    player_->fadeInMusic(0.4, [&] { ++done; });
    run(0.5);
    // Fading in stops at the cap of 0.5, not at full volume.
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);
    // One call for each fade, out and in.
    EXPECT_EQ(done, 2);
}

TEST_F(SoundPlayer, TheDispatcherAppliesChangedSettings) {
    // While it lives, a changed setting reaches the player through the volume event, with no call
    // to the player.
    SoundVolumeDispatcher dispatcher;
    player_->playMusic("music_lobby", true);
    GameSetting::setSoundFxVolume(0);  // raises the volume event
    for (int i = 0; i < device_->effectChannelCount(); ++i)
        EXPECT_EQ(device_->effectChannel(i).volume(), 0.0f);
    GameSetting::setMusicVolume(0);
    EXPECT_EQ(music().volume(), 0.0f);
}

TEST_F(SoundPlayer, ASecondPlayerStaysQuietAndTheFirstKeepsTheJob) {
    // Made while the fixture's player exists, so it must neither take over instance() nor play
    // anything.
    SoundManager second;
    EXPECT_TRUE(second.isDuplicate());
    EXPECT_EQ(SoundManager::instance(), player_.get());
    second.playButtonClick();
    EXPECT_TRUE(device_->plays().empty());
}

TEST(SoundClipsOnDisk, EveryClipThePlayerKnowsIsAmongTheGamesSounds) {
    const SoundClips clips;
    const SoundLibrary library(paths::assetsDir() / "sounds");
    // The list is written out by hand, so a clip added to SoundClips is checked only once it is
    // added here too.
    for (const std::string* clip :
         {&clips.buttonClick,      &clips.coinFlyOut,     &clips.coinFlyIn,        &clips.coinExplode,
          &clips.autoSpinEnable,   &clips.maxBet,         &clips.reelStop,         &clips.reelRewardShort,
          &clips.reelRewardMedium, &clips.reelRewardLong, &clips.bigWinOpen,       &clips.megaWinOpen,
          &clips.superWinOpen,     &clips.shardCollect,   &clips.shardFill,        &clips.reelScroll,
          &clips.coinRaiseUpCoint, &clips.piggyBankBreak, &clips.objectPreExplode, &clips.cheer1,
          &clips.cheer2,           &clips.levelUp,        &clips.itemChosen,       &clips.music,
          &clips.jackpot,          &clips.scratch,        &clips.wheelTick,        &clips.plinkoHit}) {
        EXPECT_TRUE(library.has(*clip)) << *clip;
    }
}

}  // namespace
}  // namespace slots
