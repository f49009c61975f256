#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/random.hpp"
#include "slot/machine.hpp"

namespace slots {

// The designers' views of a machine; never used during play.

// Rows of cells: header "reel / icon" and the symbol names, then per reel the share of each symbol.
[[nodiscard]] std::vector<std::vector<std::string>> symbolHitTable(const Machine& machine);

struct PayTableReport {
    std::vector<std::vector<std::string>> rows;  // header first, one row per row of the full table
    double sumWithoutFreeSpins = 0.0;            // payout share in %, positional rule
    double sumWithFreeSpins = 0.0;
    std::vector<std::string> logLines;
};
[[nodiscard]] PayTableReport payTableReport(const Machine& machine);

struct CalcWinResult {
    std::uint64_t combinations = 0;
    std::uint64_t wins = 0;
    double payoutPercent = 0.0;
    std::vector<std::string> logLines;
};
// Every combination of reel windows under the positional rule, spread over `threads`.
[[nodiscard]] CalcWinResult calcWin(const Machine& machine, int threads);

struct TestWinResult {
    int calcs = 0;
    double payout = 0.0;
    double sumBets = 0.0;
    int wins = 0;
    std::vector<std::string> logLines;
};
// Ten thousand sampled windows under the positional rule, with free spins replayed.
[[nodiscard]] TestWinResult testWin(const Machine& machine, Random& random);

}  // namespace slots
