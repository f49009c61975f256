#pragma once

#include <string>

namespace slots {

class AudioChannel;

// The slot engine's own sound player, which a machine scene may carry beside the game's sound
// player: its own on/off switches and volumes, kept under "vq_" keys, and a music loop on a
// channel of its own.
class SoundMaster {
  public:
    static constexpr const char* kSoundOnKey = "vq_soundon";
    static constexpr const char* kMusicOnKey = "vq_musicon";
    static constexpr const char* kVolumeKey = "vq_volume";
    static constexpr const char* kMusicVolumeKey = "vq_volume_music";

    // `channel` is where its music plays; `musicClip` may be empty (no music).
    SoundMaster(AudioChannel& channel, std::string musicClip, bool saveFlag = true);

    // Reads the stored switches (when the save flag is on) and starts the music loop.
    void start();

    void setSoundOn(bool on);
    void setMusicOn(bool on);
    void setVolume(float volume);
    void setMusicVolume(float volume);

    [[nodiscard]] bool soundOn() const { return soundOn_; }
    [[nodiscard]] bool musicOn() const { return musicOn_; }
    [[nodiscard]] float volume() const { return volume_; }
    [[nodiscard]] float musicVolume() const { return musicVolume_; }

  private:
    void save();
    void applyMusic();

    AudioChannel& channel_;
    std::string musicClip_;
    bool saveFlag_;
    bool soundOn_ = true;
    bool musicOn_ = true;
    float volume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace slots
