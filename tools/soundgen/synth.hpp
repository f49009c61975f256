#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

// A mono sound being built, as floating-point samples around 0. Everything is mixed in at a start
// time, so a sound is written like a score: what plays, when, and for how long.
class Sound {
  public:
    explicit Sound(double seconds);

    [[nodiscard]] double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }
    [[nodiscard]] const std::vector<float>& samples() const { return samples_; }

    void add(std::size_t index, double value);
    // Scales the whole sound so that its loudest sample sits at `peak`.
    void normalise(double peak);
    // Replaces every sample by `f(sample)`.
    template <typename F>
    void transform(F f) {
        for (float& s : samples_) s = static_cast<float>(f(static_cast<double>(s)));
    }
    // Short ramps at both ends so a one-shot sound starts and stops without a click.
    void softenEdges(double seconds);
    // Cuts the sound to `seconds` and mixes what rang on past the cut into its start, so that the
    // sound repeats without a seam (notes held over the loop point carry into the next round).
    void foldToLoop(double seconds);

  private:
    std::vector<float> samples_;
};

enum class Wave { Sine, Triangle, Square, Saw };

// A note: a wave at a frequency that may glide from `hz` to `toHz`, shaped by an attack and an
// exponential decay, optionally with vibrato.
struct Tone {
    Wave wave = Wave::Sine;
    double hz = 440;
    double toHz = 0;  // 0: no glide
    double start = 0;
    double length = 0.2;
    double gain = 0.5;
    double attack = 0.005;
    double decay = 6.0;  // e-folds per second after the attack; 0 holds the level
    double release = 0.01;
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the frequency
};

// Deterministic noise, so that running the generator again writes the same files.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {}
    double next();  // uniform in [-1, 1)

  private:
    std::uint32_t state_;
};

// A burst of noise through a simple one-pole low-pass (cutoff may glide).
struct Hiss {
    double start = 0;
    double length = 0.2;
    double gain = 0.3;
    double cutoffHz = 4000;
    double toCutoffHz = 0;  // 0: fixed
    double attack = 0.002;
    double decay = 10.0;
    std::uint32_t seed = 7;
};

void addTone(Sound& sound, const Tone& tone);
void addHiss(Sound& sound, const Hiss& hiss);

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
[[nodiscard]] double noteHz(int midi);

}  // namespace soundgen
