#pragma once

#include <vector>

#include "slot/machine.hpp"

namespace slots {

// How often each row of the pay tables pays, per spin, from the strips alone. Every line sees the
// reels' uniform stops independently of the others, so the expected number of lines that settle on a
// row adds up line by line; the scatter count is the sum of independent per-reel counts. Whether a
// row pays does not depend on any multiplier, so these figures are exact for every machine; the coins
// they stand for are before multipliers.
struct RowOdds {
    std::vector<double> lineHits;     // per row of the full table: lines per spin that settle on it
    std::vector<int> authoredRow;     // per row of the full table: the authored row it comes from
    std::vector<double> scatterHits;  // per scatter row: the share of spins it pays
    std::vector<double> scatterCount; // share of spins showing each number of scatters
};

// `stops`, when given, lists per reel the stops the reel lands on evenly (a reel the arranging rules
// set, or a held one); an empty list is the whole strip.
[[nodiscard]] RowOdds rowOdds(const Machine& machine, const std::vector<std::vector<int>>& stops = {});

// The row the live search settles on for a first symbol and a number of qualifying cells, as an
// index into the full table, or -1. The search walks the table in order and a later row takes over
// when it pays more or awards more free spins.
[[nodiscard]] int settlingRow(const Machine& machine, int symbol, int count);

}  // namespace slots
