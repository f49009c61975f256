#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "slot/machine.hpp"
#include "slot/play_mode.hpp"

namespace slots::sim {

// The designers' probability and accounting sheet of one machine: every figure a slot designer signs,
// each with how it was found (exact, or a stated Monte Carlo). Returns are in total bets; "per spin"
// means one spin scored on its own (paid or free), "per paid spin" a paid spin with all the free
// spins it brought.
struct ParOptions {
    int threads = 1;
    std::uint64_t seed = 1;
    std::uint64_t monteCarloSpins = 10'000'000;  // paid spins of the Monte Carlo beside the exact figures
    std::int64_t lineBet = 100;                   // the bet jackpots are valued at, in coins per line
    std::optional<std::chrono::steady_clock::time_point> deadline;
    double walkBudgetSeconds = 60.0;  // a cycle estimated to take longer is not walked
};

struct PayRowFigures {
    std::string name;  // "Owl Owl Owl - -"
    int symbol = -1;
    int pay = 0;
    int freeSpins = 0;
    double hitsPerSpin = 0.0;  // lines per spin that settle on the row (its wild variants included)
    double coinsPerSpin = 0.0;  // before multipliers, per unit of line bet
};

struct ScatterRowFigures {
    int count = 0;
    int pay = 0;
    int freeSpins = 0;
    double hitsPerSpin = 0.0;
    double coinsPerSpin = 0.0;
};

struct FeatureFigures {
    std::string name;
    double returnShare = 0.0;  // in total bets per paid spin
};

struct ParSheet {
    std::string machine;
    std::string mode;
    int reels = 0;
    int lines = 0;             // played
    int holdMultiplier = 1;    // the total bet is line bet × lines × this
    int scenarios = 1;         // ways the arranging rules and the hold set the reels
    std::vector<int> stripLengths;
    std::uint64_t combinations = 0;  // of every scenario together

    // How the figures were found.
    bool walked = false;          // the whole cycle was walked
    double walkSeconds = 0.0;     // spent walking, or the estimate when it was not walked
    bool exactReturnKnown = false;  // by combinatorics or by the walk
    std::string returnMethod;

    double rtp = 0.0;
    double baseReturn = 0.0;
    double lineReturn = 0.0;
    double scatterReturn = 0.0;
    double freeSpinsPerSpin = 0.0;
    double rtpStdError = 0.0;  // 0 when exact
    bool freeSpinsRunAway = false;  // one or more free spins a spin on average: a paid spin never ends

    std::vector<PayRowFigures> rows;
    std::vector<ScatterRowFigures> scatters;
    std::vector<FeatureFigures> features;
    double jackpotsAtBet = 0.0;
    struct Jackpot {
        std::string name;
        double probability = 0.0;
        bool exact = true;
        std::int64_t startAmount = 0;
        double returnAtBet = 0.0;  // total bets per spin at the sheet's line bet
    };
    std::int64_t jackpotLineBet = 0;
    std::vector<Jackpot> jackpots;

    // Free spins.
    double triggerProbability = 0.0;
    double spinsPerTrigger = 0.0;
    double triggerValue = 0.0;  // total bets
    double retriggerRate = 0.0;

    // Distribution of one spin's win (exact from the walk, else from the Monte Carlo's single spins).
    bool distributionExact = false;
    double hitFrequency = 0.0;
    double payingFrequency = 0.0;
    double bigWin = 0.0;    // above 3× the total bet up to 5×
    double megaWin = 0.0;   // above 5× up to 7×
    double superWin = 0.0;  // above 7×
    struct Percentile {
        double share = 0.0;
        double win = 0.0;  // total bets
    };
    std::vector<Percentile> percentiles;
    double maxSpinWin = 0.0;
    double maxSpinWinProbability = 0.0;
    double spinStdDev = 0.0;
    struct Band {
        double from = 0.0;  // total bets, exclusive (the first band is "no win")
        double to = 0.0;
        double probability = 0.0;
    };
    std::vector<Band> bands;

    // Per paid spin with its free spins.
    double paidStdDev = 0.0;
    bool paidStdDevExact = false;
    double volatilityIndex90 = 0.0;
    double volatilityIndex95 = 0.0;

    // The Monte Carlo beside the exact figures.
    std::uint64_t mcPaidSpins = 0;
    std::uint64_t mcTotalSpins = 0;
    bool mcComplete = true;
    double mcSeconds = 0.0;
    double mcRtp = 0.0;
    double mcStdError = 0.0;
    double mcMaxPaidWin = 0.0;  // total bets
    double mcPaidStdDev = 0.0;
    std::uint64_t seed = 0;
    int threads = 0;
};

// "2:17,3:5": reel 2 (counted from 1) keeps stop 17 and reel 3 stop 5, on the strips `played` turns.
// Empty with `problem` set when the text names no such reel or stop, or more reels than may be held.
[[nodiscard]] std::vector<int> parseHold(const std::string& text, const Machine& played, std::string& problem);

// The mode a player meets first: the game's defaults.
[[nodiscard]] PlayMode gameDefaultMode();

[[nodiscard]] ParSheet parSheet(const Machine& machine, const PlayMode& mode, const ParOptions& options);

}  // namespace slots::sim
