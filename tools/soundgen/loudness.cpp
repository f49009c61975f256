/*
 * Measures a sound's level in short windows and scales samples until that level meets a target.
 * levelTo drives the work: it calls measure, derives a gain, applies it through soften and
 * measures again. No state is kept between calls; the samples in the Sound carry the result of
 * each round.
 */
#include "loudness.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace soundgen {

namespace {

constexpr double kWindowSeconds = 0.05;
// Windows more than this far below the loudest one are the tail or the gaps, not the sound.
constexpr double kSoundingRangeDb = 20;
constexpr double kLimiterKnee = 0.7;

double toDb(double v) {
    return v > 1e-6 ? 20 * std::log10(v) : -120;
}

// Values up to the knee pass unchanged; above it tanh squeezes the excess into the remaining 0.3.
// An input of 1.0 comes out near 0.93.
double soften(double x) {
    const double a = std::abs(x);
    if (a <= kLimiterKnee) return x;
    const double room = 1 - kLimiterKnee;
    const double y = kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room);
    return x < 0 ? -y : y;
}

}  // namespace

Level measure(const Sound& sound) {
    const auto& s = sound.samples();
    if (s.empty()) return {};
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(kWindowSeconds * kSampleRate));
    std::vector<double> energy;
    double peak = 0;
    for (std::size_t start = 0; start < s.size(); start += window) {
        const std::size_t end = std::min(s.size(), start + window);
        double sum = 0;
        for (std::size_t i = start; i < end; ++i) {
            sum += static_cast<double>(s[i]) * s[i];
            peak = std::max(peak, static_cast<double>(std::abs(s[i])));
        }
        // Dividing by the real window size keeps a short last window comparable with full ones.
        energy.push_back(sum / static_cast<double>(end - start));
    }
    const double loudest = *std::max_element(energy.begin(), energy.end());
    if (loudest <= 0) return {};
    // Energy is already squared, hence / 10 and not / 20: 20 dB down is a hundredth of the loudest
    // window.
    const double floor = loudest * std::pow(10.0, -kSoundingRangeDb / 10);
    double sum = 0;
    int count = 0;
    for (const double e : energy) {
        if (e < floor) continue;
        sum += e;
        ++count;
    }
    return {toDb(std::sqrt(sum / count)), toDb(peak)};
}

void levelTo(Sound& sound, double targetDb) {
    // The limiter takes a little loudness off the peaks, so a few rounds settle on the target.
    for (int round = 0; round < 4; ++round) {
        const Level now = measure(sound);
        // Silence has no finite gain that could reach the target.
        if (now.rmsDb <= -120) return;
        const double gain = std::pow(10.0, (targetDb - now.rmsDb) / 20);
        if (std::abs(gain - 1) < 0.005) return;
        sound.transform([gain](double x) { return soften(x * gain); });
    }
}

}  // namespace soundgen
