#pragma once

namespace slots {

// The player's sound, music and vibration settings and their support code, loaded once at start-up
// and written through to the plain store on every change.
class GameSetting {
  public:
    static constexpr const char* kSoundFxKey = "sound_fx";
    static constexpr const char* kMusicKey = "music";
    static constexpr const char* kVibrationKey = "vibration";
    static constexpr const char* kSupportUuidKey = "support_uuid";
    // Support codes have seven or eight digits.
    static constexpr int kSupportUuidMin = 1'000'000;
    static constexpr int kSupportUuidEnd = 100'000'000;

    static void init();

    static void setSoundFxVolume(float volume);
    static void setMusicVolume(float volume);
    static void setVibration(bool enabled);

    [[nodiscard]] static float soundFx();
    [[nodiscard]] static float music();
    // Every haptic effect of the game is played only while this is on.
    [[nodiscard]] static bool isVibrationEnabled();
    [[nodiscard]] static int supportUUID();
};

}  // namespace slots
