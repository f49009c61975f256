#pragma once

#include <cstdint>
#include <limits>

namespace slots::coins {

// Coin sums never wrap: an amount beyond what 64 bits hold stays at the largest (or the smallest)
// amount there is. Balances, jackpots, spin totals and wins all add through these.
inline constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

[[nodiscard]] constexpr std::int64_t add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMost : kLeast;
    return sum;
}

[[nodiscard]] constexpr std::int64_t multiply(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? kLeast : kMost;
    return product;
}

// A whole number of coins from a double (a percentage of an amount): truncated towards zero, and
// held inside 64 bits; NaN is no coins.
[[nodiscard]] constexpr std::int64_t fromDouble(double amount) {
    if (!(amount == amount)) return 0;
    if (amount >= 9.2233720368547758e18) return kMost;
    if (amount <= -9.2233720368547758e18) return kLeast;
    return static_cast<std::int64_t>(amount);
}

}  // namespace slots::coins
