#pragma once

#include <array>
#include <functional>
#include <vector>

#include "slot/machine.hpp"
#include "slot/win_evaluator.hpp"
#include "slot/window.hpp"

namespace slots {

// Where the wilds landed on the last spin.
class WildFeature {
public:
    explicit WildFeature(const Machine& machine) : wildId(machine.wildId) {}
    virtual ~WildFeature() = default;

    virtual void startSpinEventHandler(Window& window) { static_cast<void>(window); }
    // Runs after the window is read and before the win search.
    virtual void endSpinEventHandler(Window& window) { getWildsOnReel(window); }
    void getWildsOnReel(const Window& window);

    int wildId;
    std::vector<Cell> wildSymbols;
    std::vector<int> wildReels;
};

// Every reel that shows a wild becomes wild from top to bottom for the win search; the cells get
// their own symbols back when the next spin starts.
class ExpandingWildFeature : public WildFeature {
public:
    using WildFeature::WildFeature;

    void startSpinEventHandler(Window& window) override;
    void endSpinEventHandler(Window& window) override;

    struct Replaced {
        Cell cell;
        int previous = 0;
    };
    std::vector<Replaced> dict;
    std::vector<int> ewObjects;  // the reels that carry an overlay this spin
};

// Hold buttons, one per reel: held reels stay put on the next spin and holding raises the bet.
class HoldFeature {
public:
    HoldFeature(const HoldSettings& settings, int buttons);

    // The player toggled button `index` to `pressed`.
    void click(int index, bool pressed);
    [[nodiscard]] int getMultiplier() const;
    [[nodiscard]] const std::vector<bool>& getHoldReels() const { return holdReels; }
    [[nodiscard]] bool isPressed(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
    [[nodiscard]] int length() const { return static_cast<int>(buttons_.size()); }

    int multiplier = 1;
    std::vector<int> pressed;
    std::vector<bool> holdReels;
    std::function<void(int)> changeBetMultiplierEvent;

private:
    HoldSettings settings_;
    std::vector<bool> buttons_;
};

}  // namespace slots
