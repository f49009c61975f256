#pragma once

#include <string>

#include "slot/slot_math.hpp"

namespace slots::sim {

// A bar chart of how often a paid spin (with the free spins it brought) wins how many total bets,
// on a logarithmic scale so the rare big wins stay visible next to the many small ones.
[[nodiscard]] std::string histogramSvg(const std::string& title, const SimulationStats& stats);

}  // namespace slots::sim
