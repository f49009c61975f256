/*
 * Checks that the player's settings outlive a restart and that the vibration switch governs the
 * haptics. A restart is played by starting the disk stores again and rerunning GameSetting::init,
 * which replaces the values in memory with the stored ones. A recording motor stands in for the
 * device where effects have to be counted.
 */
#include "progress/game_setting.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/random.hpp"
#include "platform/device/haptics.hpp"
#include "platform/store/preferences.hpp"
#include "progress/vibration.hpp"
#include "shell/disk_stores.hpp"

namespace slots {
namespace {

class GameSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        gameRandom().reseed(42);
        disks_.start();
        GameSetting::init();
    }

    // The stores come first because init reads from them.
    void restart() {
        disks_.start();
        GameSetting::init();
    }

    testing::DiskStores disks_;
};

TEST_F(GameSettings, AFirstStartHasEverythingOnAndDrawsASupportCodeOnce) {
    EXPECT_EQ(GameSetting::soundFx(), 1.0f);
    EXPECT_EQ(GameSetting::music(), 1.0f);
    EXPECT_TRUE(GameSetting::isVibrationEnabled());
    const int code = GameSetting::supportUUID();
    EXPECT_GE(code, 1'000'000);
    EXPECT_LT(code, 100'000'000);
    EXPECT_EQ(prefs().getInt("support_uuid"), code);

    // The code rides along with the next save and is never drawn again.
    GameSetting::setVibration(true);
    // With another seed a second draw would give a different number, so an equal code shows that
    // it was loaded.
    gameRandom().reseed(7);
    restart();
    EXPECT_EQ(GameSetting::supportUUID(), code);
}

TEST_F(GameSettings, EveryChangeIsOnDiskAfterARestart) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> changed;
    };
    const std::vector<Case> cases{
        {"music off", [] { GameSetting::setMusicVolume(0); }, [] { return GameSetting::music() == 0.0f; }},
        {"sound off", [] { GameSetting::setSoundFxVolume(0); },
         [] { return GameSetting::soundFx() == 0.0f; }},
        {"vibration off", [] { GameSetting::setVibration(false); },
         [] { return !GameSetting::isVibrationEnabled(); }},
    };
    for (const auto& c : cases) {
        // Each case begins with its own start, so the change is made on freshly loaded settings.
        SetUp();
        c.change();
        restart();
        EXPECT_TRUE(c.changed()) << c.what;
    }
}

TEST_F(GameSettings, VibrationIsStoredAsAnIntAndAnyPositiveValueMeansOn) {
    GameSetting::setVibration(false);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs().getInt("vibration", -1), 0);
    // This goes past the setter, so the setting sees the 5 only once init loads it.
    prefs().setInt("vibration", 5);
    GameSetting::init();
    EXPECT_TRUE(GameSetting::isVibrationEnabled());
}

TEST_F(GameSettings, HapticsPlayOnlyWhileVibrationIsOn) {
    auto motor = std::make_unique<RecordingHaptics>();
    // The reference is taken before the motor is handed over, and is good only until another motor
    // is installed at the end.
    RecordingHaptics& recorded = *motor;
    installHaptics(std::move(motor));

    GameSetting::setVibration(false);
    Vibration::strong();
    Vibration::impact(ImpactStyle::Heavy);
    EXPECT_TRUE(recorded.effects.empty());

    GameSetting::setVibration(true);
    Vibration::strong();
    ASSERT_EQ(recorded.effects.size(), 1u);
    EXPECT_TRUE(recorded.effects[0].continuous);
    EXPECT_FLOAT_EQ(recorded.effects[0].intensity, 0.9f);
    EXPECT_FLOAT_EQ(recorded.effects[0].sharpness, 0.9f);
    EXPECT_FLOAT_EQ(recorded.effects[0].duration, 3.0f);
    installHaptics(std::make_unique<LoggingHaptics>());
}

}  // namespace
}  // namespace slots
