#pragma once

#include <cstdint>
#include <functional>

#include "shell/popup.hpp"

namespace slots {

class Text;

// The level-up reward: the new level's title, its coin reward counting up and flying into the
// balance, then (with cash on) the Amazon collect of the level-up. The reward is credited when the
// popup shows; the chain-closed listener runs once, after the whole sequence.
class PopupLevelUp : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupLevelUp";
    static constexpr double kCountDelay = 1.0;
    static constexpr double kCountCash = 1.5;
    static constexpr double kCountPlain = 3.0;

    explicit PopupLevelUp(std::string name = {});

    void setOnChainClosedListener(std::function<void()> listener) {
        onChainClosedListener_ = std::move(listener);
    }
    void onClickBackground();

    [[nodiscard]] int phase() const { return phase_; }
    [[nodiscard]] std::int64_t coinReward() const { return coinReward_; }
    [[nodiscard]] Text* textLevel1() const { return textLevel1_; }
    [[nodiscard]] Text* textCoinAmount() const { return textCoinAmount_; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void onPopupAction(PopupAction action) override;

  private:
    void startSequence();
    void coinFly();
    void closing();

    Text* textLevel1_ = nullptr;
    Text* textCoinAmount_ = nullptr;
    std::int64_t coinReward_ = 0;
    int phase_ = 2;
    std::string countTweenId_;
    std::function<void()> onChainClosedListener_;
};

// Opens the level-up popup on the global overlay; `onChainClosed` runs once when its sequence has
// ended. Without the popup the reward is still credited and `onChainClosed` runs at once, so a spin
// waiting on it goes on.
PopupLevelUp* showPopupLevelUp(std::function<void()> onChainClosed);

}  // namespace slots
