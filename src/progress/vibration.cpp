#include "progress/vibration.hpp"

#include "progress/game_setting.hpp"

namespace slots {

void Vibration::impact(ImpactStyle style) {
    if (GameSetting::isVibrationEnabled()) haptics().impact(style);
}

void Vibration::continuous(float intensity, float sharpness, float duration) {
    if (GameSetting::isVibrationEnabled()) haptics().continuous(intensity, sharpness, duration);
}

void Vibration::strong() {
    continuous(0.9f, 0.9f, 3.0f);
}

}  // namespace slots
