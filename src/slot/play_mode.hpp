#pragma once

#include <string>
#include <vector>

#include "slot/arranging_rules.hpp"
#include "slot/machine.hpp"

namespace slots {

// How a machine is played over a long run: the circumstances (the cash economy) and the player's
// choices (lines, hold, the add-wild booster) that change what a spin returns. The slot math takes
// one of these wherever it plays a machine as the game does.
struct PlayMode {
    // The machine exactly as its file writes it: no cash rule, no arranging rule (the designers' view).
    bool asWritten = false;
    // The cash economy is on. Off, the cash symbols leave the strips.
    bool cashOn = false;
    // With cash on: a visit before mysterious's two free cash rows were given, so the cash symbols
    // stay on its strips. Later visits play mysterious without them.
    bool firstVisit = false;
    // Lines played, the first ones of the machine; 0 plays every line.
    int lines = 0;
    // The add-wild booster has spins left: one more wild in a random cell of every spin.
    bool addWild = false;
    // Empty, or one entry per reel: the stop a held reel keeps, -1 for a reel that turns.
    std::vector<int> held;

    [[nodiscard]] int linesPlayed(const Machine& machine) const;
    [[nodiscard]] int heldCount() const;
    // The bet multiplier the hold costs (1 without a hold).
    [[nodiscard]] int holdMultiplier(const Machine& machine) const;
    // What the arranging rules see on a spin of this mode, past a first visit's arranged spins.
    [[nodiscard]] ArrangeContext arrangeContext() const;
    // "cash off, 25 lines", "cash on, first visit, 1 line, add-wild, hold 2:17 3:5"
    [[nodiscard]] std::string describe(const Machine& machine) const;
};

// The machine the mode plays: its strips after the cash rule and its first `lines` lines.
[[nodiscard]] Machine machineAsPlayed(const Machine& machine, const PlayMode& mode);

// The stop a held reel keeps on the strips `played` plays: as in the game, a stop past a strip that
// lost its cash symbols wraps round.
[[nodiscard]] int heldStop(const Machine& played, const PlayMode& mode, std::size_t reel);

// One way the arranging rules and the hold can set a spin's reels, with its odds. Within a scenario
// the reels are independent: each stops evenly on one of `stops[r]`, or on its free draw when that
// list is empty.
struct StopScenario {
    double weight = 1.0;
    std::vector<std::vector<int>> stops;
};

// Every scenario of a spin of `played` (a machine from machineAsPlayed) in `mode`; the weights add up
// to 1. The add-wild booster on a reel without a wild, or a cash row on a strip without the symbol,
// leaves the reel to its draw, as in play; a held reel keeps its stop whatever the rules arranged.
[[nodiscard]] std::vector<StopScenario> spinScenarios(const Machine& played, const PlayMode& mode);

}  // namespace slots
