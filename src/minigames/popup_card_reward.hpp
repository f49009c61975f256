#pragma once

#include <functional>
#include <utility>

#include "platform/core/vec2.hpp"
#include "progress/currency.hpp"
#include "redeem/redeem_config.hpp"
#include "shell/popup.hpp"

namespace slots {

class Button;
class ItemNode;
class Node;
class ProgressBar;
class Text;

// The cash card: shows the amount of a cash offer and lets the player collect it, plainly or for a
// rewarded ad. Collecting is reported at most once per opening, and the close exactly once.
class PopupCardReward : public Popup {
public:
    static constexpr const char* kTypeName = "PopupCardReward";
    static constexpr double kCloseButtonDelay = 3.0;
    static constexpr double kCloseButtonFade = 0.5;
    static constexpr double kCountDelay = 0.5;
    static constexpr double kCountDuration = 1.0;

    explicit PopupCardReward(std::string name = {});

    void setData(float amount, Currency currency, PickCondition condition, std::function<void(Vec2)> callbackOnCollect,
                 std::function<void()> callbackOnClosed);

    void onClickButtonCollect();
    void onClickButtonCollectAd();
    void onClickButtonClose();
    // The card is left only through its buttons.
    bool onBackPress() override { return false; }

    [[nodiscard]] float amount() const { return amount_; }
    [[nodiscard]] Currency currency() const { return currency_; }
    [[nodiscard]] PickCondition condition() const { return condition_; }
    [[nodiscard]] bool isWatchedRewardedAd() const { return isWatchedRewardedAd_; }
    [[nodiscard]] Button& buttonCollect() const { return *buttonCollect_; }
    [[nodiscard]] Button& buttonCollectAd() const { return *buttonCollectAd_; }
    [[nodiscard]] Button& buttonClose() const { return *buttonClose_; }
    [[nodiscard]] Text& textAmount() const { return *textAmount_; }
    [[nodiscard]] Text& textTitle() const { return *textTitle_; }
    [[nodiscard]] Node& progress() const { return *progress_; }
    [[nodiscard]] Text& textProgress() const { return *textProgress_; }
    [[nodiscard]] Text& textCollectMore() const { return *textCollectMore_; }

    // The card is opened again while it closes: the closing offer still gets its close.
    void keepPreviousClose() { previousClosed_ = std::exchange(callbackOnClosed_, nullptr); }

    // Installs the card as the cash collect flow's card.
    static void install();

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void onPopupAction(PopupAction action) override;

private:
    void collect();
    void showAmount(float shown);
    void setupProgress();

    float amount_ = 0;
    Currency currency_ = Currency::PayPal;
    PickCondition condition_ = PickCondition::Direct;
    std::function<void(Vec2)> callbackOnCollect_;
    std::function<void()> callbackOnClosed_;
    // The close of the last offer when the card is opened again before that close has finished.
    std::function<void()> previousClosed_;
    bool isWatchedRewardedAd_ = false;
    bool closing_ = false;

    Node* fxCash_ = nullptr;
    Text* textTitle_ = nullptr;
    Button* buttonCollect_ = nullptr;
    Button* buttonCollectAd_ = nullptr;
    Text* textCollectAd_ = nullptr;
    Button* buttonClose_ = nullptr;
    Node* iconPP_ = nullptr;
    Node* iconAM_ = nullptr;
    Node* iconIP_ = nullptr;
    Text* textAmount_ = nullptr;
    Node* progress_ = nullptr;
    ProgressBar* progressBar_ = nullptr;
    Text* textProgress_ = nullptr;
    Text* textCollectMore_ = nullptr;
    Owner cardOwner_;
};

}  // namespace slots
