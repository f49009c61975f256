#pragma once

#include <memory>
#include <vector>

namespace slots {

enum class ImpactStyle { Light, Medium, Heavy };

// The phone's vibration motor. The game plays an effect only when the player's vibration setting
// is on; this interface does not ask.
class Haptics {
  public:
    virtual ~Haptics() = default;

    virtual void impact(ImpactStyle style) = 0;
    // A steady buzz: intensity and sharpness in [0, 1], duration in seconds.
    virtual void continuous(float intensity, float sharpness, float duration) = 0;
};

// The desktop has no motor: effects are written to the debug log.
class LoggingHaptics final : public Haptics {
  public:
    void impact(ImpactStyle style) override;
    void continuous(float intensity, float sharpness, float duration) override;
};

// Remembers every effect, for tests.
class RecordingHaptics final : public Haptics {
  public:
    struct Effect {
        bool continuous = false;
        ImpactStyle style = ImpactStyle::Heavy;
        float intensity = 0.0f;
        float sharpness = 0.0f;
        float duration = 0.0f;
    };

    void impact(ImpactStyle style) override { effects.push_back({false, style, 0.0f, 0.0f, 0.0f}); }
    void continuous(float intensity, float sharpness, float duration) override {
        effects.push_back({true, ImpactStyle::Heavy, intensity, sharpness, duration});
    }

    std::vector<Effect> effects;
};

Haptics& haptics();
void installHaptics(std::unique_ptr<Haptics> motor);

}  // namespace slots
