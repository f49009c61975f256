#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/vec2.hpp"
#include "progress/currency.hpp"
#include "redeem/redeem_config.hpp"

namespace slots {

// What the cash card needs to present one offer. The card calls onCollect (with the screen point of
// its currency icon) at most once, when the player collects, and onClosed once after it has closed.
struct CashCardOffer {
    float amount = 0;
    Currency currency = Currency::PayPal;
    PickCondition condition = PickCondition::Direct;
    std::function<void(Vec2 iconPosition)> onCollect;
    std::function<void()> onClosed;
};

// The card sits in the mini-game layer above this one, which installs it at start-up.
struct CashCard {
    // A card is open and visible.
    std::function<bool()> isShown;
    // Opens a card with the offer; false when it could not be opened (then neither callback runs).
    std::function<bool(CashCardOffer offer)> show;
};

// The cash balances and the one way every feature grants cash.
class RedeemCurrencyHelper {
public:
    [[nodiscard]] static float cashPP();
    [[nodiscard]] static float cashAM();
    [[nodiscard]] static float ipp();
    // The balance of PayPal, Amazon or phone pieces; 0 for anything else.
    [[nodiscard]] static float balance(Currency currency);
    // What the balance widgets show: the stored balance less what an open cash card has credited
    // and not yet counted in. The card counts it in when the player collects or the card closes,
    // so a widget never shows a reward early, never drops and counts up only once.
    [[nodiscard]] static float shownBalance(Currency currency);
    // Forgets what open cards held back (a test's fresh start).
    static void resetHeldBack();
    // The reward service's name of a currency: its enumeration name.
    [[nodiscard]] static std::string_view redeemName(Currency currency) { return currencyName(currency); }

    // What a reward of the event would credit now, as a prize reads: "$20-40", "$2", "1-3 pieces";
    // none while the reward service grants nothing for it (cash off, event not configured, tier
    // refusing it).
    [[nodiscard]] static std::optional<std::string> prizeText(Currency currency, const std::string& eventName);
    // A range of `currency` written as a prize reads.
    [[nodiscard]] static std::string prizeText(Currency currency, float min, float max);

    // Offers cash for a game event as the reward configuration decides. onComplete runs exactly once,
    // when the offer is over (at once when nothing is offered).
    static void showCollectWithEvent(Currency currency, const std::string& eventName, std::function<void()> onComplete);

    // Icons fly into the balance widget of `currency` while it counts up by `value`. `position` is
    // where the caller's icon sits; the icons start at the widget's own point.
    static void showCollectFx(Currency currency, Vec2 position, float value);
    // The balance widget only counts up by `value`.
    static void showCollectNonFx(Currency currency, float value);
    // Every visible PayPal and Amazon widget shows its balance again.
    static void refreshCashWidgets();

    static void setCashCard(CashCard card) { card_ = std::move(card); }
    [[nodiscard]] static const CashCard& cashCard() { return card_; }

private:
    static inline CashCard card_;
};

}  // namespace slots
