#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "progress/currency.hpp"

namespace slots {

// Services of other features a spin calls on its way. Each member may be left empty: the spin then
// goes on as if the service had nothing to show, completing its callback at once.
struct SpinServices {
    // The redeem economy is on (cash symbols, cash events).
    std::function<bool()> isRdmEnabled;
    // Shows a cash collect for `currency` under `eventName`; `done` runs exactly once.
    std::function<void(Currency currency, const std::string& eventName, std::function<void()> done)>
        showCollect;
    // A rating request may be shown now.
    std::function<bool()> ratingAllowed;
    std::function<void(std::function<void()> closed)> showRating;
    std::function<void(std::function<void()> closed)> showSuperBox;
    // Opens the tutorial of that name; `ended` when it ends or is skipped.
    std::function<void(const std::string& name, std::function<void()> ended)> showTutorial;
    // The 24-hour cash-out popup shown after the free-PayPal tutorial.
    std::function<void(std::function<void()> closed)> show24HourRedeem;
    // Mission progress after a level-up: the level reached.
    std::function<void(int level)> reportLevel;
    // Analytics of a spin on the mini-game machine, and of an endless spin.
    std::function<void(const std::string& event)> logEvent;
    // The scatter win's event (a mini-game); `closed` once whatever it opened has closed.
    std::function<void(const std::string& event, std::function<void()> closed)> raiseWinEvent;
    // A pay row's line event.
    std::function<void(const std::string& event)> raiseLineEvent;
    // A short message on screen, such as the note that an interrupted spin was paid.
    std::function<void(const std::string& text, double seconds)> toast;
    // A rewarded ad for the add-wild booster: `onSuccess` or `onFailed` once. Empty: the ad manager.
    std::function<void(std::function<void()> onSuccess, std::function<void()> onFailed)> showRewardedAd;
    // Hides the banner ad while the machine plays (the ad manager's hideBanner).
    std::function<void()> hideBanner;
    // Counts a watched ad towards the redeem economy.
    std::function<void()> incShowAdNumber;
    // The machine's cash gift box of `box` changes its look.
    enum class GiftBoxPhase { Hidden, Appear, Open, Disappear };
    std::function<void(Currency box, GiftBoxPhase phase)> giftBoxPhase;
    // The coin reward of a gift box while the redeem economy is off; the popup credits it.
    std::function<void(std::int64_t coins, std::function<void()> closed)> showBoxReward;
    // A rewarded ad is ready, and the flying gift that offers one crosses the screen.
    std::function<bool()> rewardedAdReady;
    std::function<void()> createFlyingGift;
    // The break-piggy popup with the stocked coins; `closed` when it closes.
    std::function<void(std::int64_t coins, bool redeem, std::function<void()> closed)> showBreakPiggy;
};

}  // namespace slots
