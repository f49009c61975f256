#pragma once

#include <cstdint>

#include "shell/popup.hpp"

namespace slots {

class Text;

// Hands out a plain coin reward: the amount counts up, the coins fly into the balance, the popup
// closes. The reward is credited the moment it is set; everything after is presentation.
class PopupCoinReward : public Popup {
  public:
    static constexpr const char* kTypeName = "PopupCoinReward";
    static constexpr double kRaiseUpDuration = 1.5;

    explicit PopupCoinReward(std::string name = {});

    void setCoins(std::int64_t coins);
    // A tap on the background during the count skips to the flying coins.
    void onClickBackground();
    bool onBackPress() override { return false; }

    [[nodiscard]] int phase() const { return phase_; }
    [[nodiscard]] std::int64_t coins() const { return coins_; }
    [[nodiscard]] Text* textCoinAmount() const { return textCoinAmount_; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

  private:
    void coinFly();

    Text* textCoinAmount_ = nullptr;
    std::int64_t coins_ = 0;
    int phase_ = 0;
    std::string countTweenId_;
};

// Opens the coin reward popup on the global overlay and credits `amount`; null when it cannot be
// shown (the reward is then credited all the same, so no feature loses coins to a missing template).
PopupCoinReward* showPopupCoinReward(std::int64_t amount);

}  // namespace slots
