/*
 * Draws one cash-out item and moves it through the phases of its order. The constructor builds
 * four overlapping panels once; after that setData asks CashOutOrder for the item's state, fills
 * the matching panel and shows it. Delivery and pre-order run a countdown, and when it ends the
 * item's status goes back to Redeem and the row loads itself again. The two buttons open popups
 * that write nothing back to the row; it reloads when they close.
 */
#include "redeem/cash_out_row.hpp"

#include <algorithm>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/text.hpp"
#include "redeem/cash_out_row_parts.hpp"
#include "redeem/popup_input_email.hpp"
#include "redeem/popup_order_request.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"
#include "shell/number_format.hpp"

namespace slots {

namespace {

ProgressBar& addBar(Node& parent, Vec2 at, Vec2 size) {
    auto& bar = parent.emplaceChild<ProgressBar>("bar_fill");
    bar.setPosition(at);
    bar.setSize(size);
    return bar;
}

// The label is slightly smaller than the 260 by 90 button, which leaves a margin of 5 on each
// side. The button belongs to its parent, so the returned reference lasts as long as the parent
// keeps it.
Button& addButton(Node& parent, const char* name, const char* label, Vec2 at, std::function<void()> onClick) {
    auto& b = parent.emplaceChild<Button>(name);
    b.setPosition(at);
    b.setSize({260, 90});
    b.setBackground(Fill{Color::rgb(0xFFC83C), Color::rgb(0xE08A00), 28, 0, Color{}});
    b.emplaceChild<Text>("label", label, TextStyle{36, Color::rgb(0x4A2500), true}).setSize({250, 80});
    b.setOnClick(std::move(onClick));
    return b;
}

// Panels take the full row size and lie on top of each other, which is why show must hide all but
// one.
Node& addRowPanel(Node& parent, const char* name) {
    auto& n = parent.emplaceChild<Node>(name);
    n.setSize({CashOutRow::kWidth, CashOutRow::kHeight});
    return n;
}

}  // namespace

// Everything is created here and owned by the node tree. The members keep plain pointers to the
// children that setData later fills, so these must not be removed while the row lives.
CashOutRow::CashOutRow() : Node("item_cash_out") {
    setSize({kWidth, kHeight});
    emplaceChild<Panel>("back", Fill{Color{255, 255, 255, 40}, std::nullopt, 24, 2, Color{255, 255, 255, 90}})
        .setSize({kWidth - 20, kHeight - 16});

    statusRedeem_ = &addRowPanel(*this, "status_redeem");
    redeemAmount_ = &addRowText(*statusRedeem_, "amount", {-540, 0}, {280, 90}, 60);
    redeemBar_ = &addBar(*statusRedeem_, {0, 10}, {560, 34});
    redeemFill_ = &addRowText(*statusRedeem_, "fill_amount", {0, 10}, {560, 34}, 26);
    addButton(*statusRedeem_, "button_redeem", "REDEEM", {520, 0}, [this] { onClickButtonRedeem(); });

    statusDelivery_ = &addRowPanel(*this, "status_delivery");
    deliveryAmount_ = &addRowText(*statusDelivery_, "amount", {-540, 0}, {280, 90}, 60);
    deliveryAsk_ = &addRowText(*statusDelivery_, "ask", {0, -45}, {700, 40}, 28);
    deliveryBar_ = &addBar(*statusDelivery_, {0, 10}, {560, 34});
    deliveryAdCount_ = &addRowText(*statusDelivery_, "ad_count", {0, 10}, {560, 34}, 26);
    deliveryTimeLeft_ = &addRowText(*statusDelivery_, "time_left", {0, 55}, {560, 40}, 30);

    statusPreOrder_ = &addRowPanel(*this, "status_pre_order");
    preOrderAmount_ = &addRowText(*statusPreOrder_, "amount", {-540, 0}, {280, 90}, 60);
    preOrderTimeLeft_ = &addRowText(*statusPreOrder_, "time_left", {0, 0}, {560, 40}, 34);
    addButton(*statusPreOrder_, "button_request", "ORDER", {520, 0}, [this] { onClickButtonRequestOrder(); });

    statusCongrats_ = &addRowPanel(*this, "status_congrats");
    congratsAmount_ = &addRowText(*statusCongrats_, "amount", {-540, 0}, {280, 90}, 60);
    addRowText(*statusCongrats_, "note", {100, 0}, {900, 60}, 36)
        .setText("<color=#7CFC9A>Congratulations! Your order has been requested.</color>");
    // Until the first setData all four panels would otherwise be visible at once.
    show(RedeemItemStatus::Redeem);
}

void CashOutRow::show(RedeemItemStatus panel) {
    statusRedeem_->setVisible(panel == RedeemItemStatus::Redeem);
    statusDelivery_->setVisible(panel == RedeemItemStatus::Delivery);
    statusPreOrder_->setVisible(panel == RedeemItemStatus::PreOrder);
    statusCongrats_->setVisible(panel == RedeemItemStatus::Congrats);
}

// Item, currency and index are kept so the row can reload itself without its caller. Those reloads
// pass rdmItem_ back in, so item may be the member itself and the first assignment then changes
// nothing.
void CashOutRow::setData(const RedeemItem& item, Currency currency, int index) {
    rdmItem_ = item;
    currency_ = currency;
    index_ = index;
    myCash_ = RedeemCurrencyHelper::balance(currency);
    state_ = CashOutOrder::evaluate(item, currency, index);
    // Ends the old countdown and any refresh still waiting. Without this, two ticks could write to
    // the same text, or an old one could reset the status of the item now shown.
    countdown_.endAll();
    switch (state_.panel) {
        case RedeemItemStatus::Redeem:
            setVisible(true);
            show(RedeemItemStatus::Redeem);
            redeemAmount_->setText(dollarText(item.value));
            // The share is capped at a full bar: 25 of 100 gives 0.25, and 150 of 100 gives 1. A
            // value of zero or less skips the division and shows the bar full.
            redeemBar_->setValue(item.value > 0 ? std::min(myCash_ / item.value, 1.0f) : 1.0f);
            redeemFill_->setText(text::format("${0:#,##0.#0} / ${1:#,##0.#0}", myCash_, item.value));
            break;
        case RedeemItemStatus::Delivery:
            setVisible(true);
            show(RedeemItemStatus::Delivery);
            deliveryAmount_->setText(dollarText(item.value));
            // The cast keeps the fraction, so 3 of 12 videos give 0.25. With none required the bar
            // is full.
            deliveryBar_->setValue(
                state_.required > 0 ? std::min(static_cast<float>(state_.watched) / state_.required, 1.0f) : 1.0f);
            deliveryAdCount_->setText(text::format("{0}/{1}", state_.watched, state_.required));
            deliveryAsk_->setText(text::format(
                "You Mush Watch <color=#A63B4D><size=48>{0}</size></color> videos to activate order", state_.required));
            startCountdown(state_.secondsLeft, *deliveryTimeLeft_);
            break;
        case RedeemItemStatus::PreOrder:
            setVisible(true);
            show(RedeemItemStatus::PreOrder);
            preOrderAmount_->setText(dollarText(item.value));
            startCountdown(state_.secondsLeft, *preOrderTimeLeft_);
            break;
        case RedeemItemStatus::Congrats:
            setVisible(true);
            show(RedeemItemStatus::Congrats);
            congratsAmount_->setText(dollarText(item.value));
            break;
        // Hides the whole row and leaves its panels alone; the other cases make the row visible
        // again, so a later setData can bring it back.
        case RedeemItemStatus::Disappeared: setVisible(false); break;
        // Any other status leaves the row as it looked, but with its countdown already ended.
        default: break;
    }
}

// Shows the time left at once, then once a second. From 3 it shows 3, 2 and 1, and the tick after
// that finds 0, sets the status to Redeem and asks for a reload.
void CashOutRow::startCountdown(std::int64_t seconds, Text& target) {
    // The count sits behind a shared pointer because the lambda is not mutable and could not
    // change a plain copy. The captured target is a text of this row and lives as long as the
    // row's children.
    auto left = std::make_shared<std::int64_t>(seconds);
    auto tick = [this, left, &target] {
        if (*left <= 0) {
            // The phase ran out while the player looked at it.
            CashOutHelper::setRedeemItemStatus(currency_, index_, RedeemItemStatus::Redeem);
            // Reloading right here would call endAll on the countdown whose tick is still running,
            // so the reload is put off.
            refreshLater();
            return false;
        }
        target.setText(CashOutHelper::exchangeSecondsToFormattedTime(*left));
        --*left;
        return true;
    };
    // When no time is left the first call has already asked for the reload, and no timer is
    // started.
    if (!tick()) return;
    scheduler().every(countdown_, 1.0, std::move(tick));
}

void CashOutRow::refreshLater() {
    // Scheduled on countdown_, so a setData that comes first cancels it through endAll, and the
    // row is not loaded twice.
    scheduler().after(countdown_, 0.0, [this] { setData(rdmItem_, currency_, index_); });
}

void CashOutRow::onClickButtonRedeem() {
    log::info("myCash = " + text::toText(myCash_) + ", item value = " + text::toText(rdmItem_.value));
    // Called before the checks, so the popup hears of the tap even when it ends in the toast.
    if (onRedeemTapped) onRedeemTapped();
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) return;
    // Compares with the balance read at the last setData, not with the balance of this moment.
    if (myCash_ < rdmItem_.value) {
        canvas->showToast("Not enough money", 1.5);
        return;
    }
    if (auto* popup = canvas->openPopupInternal<PopupInputEmail>()) {
        popup->setData(rdmItem_, currency_, index_);
        // The row may be gone when the popup closes, so the listener holds a handle and reloads
        // only if the row still exists. The reload picks up a status changed in the meantime.
        popup->setOnClosedListener([row = handle()] {
            if (auto* self = dynamic_cast<CashOutRow*>(row.get())) self->setData(self->rdmItem_, self->currency_, self->index_);
        });
    }
}

// Opens the order popup with the row's item and has no balance check of its own. Closing it
// reloads the row as in onClickButtonRedeem.
void CashOutRow::onClickButtonRequestOrder() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) return;
    if (auto* popup = canvas->openPopupInternal<PopupOrderRequest>()) {
        popup->setData(rdmItem_, currency_, index_);
        popup->setOnClosedListener([row = handle()] {
            if (auto* self = dynamic_cast<CashOutRow*>(row.get())) self->setData(self->rdmItem_, self->currency_, self->index_);
        });
    }
}

}  // namespace slots
