/*
 * Draws a resting stop for each reel and turns stops into what the player sees. RNG::draw() picks
 * the stops, windowAt() copies the strip entries they show into a Window, and the other functions
 * search such a window or measure a strip.
 */
#include "slot/window.hpp"

namespace slots {

Window windowAt(const Machine& machine, std::span<const int> stops) {
    Window w;
    w.reels = machine.reelsCount();
    for (int r = 0; r < w.reels; ++r) {
        const Reel& reel = machine.reels[r];
        w.rows[r] = reel.windowSize;
        // `stops` needs an entry for each reel. With windowSize 3 and stop 5 on a strip of 20,
        // cells 0, 1 and 2 show entries 7, 6 and 5.
        for (int c = 0; c < reel.windowSize; ++c) w.id[r][c] = cellSymbol(reel, stops[r], c);
    }
    return w;
}

bool hasSymbolInAnyRayCaster(const Window& window, int reel, int symbolId, std::vector<Cell>& found) {
    bool any = false;
    for (int cell = 0; cell < window.rows[reel]; ++cell) {
        if (window.at(reel, cell) != symbolId) continue;
        found.push_back(Cell{reel, cell});
        any = true;
    }
    return any;
}

std::vector<float> symbolProbabilities(const Machine& machine, int reel) {
    std::vector<float> p(machine.slotIcons.size(), 0.0f);
    const auto& strip = machine.reels[static_cast<std::size_t>(reel)].symbOrder;
    for (int id : strip) {
        // An id without an icon gets no share but still counts in the length: the strip 0, 0, 1,
        // -1 gives 0.5 and 0.25.
        if (id >= 0 && static_cast<std::size_t>(id) < p.size()) p[static_cast<std::size_t>(id)] += 1.0f;
    }
    for (float& f : p) f /= static_cast<float>(strip.empty() ? 1 : strip.size());
    return p;
}

void RNG::draw(Random& random) {
    randomSymbol.resize(machine_->reels.size());
    for (std::size_t i = 0; i < randomSymbol.size(); ++i) {
        randomSymbol[i] = static_cast<int>(random.below(static_cast<std::uint32_t>(machine_->reels[i].symbOrder.size())));
    }
}

}  // namespace slots
