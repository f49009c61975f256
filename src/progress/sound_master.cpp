#include "progress/sound_master.hpp"

#include <utility>

#include "platform/audio/audio.hpp"
#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"

namespace slots {

SoundMaster::SoundMaster(AudioChannel& channel, std::string musicClip, bool saveFlag)
    : channel_(channel), musicClip_(std::move(musicClip)), saveFlag_(saveFlag) {}

void SoundMaster::start() {
    if (saveFlag_) {
        const Preferences& store = prefs();
        soundOn_ = store.getInt(kSoundOnKey, 1) != 0;
        musicOn_ = store.getInt(kMusicOnKey, 1) != 0;
        volume_ = store.getFloat(kVolumeKey, 1.0f);
        musicVolume_ = store.getFloat(kMusicVolumeKey, 1.0f);
    }
    if (!musicClip_.empty()) channel_.play(musicClip_, true);
    applyMusic();
}

void SoundMaster::setSoundOn(bool on) {
    soundOn_ = on;
    save();
}

void SoundMaster::setMusicOn(bool on) {
    musicOn_ = on;
    applyMusic();
    save();
}

void SoundMaster::setVolume(float volume) {
    volume_ = volume;
    save();
}

void SoundMaster::setMusicVolume(float volume) {
    musicVolume_ = volume;
    applyMusic();
    save();
}

void SoundMaster::applyMusic() {
    channel_.setVolume(musicOn_ ? musicVolume_ : 0.0f);
}

void SoundMaster::save() {
    if (!saveFlag_) return;
    Preferences& store = prefs();
    store.setInt(kSoundOnKey, soundOn_ ? 1 : 0);
    store.setInt(kMusicOnKey, musicOn_ ? 1 : 0);
    store.setFloat(kVolumeKey, volume_);
    store.setFloat(kMusicVolumeKey, musicVolume_);
    if (!store.save()) log::warn("sound: the engine's sound settings could not be saved");
}

}  // namespace slots
