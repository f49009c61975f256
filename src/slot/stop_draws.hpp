#pragma once

#include <cstdint>

#include "platform/core/random.hpp"

namespace slots {

// Reel stops for the simulations: each 64-bit draw feeds two 32-bit halves into the same
// multiply-and-reject bounding as Random::below, so every stop stays exactly equally likely at half
// the generator cost. It keeps its own copy of the generator: a hot loop can then hold the whole
// state in registers instead of going through memory on every draw.
class StopDraws {
public:
    explicit StopDraws(const Random& random) : random_(random) {}

    std::uint32_t below(std::uint32_t bound) {
        std::uint64_t m = static_cast<std::uint64_t>(next32()) * bound;
        auto low = static_cast<std::uint32_t>(m);
        if (low < bound) {
            const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
            while (low < threshold) {
                m = static_cast<std::uint64_t>(next32()) * bound;
                low = static_cast<std::uint32_t>(m);
            }
        }
        return static_cast<std::uint32_t>(m >> 32);
    }

private:
    std::uint32_t next32() {
        if (hasSpare_) {
            hasSpare_ = false;
            return static_cast<std::uint32_t>(spare_);
        }
        spare_ = random_.next();
        hasSpare_ = true;
        return static_cast<std::uint32_t>(spare_ >> 32);
    }

    Random random_;
    std::uint64_t spare_ = 0;
    bool hasSpare_ = false;
};

}  // namespace slots
