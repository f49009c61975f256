/*
 * Finds the wilds on a window, spreads them over their reels for the win search and undoes that
 * spread later; it also keeps the state of the reel hold buttons. The expanding feature relies on
 * its two handlers alternating: the end handler records and overwrites cells, the start handler
 * puts them back. The hold buttons share no state with the wilds.
 */
#include "slot/wild_features.hpp"

#include <algorithm>

namespace slots {

// Scans reel by reel, so wilds at (1,0), (1,2) and (3,1) give wildReels 1, 3, with each reel
// listed once.
void WildFeature::getWildsOnReel(const Window& window) {
    wildSymbols.clear();
    wildReels.clear();
    for (int reel = 0; reel < window.reels; ++reel) {
        for (int cell = 0; cell < window.rows[reel]; ++cell) {
            if (window.at(reel, cell) == wildId) wildSymbols.push_back(Cell{reel, cell});
        }
    }
    for (const Cell& c : wildSymbols) {
        if (std::find(wildReels.begin(), wildReels.end(), c.reel) == wildReels.end()) wildReels.push_back(c.reel);
    }
}

void ExpandingWildFeature::endSpinEventHandler(Window& window) {
    getWildsOnReel(window);
    ewObjects.clear();
    for (int reel : wildReels) {
        for (int cell = 0; cell < window.rows[reel]; ++cell) {
            // The old symbol has to be saved before the overwrite; a second run without a restore
            // in between would save wilds as the old symbols.
            dict.push_back(Replaced{Cell{reel, cell}, window.at(reel, cell)});
            window.at(reel, cell) = wildId;
        }
        ewObjects.push_back(reel);
    }
}

void ExpandingWildFeature::startSpinEventHandler(Window& window) {
    for (const Replaced& r : dict) window.at(r.cell.reel, r.cell.cell) = r.previous;
    ewObjects.clear();
    dict.clear();
}

HoldFeature::HoldFeature(const HoldSettings& settings, int buttons)
    : holdReels(static_cast<std::size_t>(std::max(buttons, 0)), false),
      settings_(settings),
      buttons_(static_cast<std::size_t>(std::max(buttons, 0)), false) {
    multiplier = getMultiplier();
}

int HoldFeature::getMultiplier() const {
    return settings_.multiplierFor(static_cast<int>(std::count(buttons_.begin(), buttons_.end(), true)));
}

void HoldFeature::click(int index, bool isPressed) {
    if (index < 0 || index >= length()) return;
    buttons_[static_cast<std::size_t>(index)] = isPressed;
    if (isPressed) {
        // The oldest hold gives way when the player is already holding as many reels as allowed.
        if (!pressed.empty() && static_cast<int>(pressed.size()) >= settings_.maxHold) {
            // With maxHold 2 and reels 0 and 3 held, pressing 4 releases 0 and leaves 3 and 4.
            buttons_[static_cast<std::size_t>(pressed.front())] = false;
            pressed.erase(pressed.begin());
        }
        pressed.push_back(index);
    } else {
        std::erase(pressed, index);
    }
    multiplier = getMultiplier();
    if (changeBetMultiplierEvent) changeBetMultiplierEvent(multiplier);
    for (std::size_t i = 0; i < buttons_.size(); ++i) holdReels[i] = buttons_[i];
}

}  // namespace slots
