#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "slot/machine.hpp"

namespace slots {

// What the machine's info screen shows, read from the same data the machine plays.

// One symbol's pays: for each count of the symbol on a line, the coins at the given line bet.
struct SymbolPays {
    int symbolId = -1;
    std::string name;
    bool isWild = false;
    bool isScatter = false;
    struct Pay {
        int count = 0;
        std::int64_t coins = 0;  // a single winning line at this line bet, its own multiplier applied
        int freeSpins = 0;
        int payMult = 1;
    };
    std::vector<Pay> pays;  // ascending by count
};

struct FeatureText {
    std::string title;
    std::string body;
};

struct MachineInfo {
    std::string machineID;
    std::vector<SymbolPays> symbols;  // paying symbols, highest five-of-a-kind pay first
    SymbolPays scatter;               // the scatter's pays by count anywhere in the window
    std::vector<FeatureText> features;
    int reels = 0;
    int rows = 0;
};

// Pays at a line bet with `selectedLines` lines played (0: every line); a scatter pays per total bet.
[[nodiscard]] MachineInfo describeMachine(const Machine& machine, std::int64_t lineBet, int selectedLines = 0);

// The machine's long-run figures for the rules the game plays.
struct ReturnFigures {
    double rtp = 0.0;           // share of the total bet paid back, free spins included
    double hitFrequency = 0.0;  // share of spins that win anything
    double stdDev = 0.0;        // of one spin's win, in total bets
    [[nodiscard]] const char* volatility() const;  // "Low", "Medium" or "High"
};

// A fingerprint of everything that decides the figures, so a cached result is used only for the
// machine data it was computed from.
[[nodiscard]] std::string machineFingerprint(const Machine& machine);

// The figures a cache file holds, when it was written for `fingerprint` and holds sane numbers (not
// negative, a hit frequency of at most 1); anything else is to be computed again.
[[nodiscard]] std::optional<ReturnFigures> readReturnFigures(std::string_view text, std::string_view fingerprint);

// Reads the figures cached in `cacheDir` (the data directory by default) for this machine, if they
// match its data.
[[nodiscard]] std::optional<ReturnFigures> cachedReturnFigures(const Machine& machine,
                                                               const std::filesystem::path& cacheDir = {});
// Computes the figures (a walk of every stop combination: seconds on a phone) and caches them in
// `cacheDir` (the data directory by default; a worker thread passes it, never reading the setting).
ReturnFigures computeReturnFigures(const Machine& machine, int threads, const std::filesystem::path& cacheDir = {});

}  // namespace slots
