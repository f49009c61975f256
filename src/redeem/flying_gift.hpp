#pragma once

#include <functional>

#include "platform/core/owner.hpp"
#include "platform/scene/node.hpp"

namespace slots {

// A gift that crosses the machine screen while a rewarded ad is ready; watching the ad gives five
// free spins.
class FlyingGift : public Node {
public:
    static constexpr float kStartPosX = 1300;
    static constexpr double kLifeSeconds = 20;
    static constexpr int kFreeSpins = 5;

    // What the gift gives, in the machine's layers above this one.
    struct Hooks {
        std::function<void(int spins)> addFreeSpins;
        std::function<void(int spins)> showFreeSpinsPopup;
    };
    static inline Hooks hooks;

    FlyingGift();

    void show();
    void onClick();

private:
    Owner life_;
};

}  // namespace slots
