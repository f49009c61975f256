// SlotController, continued: the side features beside the reels, the piggy bank, the gift boxes and
// the add-wild booster.
#include "slot/slot_controller.hpp"

#include <algorithm>

#include "ads/ad_manager.hpp"
#include "ads/analytic_helper.hpp"
#include "platform/core/scheduler.hpp"
#include "shell/composite_format.hpp"
#include "slot/machine_controls.hpp"

namespace slots {

// A tenth of the coins is stocked, rounded down, so 95 adds 9; a win of 5 adds nothing but still
// counts as one time. The coin effect is switched on exactly at the fifth time, when
// onClickPiggyBank begins to open the bank.
void SlotController::stockPiggyBank(std::int64_t coins) {
    if (!features_.piggyBank || coins <= 0) return;
    view_->pulsePiggyBank();
    ++piggyBankStockedTimes;
    piggyBankStockedCoins += coins / 10;
    if (piggyBankStockedTimes == 5) view_->setPiggyBankCoinsPlaying(true);
}

void SlotController::onClickPiggyBank() {
    if (piggyBankStockedTimes > 4) {
        if (services_.showBreakPiggy) services_.showBreakPiggy(piggyBankStockedCoins, rdmOn(), [] {});
        return;
    }
    // After two stockings the toast asks for 5 - 2 = 3 more.
    if (services_.toast) {
        services_.toast(text::format("Spin more {0} times to activate piggy bank", 5 - piggyBankStockedTimes),
                        1.5);
    }
}

// Timers of a running cycle are ended first, as two cycles at once would both switch
// currentGiftbox.
void SlotController::startGiftBoxes() {
    if (!features_.paypalGiftBox) return;
    if (services_.giftBoxPhase) services_.giftBoxPhase(Currency::PayPal, SpinServices::GiftBoxPhase::Hidden);
    giftBox_.endAll();
    currentGiftbox = Currency::PayPal;
    giftBoxAppear();
}

// The cycle is a chain of timers, all owned by giftBox_, so ending that owner stops it at
// whichever step it has reached. The last step swaps the currency and calls back here, which keeps
// the cycle going.
void SlotController::giftBoxAppear() {
    using Phase = SpinServices::GiftBoxPhase;
    const auto show = [this](Phase phase) {
        if (services_.giftBoxPhase) services_.giftBoxPhase(currentGiftbox, phase);
    };
    show(Phase::Appear);
    scheduler().after(giftBox_, kGiftBoxClosedSeconds, [this, show] {
        show(Phase::Open);
        scheduler().after(giftBox_, kGiftBoxOpenSeconds, [this, show] {
            show(Phase::Disappear);
            scheduler().after(giftBox_, kGiftBoxSwitchSeconds, [this] { switchGiftBox(); });
        });
    });
}

void SlotController::switchGiftBox() {
    giftBox_.endAll();
    currentGiftbox = currentGiftbox == Currency::PayPal ? Currency::Amazon : Currency::PayPal;
    giftBoxAppear();
}

// The cycle stands still while the reward is on screen and goes on with the other currency when
// the popup calls next; a popup that does not call it leaves the boxes stopped.
void SlotController::onClickIngameGiftbox(Currency currency) {
    giftBox_.endAll();
    const OwnerRef alive = owner_.ref();
    auto next = [this, alive] {
        if (alive.alive()) switchGiftBox();
    };
    if (rdmOn()) {
        const std::string event = currency == Currency::Amazon ? "CountAM" : "CountPP";
        if (services_.showCollect) {
            services_.showCollect(currency, event, next);
        } else {
            next();
        }
        return;
    }
    const std::int64_t coins = random_->range(30'000, 200'000);
    view_->playSound("cheer");
    if (services_.showBoxReward) {
        services_.showBoxReward(coins, next);
    } else {
        next();
    }
}

void SlotController::clearPiggyBank() {
    piggyBankStockedTimes = 0;
    piggyBankStockedCoins = 0;
    // start reaches this through redeemSetUp before started_ is set, and the view is then left
    // alone.
    if (started_) view_->setPiggyBankCoinsPlaying(false);
}

// The wild must be a known symbol and stand on at least one strip.
bool SlotController::offersAddWild() const {
    const int wild = machine_.wildId;
    if (wild < 0 || wild >= static_cast<int>(machine_.slotIcons.size())) return false;
    return std::any_of(machine_.reels.begin(), machine_.reels.end(), [wild](const Reel& reel) {
        return std::find(reel.symbOrder.begin(), reel.symbOrder.end(), wild) != reel.symbOrder.end();
    });
}

void SlotController::onClickButtonAddWild() {
    // No ad is watched for a booster that could place nothing.
    if (!offersAddWild()) return;
    AnalyticHelper::logEventRequestWatchRewardedAd("add_wild");
    const OwnerRef alive = owner_.ref();
    // The wilds are credited when the view reports them collected, not when the ad ends. Each
    // callback checks the owner first, because it may arrive after the player has left.
    auto success = [this, alive] {
        if (!alive.alive()) return;
        if (rdmOn() && services_.incShowAdNumber) services_.incShowAdNumber();
        view_->showAddWild(20, [this, alive] {
            if (alive.alive()) performAddWild(20);
        });
        AnalyticHelper::logEventWatchRewardedAdSuccess("add_wild");
    };
    if (services_.showRewardedAd) {
        services_.showRewardedAd(success, [] {});
    } else {
        AdManager::showRewardedVideoValidated(success, [] {});
    }
}

// New wilds add to those left: 5 left and 20 won make 25. applyArrangingRules uses them up.
void SlotController::performAddWild(int amount) {
    numAddWildLeft += amount;
    controls_->setAddWildCount(numAddWildLeft);
}

}  // namespace slots
