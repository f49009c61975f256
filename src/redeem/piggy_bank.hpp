#pragma once

#include <cstdint>
#include <functional>

#include "platform/scene/node.hpp"
#include "shell/popup.hpp"

namespace slots {

class Button;
class Text;

// What breaking the piggy bank touches in the layers above this one; start-up fills these in.
struct PiggyBankHooks {
    // Empties the running machine's piggy bank (nothing when no machine runs).
    static inline std::function<void()> emptyMachinePiggyBank;
    // Adds one to the three-day mission task of breaking piggy banks.
    static inline std::function<void()> addBreakPiggyBankTask;
};

// The piggy bank full of stocked coins; a rewarded ad breaks it. The plain bank pays the coins; the
// cash bank first offers cash and then pays the coins.
class PopupBreakPiggyBank : public Popup {
public:
    static constexpr const char* kTypeName = "PopupBreakPiggyBank";
    static constexpr double kSoundDelay = 0.2;
    static constexpr double kBurstDelay = 0.4;
    static constexpr double kRewardDelay = 0.8;

    explicit PopupBreakPiggyBank(std::string name = {});

    void setCoins(int coins);
    void onClickButtonBreak();

    [[nodiscard]] int coins() const { return coins_; }
    [[nodiscard]] Text& textCoinAmount() const { return *textCoinAmount_; }
    [[nodiscard]] Node& groupButton() const { return *groupButton_; }
    [[nodiscard]] bool isBroken() const { return broken_; }

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    // The end of the breaking effect.
    virtual void reward();

private:
    void breakingEffect();

    Node* piggyContainer_ = nullptr;
    Node* groupButton_ = nullptr;
    Node* breakingFx_ = nullptr;
    Text* textCoinAmount_ = nullptr;
    int coins_ = 0;
    bool broken_ = false;
};

class PopupBreakPiggyBankRedeem : public PopupBreakPiggyBank {
public:
    static constexpr const char* kTypeName = "PopupBreakPiggyBankRdm";

    explicit PopupBreakPiggyBankRedeem(std::string name = {}) : PopupBreakPiggyBank(std::move(name)) {}

protected:
    void reward() override;
};

// Opens the bank the cash switch calls for with `coins`; null when it cannot be shown.
PopupBreakPiggyBank* showPopupBreakPiggyBank(int coins);

// The piggy bank on the machine screen.
class IngamePiggyBankDirector : public Node {
public:
    explicit IngamePiggyBankDirector(std::string name = "piggy_bank");

    void doAnimationCoin();
    void stopAnimation();

    [[nodiscard]] Node& fxCoin() const { return *fxCoin_; }
    [[nodiscard]] bool animating() const { return animating_; }

private:
    Node* icon_ = nullptr;
    Node* fxCoin_ = nullptr;
    bool animating_ = false;
    Owner animation_;
};

}  // namespace slots
