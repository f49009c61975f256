#include "slot/window.hpp"

namespace slots {

Window windowAt(const Machine& machine, std::span<const int> stops) {
    Window w;
    w.reels = machine.reelsCount();
    for (int r = 0; r < w.reels; ++r) {
        const Reel& reel = machine.reels[r];
        w.rows[r] = reel.windowSize;
        for (int c = 0; c < reel.windowSize; ++c) w.id[r][c] = cellSymbol(reel, stops[r], c);
    }
    return w;
}

void RNG::draw(Random& random) {
    randSymb.resize(machine_->reels.size());
    for (std::size_t i = 0; i < randSymb.size(); ++i) {
        randSymb[i] = static_cast<int>(random.below(static_cast<std::uint32_t>(machine_->reels[i].symbOrder.size())));
    }
}

}  // namespace slots
