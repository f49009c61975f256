#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "slot/machine.hpp"
#include "slot/play_mode.hpp"

namespace slots {

// The exact return of a machine played in a mode: the combinatorics of the strips over every way the
// arranging rules and the hold set the reels (play_mode.hpp). Returns are shares of the total bet
// (line bet × lines played × hold multiplier); free spins replay the same mode for nothing, so a spin
// is worth its base return × 1 / (1 − free spins per spin). Jackpots pay fixed coin amounts, so their
// share depends on the bet and is given apart.
struct ModeReturn {
    bool exact = false;  // false when pay multipliers tie the lines together
    std::string reason;
    int lines = 0;
    int holdMultiplier = 1;
    double lineReturn = 0.0;
    double scatterReturn = 0.0;
    double baseReturn = 0.0;
    double freeSpinsPerSpin = 0.0;
    double rtp = 0.0;  // free spins included, jackpots not
    // Per jackpot of the machine: the chance a spin wins it, and whether that is exact (an any-symbol
    // jackpot of a count no more than half the window is an upper bound).
    std::vector<double> jackpotChance;
    bool jackpotsExact = true;
    // Coins the jackpots pay per spin over a long run: each pays its start amount plus its growth
    // since the last win, which comes to chance × start amount + growth per spin.
    double jackpotCoinsPerSpin = 0.0;

    // The jackpots' share of the total bet at a line bet, free spins included.
    [[nodiscard]] double jackpotReturn(std::int64_t lineBet) const;
    [[nodiscard]] double rtpWithJackpots(std::int64_t lineBet) const { return rtp + jackpotReturn(lineBet); }
};

[[nodiscard]] ModeReturn exactReturn(const Machine& machine, const PlayMode& mode);

// Whether a jackpot's chance is exact: a jackpot of one symbol always is; an any-symbol jackpot only
// when its count is more than half the window, else its chance is an upper bound.
[[nodiscard]] bool jackpotChanceExact(const Machine& machine, const JackPotData& jackpot);

// One set of reels the player may hold, over every window a spin can leave on screen.
struct HoldReturn {
    std::vector<int> reels;  // held reels, 0-based
    int multiplier = 1;
    bool computed = false;   // false when the held windows are too many to walk
    // Every line played, jackpots not included: the average over the windows a spin of the mode
    // leaves on screen (a poor hold returns less than this), and the window that returns most.
    double average = 0.0;
    double bestAllLines = 0.0;
    // The best a player gets out of this hold by choice: the window and the line count that return
    // most, jackpots at the line bet included.
    double best = 0.0;
    PlayMode bestMode;
};

// Every hold set of 1 to the most reels the machine lets the player hold, in `mode` (whose own hold
// is ignored); jackpots valued at `lineBet`. Empty for a machine without a hold panel.
[[nodiscard]] std::vector<HoldReturn> holdReturns(const Machine& machine, const PlayMode& mode, std::int64_t lineBet);

// The figures of a machine in every mode the game plays it in, for one line bet (the jackpots' share).
struct ModeRow {
    PlayMode mode;
    ModeReturn figures;
    double jackpotReturn = 0.0;
    [[nodiscard]] double total() const { return figures.rtp + jackpotReturn; }
};

struct CashFamily {
    std::string label;           // "cash off", "cash on", "cash on, first visit", "cash on or off"
    PlayMode mode;               // every line, no hold, no booster
    std::vector<ModeRow> byLines;  // 1 line up to every line
    ModeRow addWild;             // every line with the add-wild booster active
    bool hasAddWild = false;     // the machine has a wild the booster can place
    std::vector<HoldReturn> holds;
};

struct ModeTable {
    std::int64_t lineBet = 0;
    bool exact = true;
    std::string reason;
    std::vector<CashFamily> cash;  // cash states that play differently; one when they play alike
    // The highest return a player reaches by choice (lines, hold), jackpots included.
    double worst = 0.0;
    std::string worstLabel;
    // The lowest return of every line count in every cash state, jackpots not included.
    double lowest = 0.0;
    std::string lowestLabel;
};

[[nodiscard]] ModeTable modeTable(const Machine& machine, std::int64_t lineBet);

// What the lucky spin gives a spin at its fixed line bet, every line played: it charges nothing, so
// its figure is coins, not a return. Every other spin is steered onto one symbol (arranging_rules).
struct MiniGamePrize {
    std::int64_t lineBet = 0;
    int lines = 0;
    bool walked = false;          // false when the draws are too many to walk one by one
    double freeDrawCoins = 0.0;   // a spin left to the draw
    double steeredCoins = 0.0;    // a steered spin
    double coinsPerSpin = 0.0;    // the two mixed as the game plays them
    double winShare = 0.0;        // spins that win anything
    std::map<std::string, double> eventsPerSpin;  // prize rows' events raised per spin
};

[[nodiscard]] MiniGamePrize miniGamePrize(const Machine& machine, std::int64_t lineBet);

}  // namespace slots
