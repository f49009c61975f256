/*
 * Opens the SDL mixer and drives its music, stoppable and effect channels with real sound files,
 * checking state through the channel interface and the log. Nothing is heard, so playing, paused
 * and volume values stand for the sound itself.
 */
#include "platform/sdl/audio_mixer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"

namespace slots {
namespace {

// The mixer on SDL's dummy audio driver: the channels really play the game's sounds, nobody hears.
class MixerAudioDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must be set before the device is opened, because SDL picks its driver when audio starts.
        // The 1 overrides a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        log::clearMessages();
        device_ = openMixerAudio(paths::assetsDir() / "sounds", 4);
        ASSERT_NE(device_, nullptr);
        // A device that plays muted is not null either, so the log is what tells it from a working
        // mixer.
        ASSERT_EQ(log::lastMessages().find("plays muted"), std::string::npos)
            << "the mixer itself is under test";
    }
    std::unique_ptr<Audio> device_;
};

TEST_F(MixerAudioDevice, PlaysPausesAndResumesTheGamesSounds) {
    AudioChannel& music = device_->musicChannel();
    music.play("music_lobby", true);
    EXPECT_TRUE(music.isPlaying());
    music.pause();
    EXPECT_TRUE(music.isPaused());
    EXPECT_FALSE(music.isPlaying());
    music.resume();
    EXPECT_TRUE(music.isPlaying());

    AudioChannel& reel = device_->stoppableChannel();
    reel.play("reel_spin", true);
    EXPECT_TRUE(reel.isPlaying());
    reel.stop();
    EXPECT_FALSE(reel.isPlaying());

    // Volumes are clamped: 2.0 is stored as 1.0.
    device_->effectChannel(3).setVolume(2.0f);
    EXPECT_EQ(device_->effectChannel(3).volume(), 1.0f);
    device_->setListenerVolume(0.0f);
    device_->effectChannel(3).play("jackpot");
    EXPECT_TRUE(device_->effectChannel(3).isPlaying()) << "a muted listener still plays, silently";
}

TEST_F(MixerAudioDevice, AMissingSoundIsLoggedOnceAndPlaysNothing) {
    for (int i = 0; i < 3; ++i) device_->effectChannel(0).play("no_such_sound");
    EXPECT_FALSE(device_->effectChannel(0).isPlaying());
    const std::string logged = log::lastMessages(50);
    // Equal first and last positions mean one mention at most, and the next line rules out none.
    EXPECT_EQ(logged.find("no_such_sound"), logged.rfind("no_such_sound"));
    EXPECT_NE(logged.find("no_such_sound"), std::string::npos);
    EXPECT_FALSE(device_->hasSound("no_such_sound"));
    EXPECT_TRUE(device_->hasSound("reel_stop"));
}

}  // namespace
}  // namespace slots
