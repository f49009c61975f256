/*
 * Runs the piggy bank popup from the break button to the payout, and the pulsing bank icon on the
 * machine screen. showPopupBreakPiggyBank chooses the plain or the cash popup and hands it the
 * coin amount. A rewarded ad then sets broken_, updates the counters, starts the timed breaking
 * effect and calls the hooks that are installed. The effect ends in the virtual reward(), the one
 * step in which the two popups differ.
 */
#include "redeem/piggy_bank.hpp"

#include "ads/ad_placements.hpp"
#include "ads/rewarded_ad_request.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/particle_burst.hpp"
#include "platform/scene/text.hpp"
#include "progress/popup_coin_reward.hpp"
#include "progress/sound_manager.hpp"
#include "redeem/cash_out_helper.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "shell/canvas_global.hpp"
#include "shell/number_format.hpp"

namespace slots {

PopupBreakPiggyBank::PopupBreakPiggyBank(std::string name) : Popup(std::move(name)) {}

bool PopupBreakPiggyBank::bind(TemplateBinder& binder) {
    piggyContainer_ = binder.bind("window/piggy");
    groupButton_ = binder.bind("window/group_button");
    breakingFx_ = binder.bind("window/breaking_fx");
    textCoinAmount_ = binder.bind<Text>("window/coin_amount");
    auto* breakButton = binder.bind<Button>("window/group_button/button_break");
    auto* closeButton = binder.bind<Button>("window/group_button/button_close");
    // A missing template node fails the bind here, before either button pointer is used.
    if (!binder.ok()) return false;
    breakButton->setOnClick([this] { onClickButtonBreak(); });
    closeButton->setOnClick([this] { close(); });
    return true;
}

// Puts the popup back to its unbroken state, undoing what breakingEffect hid and showed. It writes
// to nodes found by bind, so it must run after the popup has been opened.
void PopupBreakPiggyBank::setCoins(int coins) {
    coins_ = coins;
    broken_ = false;
    textCoinAmount_->setText(text::formatNumber(coins, "#,##0"));
    groupButton_->setVisible(true);
    piggyContainer_->setVisible(true);
    breakingFx_->setVisible(false);
}

void PopupBreakPiggyBank::onClickButtonBreak() {
    if (broken_) return;
    // The ad can outlast the popup, so the callback holds a handle and looks the popup up again
    // instead of capturing this. broken_ is tested a second time because the button stays usable
    // until the ad reports back, so two requests could both end here; only the first one counts.
    requestRewardedAd(ad_placement::kBreakPiggyBank, [popup = handle()] {
        auto* self = dynamic_cast<PopupBreakPiggyBank*>(popup.get());
        if (self == nullptr || self->broken_) return;
        self->broken_ = true;
        RedeemApi::incShowAdNumber();
        CashOutHelper::increaseBreakPiggyBankNumber();
        self->breakingEffect();
        // Both hooks are empty until start-up fills them, and calling an empty std::function
        // throws.
        if (PiggyBankHooks::emptyMachinePiggyBank) PiggyBankHooks::emptyMachinePiggyBank();
        if (PiggyBankHooks::addBreakPiggyBankTask) PiggyBankHooks::addBreakPiggyBankTask();
    });
}

// Plays the effect as nested timers, each counted from the one before: sound at 0.2 s, burst at
// 0.6 s and reward at 1.4 s after the call. Hiding the button group also takes away the close
// button for that time.
void PopupBreakPiggyBank::breakingEffect() {
    groupButton_->setVisible(false);
    scheduler().after(owner(), kSoundDelay, [this] {
        if (SoundManager* sound = SoundManager::instance()) sound->playPiggyBankBreak();
        scheduler().after(owner(), kBurstDelay, [this] {
            piggyContainer_->setVisible(false);
            breakingFx_->setVisible(true);
            if (auto* burst = dynamic_cast<ParticleBurst*>(breakingFx_)) burst->burst();
            scheduler().after(owner(), kRewardDelay, [this] { reward(); });
        });
    });
}

void PopupBreakPiggyBank::reward() {
    showPopupCoinReward(coins_);
    close();
}

void PopupBreakPiggyBankRedeem::reward() {
    // A draw of exactly 1 selects PayPal and any other result Amazon; the event name follows the
    // same choice.
    const bool paypal = gameRandom().range(0, 2) == 1;
    // The amount is copied before close(), and the callback captures that copy rather than this,
    // so the coins can be paid after the popup has gone.
    const int coins = this->coins();
    close();
    RedeemCurrencyHelper::showCollectWithEvent(paypal ? Currency::PayPal : Currency::Amazon, paypal ? "CatPP" : "CatAM",
                                               [coins] { showPopupCoinReward(coins); });
}

PopupBreakPiggyBank* showPopupBreakPiggyBank(int coins) {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) return nullptr;
    PopupBreakPiggyBank* popup = nullptr;
    if (RedeemHelper::isRdmEnabled()) {
        popup = canvas->openPopupInternal<PopupBreakPiggyBankRedeem>();
    } else {
        popup = canvas->openPopupInternal<PopupBreakPiggyBank>();
    }
    // The popup is filled only after opening, and the null check covers an open that failed. The
    // caller gets the same null.
    if (popup != nullptr) popup->setCoins(coins);
    return popup;
}

IngamePiggyBankDirector::IngamePiggyBankDirector(std::string name) : Node(std::move(name)) {
    setSize({120, 110});
    auto& icon = emplaceChild<Image>("icon", "art/ui/piggy_bank");
    icon.setSize({120, 120});
    icon_ = &icon;
    auto& fx = emplaceChild<Image>("fx_coin", "art/ui/icon_coin");
    fx.setSize({36, 36});
    fx.setPosition({0, -60});
    fx.setVisible(false);
    fxCoin_ = &fx;
}

void IngamePiggyBankDirector::doAnimationCoin() {
    animating_ = true;
    fxCoin_->setVisible(true);
    // Ends a pulse that is still running, so repeated calls do not leave several tweens driving
    // the icon's scale. The new one swings between 1.0 and 1.12 until stopAnimation ends it.
    animation_.endAll();
    tweens()
        .to(animation_, 1.0f, 1.12f, 0.3, Ease::OutQuad, [this](float s) { icon_->setScale(s); })
        .loops(-1, LoopType::Yoyo);
}

void IngamePiggyBankDirector::stopAnimation() {
    animating_ = false;
    fxCoin_->setVisible(false);
    animation_.endAll();
}

}  // namespace slots
