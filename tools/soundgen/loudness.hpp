#pragma once

#include "synth.hpp"

namespace soundgen {

// Loudness as the ear hears a game sound: the RMS of the part that sounds, in dB below full scale.
// Silence before, after and between the notes does not count, so a short click and a long fanfare
// that sound equally loud measure the same.
struct Level {
    double rmsDb = -120;
    double peakDb = -120;
};

[[nodiscard]] Level measure(const Sound& sound);

// Brings the sound to `targetDb` of sounding RMS. Peaks the gain would push past full scale are
// rounded off by a soft limiter instead of clipping, so sharp sounds can reach the same loudness.
void levelTo(Sound& sound, double targetDb);

}  // namespace soundgen
