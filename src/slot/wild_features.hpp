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
    explicit WildFeature(const Machine& machine) : wild_id(machine.wild_id) {}
    virtual ~WildFeature() = default;

    virtual void StartSpinEventHandler(Window& window) { static_cast<void>(window); }
    // Runs after the window is read and before the win search.
    virtual void EndSpinEventHandler(Window& window) { GetWildsOnReel(window); }
    void GetWildsOnReel(const Window& window);

    int wild_id;
    std::vector<Cell> wildSymbols;
    std::vector<int> wildReels;
};

// Every reel that shows a wild becomes wild from top to bottom for the win search; the cells get
// their own symbols back when the next spin starts.
class ExpandingWildFeature : public WildFeature {
public:
    using WildFeature::WildFeature;

    void StartSpinEventHandler(Window& window) override;
    void EndSpinEventHandler(Window& window) override;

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
    [[nodiscard]] int GetMultiplier() const;
    [[nodiscard]] const std::vector<bool>& GetHoldReels() const { return holdReels; }
    [[nodiscard]] bool isPressed(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
    [[nodiscard]] int Length() const { return static_cast<int>(buttons_.size()); }

    int multiplier = 1;
    std::vector<int> pressed;
    std::vector<bool> holdReels;
    std::function<void(int)> ChangeBetMultiplierEvent;

private:
    HoldSettings settings_;
    std::vector<bool> buttons_;
};

}  // namespace slots
