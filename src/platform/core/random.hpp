#pragma once

#include <cstdint>
#include <limits>

namespace slots {

// xoshiro256** seeded through splitmix64: fast, small state, and well studied. Bounded draws use
// Lemire's multiply-and-reject, so a reel with 37 stops gets each stop with exactly equal odds.
class Random {
public:
    using result_type = std::uint64_t;

    explicit Random(std::uint64_t seed = 0x5EEDu) { reseed(seed); }

    void reseed(std::uint64_t seed);

    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform integer in [0, bound); bound 0 yields 0.
    std::uint32_t below(std::uint32_t bound) {
        std::uint64_t m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(next() >> 32)) * bound;
        auto low = static_cast<std::uint32_t>(m);
        if (low < bound) {
            const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
            while (low < threshold) {
                m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(next() >> 32)) * bound;
                low = static_cast<std::uint32_t>(m);
            }
        }
        return static_cast<std::uint32_t>(m >> 32);
    }

    // Uniform integer in [lo, hi) (exclusive upper bound); lo when the range is empty.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int>(below(static_cast<std::uint32_t>(hi - lo)));
    }

    // Uniform float in [lo, hi], the inclusive form a designer's "between a and b" means.
    float rangeFloat(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(unit()); }

    // Uniform double in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    // Advances by 2^128 draws: gives each simulation thread its own non-overlapping stream.
    void jump();

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() { return next(); }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4]{};
};

// The one random source of the game; `slots --seed N` reseeds it so the same seed plays the same game.
Random& gameRandom();

}  // namespace slots
