/*
 * Presents one cash offer at a time as a card and reports the outcome through the offer's two
 * callbacks. install hands RedeemCurrencyHelper one function that tells whether a card is open and
 * one that opens a card and passes the offer to setData. From there the buttons lead to collect or
 * to a decline, and onPopupAction reports the close once it has finished. The closing_ flag is
 * shared by every exit so that the first one wins, and cardOwner_ groups the timers and tweens of
 * the current offer so they can be ended together.
 */
#include "minigames/popup_card_reward.hpp"

#include <utility>

#include "ads/ad_manager.hpp"
#include "ads/ad_placements.hpp"
#include "ads/rewarded_ad_request.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/text.hpp"
#include "redeem/cash_out_helper.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"

namespace slots {

PopupCardReward::PopupCardReward(std::string name) : Popup(std::move(name)) {}

// Every lookup is made before the single check, so handlers are attached only when the whole
// template was bound.
bool PopupCardReward::bind(TemplateBinder& binder) {
    fxCash_ = binder.bind("window/fx_cash");
    textTitle_ = binder.bind<Text>("window/title");
    buttonCollect_ = binder.bind<Button>("window/button_collect");
    buttonCollectAd_ = binder.bind<Button>("window/button_collect_ad");
    textCollectAd_ = binder.bind<Text>("window/button_collect_ad/label");
    buttonClose_ = binder.bind<Button>("window/button_close");
    iconPP_ = binder.bind("window/icon_pp");
    iconAM_ = binder.bind("window/icon_am");
    iconIP_ = binder.bind("window/icon_ip");
    textAmount_ = binder.bind<Text>("window/amount");
    progress_ = binder.bind("window/progress");
    progressBar_ = binder.bind<ProgressBar>("window/progress/bar");
    textProgress_ = binder.bind<Text>("window/progress/fill");
    textCollectMore_ = binder.bind<Text>("window/progress/more");
    if (!binder.ok()) return false;
    buttonCollect_->setOnClick([this] { onClickButtonCollect(); });
    buttonCollectAd_->setOnClick([this] { onClickButtonCollectAd(); });
    buttonClose_->setOnClick([this] { onClickButtonClose(); });
    return true;
}

void PopupCardReward::setData(float amount, Currency currency, PickCondition condition,
                              std::function<void(Vec2)> callbackOnCollect, std::function<void()> callbackOnClosed) {
    // A card reused for a new offer forgets every wait of the last one.
    cardOwner_.endAll();
    // Declining an ad offer may have hidden the window ahead of an interstitial, so a reused card
    // has to show it again.
    if (Node* window = content()) window->setVisible(true);
    amount_ = amount;
    currency_ = currency;
    condition_ = condition;
    callbackOnCollect_ = std::move(callbackOnCollect);
    callbackOnClosed_ = std::move(callbackOnClosed);
    isWatchedRewardedAd_ = false;
    closing_ = false;
    fxCash_->setVisible(true);

    // Both ad conditions use the ad button and differ only in its label; any other condition gets
    // the plain collect button.
    const bool withAd = condition == PickCondition::Ad || condition == PickCondition::DoubleRule;
    buttonCollect_->setVisible(!withAd);
    buttonCollectAd_->setVisible(withAd);
    textCollectAd_->setText(condition == PickCondition::DoubleRule ? "COLLECT X2" : "COLLECT");
    // The close button starts hidden and appears only for ad offers, after 3 seconds and with a
    // half-second fade. A plain offer never shows it, since collecting is free there.
    buttonClose_->setVisible(false);
    buttonClose_->setOpacity(0);
    if (withAd) {
        scheduler().after(cardOwner_, kCloseButtonDelay, [this] {
            // An ad watched during the delay already collects the card, so the button must not
            // come up afterwards.
            if (isWatchedRewardedAd_) return;
            buttonClose_->setVisible(true);
            tweens().to(cardOwner_, 0.0f, 1.0f, kCloseButtonFade, Ease::Linear,
                        [this](float o) { buttonClose_->setOpacity(o); });
        });
    }

    textTitle_->setText(currency == Currency::IPhone13 ? "<b>Phone pieces!</b>" : "<b>Cash reward!</b>");
    iconPP_->setVisible(currency == Currency::PayPal);
    iconAM_->setVisible(currency == Currency::Amazon);
    iconIP_->setVisible(currency == Currency::IPhone13);

    // Zero is written at once because the count-up waits half a second; it then runs for one
    // second, so the full amount stands after 1.5 seconds.
    showAmount(0);
    tweens()
        .to(cardOwner_, 0.0f, amount, kCountDuration, Ease::Linear, [this](float v) { showAmount(v); })
        .delay(kCountDelay);
    // Reads amount_ and currency_, so it has to come after both are set.
    setupProgress();
}

// Phone pieces are shown with one decimal and cash with two: 12.5 reads x12.5 or +12.50 with a
// small USD behind it.
void PopupCardReward::showAmount(float shown) {
    textAmount_->setText(currency_ == Currency::IPhone13 ? text::format("x{0:#,##0.0}", shown)
                                                         : text::format("+{0:#,##0.#0}<size=26>USD</size>", shown));
}

// Shows how far the balance is from the currency's first redeem item. With an item value of 100
// and a balance of 40 including this card, the bar stands at 0.4 and the text asks for another 60.
void PopupCardReward::setupProgress() {
    const std::string name(currencyName(currency_));
    const RedeemItem* item = RedeemApi::getRedeemItemByIndex(name, 0);
    // The balance the widgets show with this card's amount in it, whether the offer has credited it
    // already or waits for the ad, so every card of one amount reads alike.
    const float balance = RedeemCurrencyHelper::shownBalance(currency_) + amount_;
    // The null test comes first so that the later tests may read the item. The bar is also hidden
    // once the balance reaches the value, as nothing would be left to collect.
    const bool hide = item == nullptr || currency_ == Currency::IPhone13 ||
                      CashOutHelper::getRedeemItemStatus(currency_, 0) != RedeemItemStatus::Redeem || balance >= item->value;
    progress_->setVisible(!hide);
    if (hide) return;
    // The test avoids dividing by zero for an item without a positive value.
    progressBar_->setValue(item->value > 0 ? balance / item->value : 1.0f);
    textProgress_->setText(text::format("${0:#,##0.#0} / ${1:#,##0.#0}", balance, item->value));
    textCollectMore_->setText(text::format("Collect another <color=#FFD026>${0:#,##0.#0}</color> to exchange for gift cards!",
                                           item->value - balance));
    progress_->setOpacity(0);
    tweens().to(cardOwner_, 0.0f, 1.0f, 0.3, Ease::Linear, [this](float o) { progress_->setOpacity(o); }).delay(0.5);
}

// The shared end of the plain and the ad path. The icon's position is taken before the card
// closes, and the callback is moved into a local so it can run at most once and no longer depends
// on the card's members after close.
void PopupCardReward::collect() {
    if (closing_) return;
    closing_ = true;
    const Node* icon = currency_ == Currency::PayPal ? iconPP_ : currency_ == Currency::Amazon ? iconAM_ : iconIP_;
    const Vec2 at = icon->worldCenter();
    auto onCollect = std::exchange(callbackOnCollect_, nullptr);
    close();
    if (onCollect) onCollect(at);
}

// Repeats the condition test although the button is hidden for ad offers, because the method is
// public and can be called directly.
void PopupCardReward::onClickButtonCollect() {
    if (condition_ == PickCondition::Ad || condition_ == PickCondition::DoubleRule) return;
    collect();
}

void PopupCardReward::onClickButtonCollectAd() {
    if (closing_ || (condition_ != PickCondition::Ad && condition_ != PickCondition::DoubleRule)) return;
    // The ad ends later, so the card is reached through a handle; if it is gone or already
    // closing, the ad is not counted and nothing is collected.
    requestRewardedAd(ad_placement::kRedeemCardReward, [card = handle()] {
        auto* self = dynamic_cast<PopupCardReward*>(card.get());
        if (self == nullptr || self->closing_) return;
        RedeemApi::incShowAdNumber();
        // Set before collecting, so a delayed close button that is still pending stays hidden.
        self->isWatchedRewardedAd_ = true;
        self->buttonClose_->setVisible(false);
        self->collect();
    });
}

void PopupCardReward::onClickButtonClose() {
    if (closing_) return;
    closing_ = true;
    // A declined offer must not be reported as collected; the closed callback is kept and still
    // runs from onPopupAction.
    callbackOnCollect_ = nullptr;
    const bool withAd = condition_ == PickCondition::Ad || condition_ == PickCondition::DoubleRule;
    // For an ad offer that was not watched, the card closes from the interstitial's callback
    // instead of here. closing_ stays true in the meantime, so further presses do nothing.
    if (withAd && !isWatchedRewardedAd_) {
        // The declined card is gone before the interstitial covers the screen, so it does not show
        // again when the ad ends; its dim stays until the card has closed.
        if (AdManager::isInterstitialAdReady()) {
            if (Node* window = content()) window->setVisible(false);
        }
        AdManager::showInterstitialAd([card = handle()] {
            if (auto* self = dynamic_cast<PopupCardReward*>(card.get())) self->close();
        });
        return;
    }
    close();
}

void PopupCardReward::onPopupAction(PopupAction action) {
    if (action == PopupAction::PreClose) fxCash_->setVisible(false);
    if (action == PopupAction::Closed) {
        // If offer B opened while offer A was closing, the first Closed belongs to A: its callback
        // runs, and B's callback and closing_ are left alone. The next Closed then reports B. Each
        // callback is taken out of its member before the call, so a new offer set from inside it
        // is not overwritten.
        if (auto previous = std::exchange(previousClosed_, nullptr)) {
            previous();
            return;
        }
        closing_ = false;
        if (auto closed = std::exchange(callbackOnClosed_, nullptr)) closed();
    }
}

// Both functions look the card up on the canvas at every call and capture nothing, so they do not
// depend on a particular card being alive.
void PopupCardReward::install() {
    RedeemCurrencyHelper::setCashCard(CashCard{
        [] {
            CanvasGlobal* canvas = CanvasGlobal::instance();
            if (canvas == nullptr) return false;
            // A card that is already closing is no longer open: the next offer gets a card of its own.
            const Popup* card = canvas->cached(kTypeName);
            return card != nullptr && card->visibleInTree() && card->state() == Popup::State::Open;
        },
        [](CashCardOffer offer) {
            CanvasGlobal* canvas = CanvasGlobal::instance();
            if (canvas == nullptr) return false;
            // Has to happen before setData, which replaces the closed callback and would lose that
            // of the offer still closing.
            if (auto* closing = dynamic_cast<PopupCardReward*>(canvas->cached(kTypeName));
                closing != nullptr && closing->state() == Popup::State::Closing) {
                closing->keepPreviousClose();
            }
            auto* card = canvas->openPopupInternal<PopupCardReward>();
            if (card == nullptr) return false;
            card->setData(offer.amount, offer.currency, offer.condition, std::move(offer.onCollect),
                          std::move(offer.onClosed));
            return true;
        }});
}

}  // namespace slots
