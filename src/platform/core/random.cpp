/*
 * Fills the generator's state from a single seed and moves it far ahead for separate streams.
 */
#include "platform/core/random.hpp"

namespace slots {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::reseed(std::uint64_t seed) {
    // splitmix64 advances seed through its reference, so the words differ. Even seed 0 therefore
    // avoids the all-zero state, which xoshiro can never leave.
    for (auto& word : s_) word = splitmix64(seed);
}

void Random::jump() {
    static constexpr std::uint64_t kJump[] = {0x180EC6D33CFD0ABAull, 0xD5A61266F0C9392Cull,
                                              0xA9582618E03FC9AAull, 0x39ABDC4529B1661Cull};
    std::uint64_t t[4]{};
    for (std::uint64_t j : kJump) {
        for (int b = 0; b < 64; ++b) {
            if (j & (1ull << b)) {
                for (int i = 0; i < 4; ++i) t[i] ^= s_[i];
            }
            // Must run for all 256 bits, set or not: t gathers the states reached at the set ones.
            next();
        }
    }
    for (int i = 0; i < 4; ++i) s_[i] = t[i];
}

Random& gameRandom() {
    static Random random;
    return random;
}

}  // namespace slots
