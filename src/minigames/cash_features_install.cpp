/*
 * Joins the cash features to the game through std::function hooks: installCashFeatures sets
 * process-wide hooks, while fillCashServices fills the SpinServices object it is given. Control
 * passes from a spin through these lambdas into a popup or collect flow and comes back through the
 * `closed` or `done` callback. Where a popup fails to open, the lambda calls `closed` itself, so
 * whoever waits on it still goes on.
 */
#include "minigames/cash_features_install.hpp"

#include <cstdint>
#include <utility>

#include "minigames/box_reward.hpp"
#include "minigames/popup_card_reward.hpp"
#include "minigames/popup_open_super_box.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "redeem/currency_ui_director.hpp"
#include "redeem/ingame_gift_box_director.hpp"
#include "redeem/piggy_bank.hpp"
#include "redeem/popup_cash_out.hpp"
#include "redeem/popup_redeem_24h.hpp"
#include "redeem/popup_redeem_iphone.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "slot/spin_services.hpp"

namespace slots {

void installCashFeatures() {
    RedeemHelper::installHooks();
    CurrencyUIDirector::registerWidgets();
    PopupCardReward::install();
    PopupCashOut::install();
    install24hCashOutScreens();
    // The count is read from a fresh snapshot at each call, so a use taken through consumeSignIn
    // is not hidden by an old number held here.
    IphoneProgramAllowances::signInCount = [] {
        return TimedRewardHelper::getRewardSnapshot(TimedRewardId::IphoneSignIn).rewardCount;
    };
    IphoneProgramAllowances::consumeSignIn = [] { (void)TimedRewardHelper::countToNextReward(TimedRewardId::IphoneSignIn); };
    IphoneProgramAllowances::spinCount = [] {
        return TimedRewardHelper::getRewardSnapshot(TimedRewardId::IphoneSpin).rewardCount;
    };
    IphoneProgramAllowances::consumeSpin = [] { (void)TimedRewardHelper::countToNextReward(TimedRewardId::IphoneSpin); };
    IngameGiftBoxDirector::showCoinReward = [](int coins, std::function<void()> closed) {
        PopupBoxReward* popup = showPopupBoxReward(PopupRewardCoin::kTypeName, coins);
        // No popup means no close event will come, so `closed` runs at once. It is tested first
        // because calling an empty std::function throws.
        if (popup == nullptr) {
            if (closed) closed();
            return;
        }
        popup->setOnClosedCallback(std::move(closed));
    };
}

void fillCashServices(SpinServices& services) {
    services.isRdmEnabled = [] { return RedeemHelper::isRdmEnabled(); };
    services.showCollect = [](Currency currency, const std::string& eventName, std::function<void()> done) {
        RedeemCurrencyHelper::showCollectWithEvent(currency, eventName, std::move(done));
    };
    services.showSuperBox = [](std::function<void()> closed) { showPopupOpenSuperBox(std::move(closed)); };
    // Ads watched on the machine (the add-wild booster) count for the cash-out orders.
    services.incShowAdNumber = [] { RedeemApi::incShowAdNumber(); };
    services.showBoxReward = [](std::int64_t coins, std::function<void()> closed) {
        // The hook is looked up when the spin calls, not when the services are filled, so the two
        // functions here may run in either order. With the hook unset, the coin popup is skipped
        // and the spin just continues.
        if (IngameGiftBoxDirector::showCoinReward) {
            IngameGiftBoxDirector::showCoinReward(static_cast<int>(coins), std::move(closed));
        } else if (closed) {
            closed();
        }
    };
    // The bank picks its cash or plain look from the cash switch itself.
    services.showBreakPiggy = [](std::int64_t coins, bool, std::function<void()> closed) {
        PopupBreakPiggyBank* popup = showPopupBreakPiggyBank(static_cast<int>(coins));
        // `closed` is moved from only past this check; moving it earlier would leave nothing to
        // call on failure.
        if (popup == nullptr) {
            if (closed) closed();
            return;
        }
        popup->setOnNextClosedListener(std::move(closed));
    };
    services.show24HourRedeem = [](std::function<void()> closed) {
        PopupRedeem24h* popup = showPopupRedeem24h();
        if (popup == nullptr) {
            if (closed) closed();
            return;
        }
        // The popup is reused later: the spin waits for this close only.
        popup->setOnNextClosedListener(std::move(closed));
    };
}

}  // namespace slots
