/*
 * Follows one music channel through several SoundMaster lives to show what is saved and what is
 * not. Reopening the disk stores between them proves that the switches come from disk.
 */
#include "progress/sound_master.hpp"

#include <gtest/gtest.h>

#include "platform/audio/memory_audio.hpp"
#include "platform/store/preferences.hpp"
#include "shell/disk_stores.hpp"

namespace slots {
namespace {

TEST(SoundMaster, KeepsItsSwitchesUnderItsOwnKeysAndReadsThemAtStart) {
    testing::DiskStores disks;
    disks.start();
    MemoryAudio device;
    {
        SoundMaster master(device.musicChannel(), "music_machine");
        master.start();
        EXPECT_TRUE(device.musicChannel().isLooping());
        EXPECT_EQ(device.musicChannel().volume(), 1.0f);
        master.setMusicVolume(0.4f);
        // Off silences the channel but keeps the chosen 0.4, which is stored under a separate key.
        master.setMusicOn(false);
        EXPECT_EQ(device.musicChannel().volume(), 0.0f);
    }
    disks.start();
    // The default of -1 would show up if the key had never been written.
    EXPECT_EQ(prefs().getInt(SoundMaster::kMusicOnKey, -1), 0);
    EXPECT_FLOAT_EQ(prefs().getFloat(SoundMaster::kMusicVolumeKey), 0.4f);

    SoundMaster again(device.musicChannel(), "music_machine");
    again.start();
    EXPECT_FALSE(again.musicOn());
    // Switching on brings back the 0.4 loaded by start, not full volume.
    again.setMusicOn(true);
    EXPECT_FLOAT_EQ(device.musicChannel().volume(), 0.4f);

    // Without its save flag it neither reads nor writes the keys.
    SoundMaster unsaved(device.musicChannel(), "music_machine", false);
    unsaved.start();
    EXPECT_TRUE(unsaved.musicOn());
    unsaved.setVolume(0.2f);
    disks.start();
    // A result of 0.2 would mean that the unsaved master had written its volume.
    EXPECT_FLOAT_EQ(prefs().getFloat(SoundMaster::kVolumeKey, 1.0f), 1.0f);
}

}  // namespace
}  // namespace slots
