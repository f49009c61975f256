/*
 * Checks how sound names become files and how a memory-only audio device tracks what plays. The
 * library looks up a plain name in one folder, refuses names of any other shape and logs a missing
 * sound once per name. The device uses such a folder too, so a missing sound leaves its channel
 * silent without stopping the caller. The log is shared by the whole process, so the fixture
 * empties it before each test counts messages.
 */
#include "platform/audio/sound_library.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/memory_audio.hpp"
#include "platform/core/log.hpp"

namespace slots {
namespace {

class SoundFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("slots-sounds-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        // Four bytes are enough, because these tests need the file to exist and not to hold real
        // sound.
        std::ofstream(folder_ / "reel_stop.wav") << "RIFF";
        log::clearMessages();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Counts matches from each position, so overlapping ones count too: "aa" is found twice in
    // "aaa".
    static int count(const std::string& text, const std::string& word) {
        int n = 0;
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
        return n;
    }

    std::filesystem::path folder_;
};

TEST_F(SoundFolder, FindsSoundsByNameAndReportsAMissingOneOnlyOnce) {
    SoundLibrary library(folder_);
    EXPECT_EQ(library.find("reel_stop"), folder_ / "reel_stop.wav");
    // Five failed lookups may leave one message, or a sound asked for again and again would flood
    // the log.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(library.find("jackpot_bell").has_value());
    EXPECT_EQ(count(log::lastMessages(50), "jackpot_bell"), 1);
    // The limit is per name: a second missing sound still gets its own message.
    EXPECT_FALSE(library.find("other_missing").has_value());
    EXPECT_EQ(count(log::lastMessages(50), "other_missing"), 1);
}

TEST_F(SoundFolder, NamesThatCouldLeaveTheFolderAreRefused) {
    // The file really exists, so "../outside" can fail only because of its name and not because
    // nothing is there.
    std::ofstream(folder_.parent_path() / "outside.wav") << "RIFF";
    SoundLibrary library(folder_);
    // A name is given without its extension, so even "reel_stop.wav" is refused although that file
    // is in the folder.
    for (const char* name : {"../outside", "/etc/passwd", "", "reel stop", "a/b", "reel_stop.wav"}) {
        EXPECT_FALSE(library.has(name)) << name;
    }
    // It lies outside the folder that TearDown removes, so it is deleted here.
    std::filesystem::remove(folder_.parent_path() / "outside.wav");
}

TEST_F(SoundFolder, AMissingSoundLeavesTheChannelSilentAndTheGameGoingOn) {
    MemoryAudio device(2, folder_);
    device.effectChannel(0).play("no_such_sound");
    device.effectChannel(0).play("no_such_sound");
    EXPECT_FALSE(device.effectChannel(0).isPlaying());
    EXPECT_EQ(count(log::lastMessages(50), "no_such_sound"), 1);

    device.effectChannel(1).play("reel_stop");
    EXPECT_TRUE(device.effectChannel(1).isPlaying());
    // The two failed plays are not recorded; the list holds sounds that really started.
    ASSERT_EQ(device.plays().size(), 1u);
    EXPECT_EQ(device.plays()[0].channel, "effect1");
}

TEST(MemoryAudio, PauseAndResumeFollowTheSoundsThatWerePlaying) {
    MemoryAudio device;
    AudioChannel& music = device.musicChannel();
    AudioChannel& effect = device.effectChannel(0);

    effect.resume();  // nothing was paused: a stopped channel stays stopped
    EXPECT_FALSE(effect.isPlaying());

    // The second argument makes the sound loop, which decides what finishOneShots does to it
    // below.
    music.play("music_lobby", true);
    music.pause();
    EXPECT_TRUE(music.isPaused());
    // Paused and playing exclude each other, and resume acts only on a channel that was paused.
    EXPECT_FALSE(music.isPlaying());
    music.resume();
    EXPECT_TRUE(music.isPlaying());

    effect.play("reel_stop");
    device.finishOneShots();
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_TRUE(music.isPlaying());  // loops do not end
}

}  // namespace
}  // namespace slots
