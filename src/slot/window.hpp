#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/core/random.hpp"
#include "slot/machine.hpp"

namespace slots {

// Strip entry shown in cell `cell` (0 = top) of a reel resting on `stop`: the bottom row shows the
// stop itself and the rows above show the entries after it.
[[nodiscard]] inline int cellSymbol(const Reel& reel, int stop, int cell) {
    const auto n = static_cast<int>(reel.symbOrder.size());
    return reel.symbOrder[static_cast<std::size_t>((stop + reel.windowSize - 1 - cell) % n)];
}

// A drawn tile's place in the window.
struct Cell {
    int reel = 0;
    int cell = 0;
    bool operator==(const Cell&) const = default;
};

// The symbol ids the window shows, per reel and cell (top first). Values, so a window can be kept,
// edited by the wild features and compared without touching the reels.
struct Window {
    int reels = 0;
    std::array<int, kMaxReels> rows{};
    std::array<std::array<int, kMaxRows>, kMaxReels> id{};

    [[nodiscard]] int at(int reel, int cell) const { return id[reel][cell]; }
    int& at(int reel, int cell) { return id[reel][cell]; }
};

[[nodiscard]] Window windowAt(const Machine& machine, std::span<const int> stops);

// The cells of one reel (top first) that show `symbolId`, appended to `found`; true when any does.
bool hasSymbolInAnyRayCaster(const Window& window, int reel, int symbolId, std::vector<Cell>& found);

// Per symbol id: its occurrences on the reel's strip divided by the strip's length.
[[nodiscard]] std::vector<float> symbolProbabilities(const Machine& machine, int reel);

// The outcome generator: one uniform stop per reel. It reads the machine's strips at every draw, so a
// strip that lost its cash symbols is drawn at its new length.
class RNG {
public:
    explicit RNG(const Machine& machine) : machine_(&machine), randomSymbol(machine.reels.size(), 0) {}

    void draw(Random& random);
    [[nodiscard]] const std::vector<int>& getRandomSymbols() const { return randomSymbol; }

private:
    const Machine* machine_;

public:
    std::vector<int> randomSymbol;
};

}  // namespace slots
