#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/core/owner.hpp"
#include "platform/scene/node.hpp"
#include "progress/currency.hpp"

namespace slots {

class ClipPlayer;
class ItemNode;
class Text;

// The timed gift box on the machine screen. Tapped, it offers cash for its currency ("CountPP",
// "CountAM"), or coins when the cash features are off.
class IngameGiftBoxDirector : public Node {
public:
    static constexpr const char* kTriggerAppear = "Appear";
    static constexpr const char* kTriggerOpen = "Open";
    static constexpr const char* kTriggerDisappear = "Disappear";
    static constexpr int kMinCoins = 30000;
    static constexpr int kMaxCoins = 199999;

    // The coin prize shown in the coin box reward popup; `closed` once it has closed. The mini-game
    // layer installs it.
    static inline std::function<void(int coins, std::function<void()> closed)> showCoinReward;

    explicit IngameGiftBoxDirector(Currency currency, std::string name = "gift_box");

    void doAppear();
    void doOpen();
    void doDisappear();
    void doCountdownTime(double secs, std::function<void()> onComplete);
    void cancelCountdownTime();
    // The player taps the box; `done` runs when the reward is over.
    void onClick(std::function<void()> done);

    [[nodiscard]] Currency currency() const { return currency_; }
    [[nodiscard]] Text& textTime() const { return *textTime_; }
    [[nodiscard]] ItemNode& nodeIconRdmNonRdm() const { return *nodeIconRdmNonRdm_; }
    [[nodiscard]] ClipPlayer& animator() const { return *animator_; }

private:
    void showTime(double value);

    Currency currency_;
    ClipPlayer* animator_ = nullptr;
    Text* textTime_ = nullptr;
    ItemNode* nodeIconRdmNonRdm_ = nullptr;
    int shownSecond_ = -1;
    Owner countdown_;
};

// The two gift boxes taking turns: a box shows and counts down 31 s, opens and counts down 21 s,
// disappears, and half a second later the other currency's box shows.
class IngameGiftBoxes : public Node {
public:
    static constexpr double kShownSeconds = 31;
    static constexpr double kOpenSeconds = 21;
    static constexpr double kSwitchDelay = 0.5;

    IngameGiftBoxes();

    void start();
    // The tap on the box that shows.
    void onClickBox();

    [[nodiscard]] IngameGiftBoxDirector& current() const { return *boxes_[current_]; }

private:
    void show(std::size_t which);
    void next();

    std::array<IngameGiftBoxDirector*, 2> boxes_{};
    std::size_t current_ = 0;
    bool busy_ = false;
    Owner cycle_;
};

}  // namespace slots
