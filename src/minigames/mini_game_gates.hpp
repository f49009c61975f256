#pragma once

#include <functional>
#include <optional>
#include <string>

namespace slots {

// The lobby's mini-game buttons: the numbers on their badges and the checks before each opens. The
// daily allowances come from the timed rewards; the mission and the screens the buttons open belong
// to other features, which fill in the sources.
class MiniGameGates {
public:
    enum class Gate { Wheel, LuckySpin, Stamps, DailyLogin, Mission, Plinko, PhonePrize, Scratch };

    struct Sources {
        std::function<bool()> missionDone;
        // Opens what the button leads to.
        std::function<void(Gate gate)> open;
    };

    static void setSources(Sources sources) { sources_ = std::move(sources); }

    // The badge's number; the badge shows only above 0. Gates without a badge give 0.
    [[nodiscard]] static int badge(Gate gate);
    // Why the gate stays shut (the toast), or nullopt when it opens.
    [[nodiscard]] static std::optional<std::string> check(Gate gate);
    // The button: the toast for 1.5 s when shut, otherwise opens.
    static void enter(Gate gate);

private:
    static inline Sources sources_;
};

}  // namespace slots
