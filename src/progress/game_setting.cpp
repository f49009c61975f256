/*
 * Keeps the settings in memory beside the plain store: init() fills that copy, the getters read
 * only from it, and a setter changes the copy, then the store, then saves. A volume setter also
 * raises an event once both hold the new value. Before init() the getters return the defaults and
 * a support code of 0.
 */
#include "progress/game_setting.hpp"

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/store/preferences.hpp"
#include "shell/bus_events.hpp"
#include "shell/event_manager.hpp"

namespace slots {

namespace {

struct Values {
    float soundFx = 1.0f;
    float music = 1.0f;
    bool vibration = true;
    int supportUuid = 0;
};

Values& values() {
    static Values v;
    return v;
}

void saveSettings() {
    if (!prefs().save())
        log::warn("settings: the store could not be saved; the change is kept for the next save");
    // Sent even when the save failed, since the new volume already holds in memory.
    EventManager::triggerEvent(UpdateAudioVolumeEvent{});
}

}  // namespace

void GameSetting::init() {
    Values& v = values();
    Preferences& store = prefs();
    v.soundFx = store.getFloat(kSoundFxKey, 1.0f);
    v.music = store.getFloat(kMusicKey, 1.0f);
    v.vibration = store.getInt(kVibrationKey, 1) > 0;
    v.supportUuid = store.getInt(kSupportUuidKey, 0);
    // 0 lies below kSupportUuidMin, so it can stand for no code drawn yet.
    if (v.supportUuid == 0) {
        // Written with the store's next save, like any other change.
        v.supportUuid = gameRandom().range(kSupportUuidMin, kSupportUuidEnd);
        store.setInt(kSupportUuidKey, v.supportUuid);
    }
}

void GameSetting::setSoundFxVolume(float volume) {
    values().soundFx = volume;
    prefs().setFloat(kSoundFxKey, volume);
    saveSettings();
}

void GameSetting::setMusicVolume(float volume) {
    values().music = volume;
    prefs().setFloat(kMusicKey, volume);
    saveSettings();
}

void GameSetting::setVibration(bool enabled) {
    values().vibration = enabled;
    prefs().setInt(kVibrationKey, enabled ? 1 : 0);
    // Saves without saveSettings(), which would also announce an audio volume change.
    if (!prefs().save())
        log::warn("settings: the store could not be saved; the change is kept for the next save");
}

float GameSetting::soundFx() {
    return values().soundFx;
}
float GameSetting::music() {
    return values().music;
}
bool GameSetting::isVibrationEnabled() {
    return values().vibration;
}
int GameSetting::supportUUID() {
    return values().supportUuid;
}

}  // namespace slots
