/*
 * Shows a pre-ordered item with two ways forward: watch enough ads to request the order now, or
 * wait for the countdown. setData reads the ad count and starts the countdown, whose tick
 * refreshes the remaining time. When time runs out on an item still in PreOrder, tick moves it to
 * Redeem and fills the popup again. A successful request stops the countdown and closes the popup.
 */
#include "redeem/popup_order_request.hpp"

#include <algorithm>

#include "platform/core/scheduler.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/text.hpp"
#include "redeem/cash_out_order.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"

namespace slots {

PopupOrderRequest::PopupOrderRequest(std::string name) : Popup(std::move(name)) {}

bool PopupOrderRequest::bind(TemplateBinder& binder) {
    iconPP_ = binder.bind("window/icon_pp");
    iconAM_ = binder.bind("window/icon_am");
    textAmount_ = binder.bind<Text>("window/amount");
    textIntro_ = binder.bind<Text>("window/intro");
    barFill_ = binder.bind<ProgressBar>("window/bar_fill");
    textFillAmount_ = binder.bind<Text>("window/fill_amount");
    textWatchAd_ = binder.bind<Text>("window/watch_ad");
    auto* request = binder.bind<Button>("window/button_request");
    auto* closeButton = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    request->setOnClick([this] { onClickButtonRequest(); });
    closeButton->setOnClick([this] { close(); });
    return true;
}

void PopupOrderRequest::setData(const RedeemItem& item, Currency currency, int index) {
    rdmItem_ = item;
    currency_ = currency;
    index_ = index;
    isRequested_ = false;
    iconPP_->setVisible(currency == Currency::PayPal);
    iconAM_->setVisible(currency != Currency::PayPal);
    textAmount_->setText(text::format("{0}{1:#,##0.#0}", prefixCashValue, item.value));
    const int watched = CashOutOrder::watchedSinceOrder(currency, index);
    // Taken once per setData; the button relies on this value and does not count the ads again.
    canRequest_ = watched >= CashOutOrder::kOrderAds;
    textWatchAd_->setText(text::format(
        "Watch <color=#FFD132><size=38>{0}</size></color> videos to apply directly without waiting",
        CashOutOrder::kOrderAds));
    textFillAmount_->setText(text::format("{0} / {1}", watched, CashOutOrder::kOrderAds));
    // The cast avoids integer division, which would give 0 until the goal is reached. If kOrderAds
    // is 50, 20 ads fill 0.4 of the bar, and 60 ads are capped at 1 while the text still reads 60
    // / 50.
    barFill_->setValue(std::min(static_cast<float>(watched) / CashOutOrder::kOrderAds, 1.0f));
    // Ends the timers of an earlier setData before new ones are started.
    countdown_.endAll();
    // The first tick comes about one frame later, so the intro text does not wait a full second;
    // after that it is updated once a second.
    scheduler().after(countdown_, 1.0 / 60.0, [this] {
        tick();
        scheduler().every(countdown_, 1.0, [this] { tick(); });
    });
}

void PopupOrderRequest::tick() {
    const std::int64_t left = CashOutOrder::preOrderSecondsLeft(currency_, index_);
    textIntro_->setText(text::format(
        "All orders have been sent out today and your order will be reset in <color=#752380><size=44>{0}</size></color>",
        CashOutHelper::exchangeSecondsToFormattedTime2(left)));
    // Changing the status makes this condition false for later ticks, so the reset and refill
    // happen once per pre-order. An item that has already left PreOrder is not touched.
    if (left <= 0 && !isRequested_ &&
        CashOutHelper::getRedeemItemStatus(currency_, index_) == RedeemItemStatus::PreOrder) {
        CashOutHelper::setRedeemItemStatus(currency_, index_, RedeemItemStatus::Redeem);
        setData(rdmItem_, currency_, index_);
    }
}

void PopupOrderRequest::onClickButtonRequest() {
    if (isRequested_) return;
    // requestOrder is called only when the ad goal was met. A shortfall and a refused request end
    // in the same toast, and the popup stays open for another try.
    if (!canRequest_ || !CashOutOrder::requestOrder(currency_, index_)) {
        if (auto* canvas = CanvasGlobal::instance()) {
            canvas->showToast("All orders have been sent out today\nWatch 50 videos to apply directly without waiting", 1.5);
        }
        return;
    }
    isRequested_ = true;
    // Stops the ticking during the half second before closing; the close timer belongs to owner()
    // and is not affected.
    countdown_.endAll();
    scheduler().after(owner(), 0.5, [this] { close(); });
}

}  // namespace slots
