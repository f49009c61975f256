/*
 * Builds sounds by summing enveloped waves and filtered noise into a sample buffer, and finishes
 * them with scaling, edge ramps or loop folding. addTone and addHiss compute one value per sample
 * and mix it in through Sound::add, sharing the same envelope. The buffer's length is set on
 * construction and changes only when foldToLoop shortens it.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>

namespace soundgen {

Sound::Sound(double seconds) : samples_(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f) {}

// Samples past the end are dropped, so a tone may outlast the sound and is simply cut off.
void Sound::add(std::size_t index, double value) {
    if (index < samples_.size()) samples_[index] += static_cast<float>(value);
}

void Sound::normalise(double peak) {
    float loudest = 0.0f;
    for (const float s : samples_) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0f) return;
    const auto factor = static_cast<float>(peak / loudest);
    for (float& s : samples_) s *= factor;
}

void Sound::softenEdges(double seconds) {
    // Capping the ramp at half the samples keeps the two fades from overlapping in a very short
    // sound.
    const auto ramp = std::min(samples_.size() / 2, static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < ramp; ++i) {
        const auto f = static_cast<float>(i) / static_cast<float>(ramp);
        samples_[i] *= f;
        samples_[samples_.size() - 1 - i] *= f;
    }
}

void Sound::foldToLoop(double seconds) {
    const auto loop = static_cast<std::size_t>(std::lround(seconds * kSampleRate));
    if (loop == 0 || loop >= samples_.size()) return;
    // The modulo wraps tails longer than one loop: with a loop of 4 samples, sample 9 is added to
    // sample 1.
    for (std::size_t i = loop; i < samples_.size(); ++i) samples_[i % loop] += samples_[i];
    samples_.resize(loop);
}

// Xorshift generator: a zero state would stay zero forever, which is why the constructor replaces
// seed 0.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

namespace {

double waveAt(Wave wave, double phase) {
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * kPi * cycle);
        case Wave::Triangle:
            return 4 * std::abs(cycle - 0.5) - 1;
        case Wave::Square:
            return cycle < 0.5 ? 0.7 : -0.7;
        case Wave::Saw:
            return (2 * cycle - 1) * 0.8;
    }
    return 0;
}

double envelope(double t, double length, double attack, double decay, double release) {
    if (t < 0 || t >= length) return 0;
    // Decay counts from the end of the attack, so the level peaks at 1 exactly where the ramp
    // hands over.
    double level = attack > 0 && t < attack ? t / attack : std::exp(-decay * (t - attack));
    if (release > 0 && t > length - release) level *= (length - t) / release;
    return level;
}

}  // namespace

void addTone(Sound& sound, const Tone& tone) {
    const auto first = static_cast<std::size_t>(std::max(0.0, tone.start) * kSampleRate);
    const auto count = static_cast<std::size_t>(tone.length * kSampleRate);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double hz = tone.hz;
        // The glide is even in pitch, not in hertz: halfway from 440 to 880 it is at about 622 Hz.
        if (tone.toHz > 0) hz = tone.hz * std::pow(tone.toHz / tone.hz, t / tone.length);
        if (tone.vibratoHz > 0) hz *= 1 + tone.vibratoDepth * std::sin(2 * kPi * tone.vibratoHz * t);
        // Summing the phase step by step keeps the wave continuous while the frequency changes; hz
        // * t would make it jump.
        phase += hz / kSampleRate;
        sound.add(first + i, tone.gain * envelope(t, tone.length, tone.attack, tone.decay, tone.release) *
                                 waveAt(tone.wave, phase));
    }
}

void addHiss(Sound& sound, const Hiss& hiss) {
    Noise noise(hiss.seed);
    const auto first = static_cast<std::size_t>(std::max(0.0, hiss.start) * kSampleRate);
    const auto count = static_cast<std::size_t>(hiss.length * kSampleRate);
    double filtered = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double cutoff = hiss.cutoffHz;
        if (hiss.toCutoffHz > 0)
            cutoff = hiss.cutoffHz * std::pow(hiss.toCutoffHz / hiss.cutoffHz, t / hiss.length);
        // Share of the gap to the new noise value closed per sample: about 0.68 at a 4000 Hz
        // cutoff.
        const double alpha = 1 - std::exp(-2 * kPi * cutoff / kSampleRate);
        filtered += alpha * (noise.next() - filtered);
        sound.add(first + i, hiss.gain * envelope(t, hiss.length, hiss.attack, hiss.decay, 0.005) * filtered);
    }
}

double noteHz(int midi) {
    // Twelve semitones double the frequency, so note 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace soundgen
