#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "slot/machine.hpp"

namespace slots {

// A machine that loads must also be playable: its wins fit the coin counter and a paid spin's free
// spins come to an end. These checks need the whole machine (strips, lines and both pay tables), so
// they run once it is built.
struct MachineProblem {
    std::string where;  // JSON pointer of the value to change
    std::string rule;
};

// The line bet the overflow check allows for: far above any bet the controls offer.
inline constexpr std::int64_t kMostLineBetChecked = 1'000'000;

// An upper bound of one spin's win in coins per unit of line bet: every line on its best row, the best
// scatter row, and every multiplier that could join them. Saturates at INT64_MAX.
[[nodiscard]] std::int64_t largestWinBound(const Machine& machine);

// Free spins a spin awards on average, when the strips and tables allow an exact figure without
// walking the cycle (no free-spin multipliers); empty otherwise.
[[nodiscard]] std::optional<double> freeSpinsPerSpinIfExact(const Machine& machine);

[[nodiscard]] std::optional<MachineProblem> checkMachineMath(const Machine& machine);

}  // namespace slots
