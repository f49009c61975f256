#pragma once

#include <functional>

namespace slots {

// The cash switch of the whole game. While it is off the game plays as a coins-only game: no cash
// symbols, no cash widgets, coin rewards instead of cash.
class RedeemHelper {
public:
    [[nodiscard]] static bool isRdmEnabled() { return isRdmEnabled_; }

    // Reads the reward service's status again (start-up calls it once the service has answered,
    // either way) and tells the game when the switch changed.
    static void reInit();

    // The three-day missions live above this layer; start-up hands in their re-initialisation.
    static void setMissionReInit(std::function<void()> missionInit) { missionInit_ = std::move(missionInit); }

    // Hands the switch and the cash collect flow to the layers below, which cannot call up here.
    static void installHooks();

    // Tests start over with the switch off and no hooks.
    static void resetForTests();

private:
    static inline bool isRdmEnabled_ = false;
    static inline std::function<void()> missionInit_;
};

}  // namespace slots
