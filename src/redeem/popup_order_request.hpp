/*
 * Declares the popup for a pre-ordered item, which combines an ad progress bar with a countdown to
 * the reset. setData may run many times on one popup, including from its own tick, so it resets
 * the request state each time.
 */
#pragma once

#include "progress/currency.hpp"
#include "redeem/redeem_config.hpp"
#include "shell/popup.hpp"

namespace slots {

class ProgressBar;
class Text;

// The pre-ordered item: 50 ads let the player request the order at once instead of waiting.
class PopupOrderRequest : public Popup {
public:
    static constexpr const char* kTypeName = "PopupOrderRequest";

    explicit PopupOrderRequest(std::string name = {});

    void setData(const RedeemItem& item, Currency currency, int index);
    void onClickButtonRequest();

    [[nodiscard]] bool canRequest() const { return canRequest_; }
    [[nodiscard]] bool isRequested() const { return isRequested_; }
    [[nodiscard]] Text& textFillAmount() const { return *textFillAmount_; }
    [[nodiscard]] Text& textIntro() const { return *textIntro_; }
    [[nodiscard]] Text& textAmount() const { return *textAmount_; }

    // Read when setData formats the amount, so a change shows only after the next setData.
    std::string prefixCashValue = "$";

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

private:
    void tick();

    Node* iconPP_ = nullptr;
    Node* iconAM_ = nullptr;
    Text* textAmount_ = nullptr;
    Text* textIntro_ = nullptr;
    ProgressBar* barFill_ = nullptr;
    Text* textFillAmount_ = nullptr;
    Text* textWatchAd_ = nullptr;
    // Stored so that tick can call setData again when the countdown expires.
    RedeemItem rdmItem_;
    Currency currency_ = Currency::PayPal;
    int index_ = 0;
    // Whether the ad goal had been reached at the last setData.
    bool canRequest_ = false;
    bool isRequested_ = false;
    // Owns only the countdown timers, so they can be ended without cancelling those held by
    // owner(), such as the delayed close.
    Owner countdown_;
};

}  // namespace slots
