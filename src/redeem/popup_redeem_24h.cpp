/*
 * Drives the two steps of cashing out the whole PayPal balance. PopupRedeem24h counts down the
 * waiting time and collects the account; once the cash-out is available it closes and opens
 * Popup24hCashOut, where the player confirms or changes the account and submits. Both popups share
 * the balance and the stored email through the helpers rather than passing them to each other. An
 * accepted submission leads on to the PayPal cash-out list.
 */
#include "redeem/popup_redeem_24h.hpp"

#include "platform/core/scheduler.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/text.hpp"
#include "redeem/cash_out_24h.hpp"
#include "redeem/cash_out_screens.hpp"
#include "redeem/popup_cash_out.hpp"
#include "redeem/popup_input_email_24h.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/server_time_helper.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"

namespace slots {

PopupRedeem24h::PopupRedeem24h(std::string name) : Popup(std::move(name)) {}

bool PopupRedeem24h::bind(TemplateBinder& binder) {
    textTimeLeft_ = binder.bind<Text>("window/time_left");
    textAmountCollected_ = binder.bind<Text>("window/amount_collected");
    textAmountG0_ = binder.bind<Text>("window/amount_g0");
    textEmail_ = binder.bind<Text>("window/email");
    nodeFillAccountRebind_ = binder.bind<ItemNode>("window/account");
    auto* fill = binder.bind<Button>("window/account/positive");
    auto* rebind = binder.bind<Button>("window/account/negative");
    auto* closeButton = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    fill->setOnClick([this] { onClickButtonFillAccount(); });
    rebind->setOnClick([this] { onClickButtonFillAccount(); });
    closeButton->setOnClick([this] { close(); });
    return true;
}

// Must follow opening, since it writes to bound nodes. The time left is read once and then counted
// down locally, so it is not read again on each tick.
void PopupRedeem24h::setup() {
    ServerTimeHelper::getServerTime();
    showTexts();
    left_ = CashOut24h::timeLeft();
    countdown_.endAll();
    scheduler().after(countdown_, 1.0 / 60.0, [this] {
        tick();
        scheduler().every(countdown_, 1.0, [this] { tick(); });
    });
}

void PopupRedeem24h::showTexts() {
    textAmountCollected_->setText(text::format("{0}{1:#,##0.#0}", prefixCashValue, RedeemCurrencyHelper::cashPP()));
    // The goal amount comes from the first PayPal item; if there is none, the text stays as it
    // was.
    if (const RedeemItem* first = RedeemApi::getRedeemItemByIndex("PayPal", 0)) {
        textAmountG0_->setText(text::format(
            "Collect <color=#A63B4D><size=38>${0:#,##0.##}</size></color> to redeem immediately without waiting",
            first->value));
    }
    const auto account = CashOutHelper::get24hRedeemEmail();
    textEmail_->setVisible(account.has_value());
    if (account) textEmail_->setText(*account);
    // Passes true while no account is stored. The fill and rebind buttons under this node both
    // lead to the same handler.
    nodeFillAccountRebind_->show(!account.has_value());
}

// Shows the value first and lowers it afterwards. Starting from 2, three ticks show 2, 1 and 0,
// and the third one ends the countdown and tries to move on. A negative start is shown as 0.
void PopupRedeem24h::tick() {
    textTimeLeft_->setText(text::format("Time left: <color=#A63B4D><size=42>{0}</size></color>",
                                        CashOutHelper::exchangeSecondsToFormattedTime2(std::max<std::int64_t>(left_, 0))));
    if (left_ <= 0) {
        countdown_.endAll();
        openCashOut();
        return;
    }
    --left_;
}

void PopupRedeem24h::openCashOut() {
    // Reached both from the countdown and after account entry, so it checks for itself whether the
    // cash-out can go ahead. The state test keeps a popup that is already closing from opening the
    // next screen again.
    if (!CashOut24h::isAvailable() || state() != State::Open) return;
    close();
    showPopupCashOut24h();
}

void PopupRedeem24h::onClickButtonFillAccount() {
    // The callback runs after the entry popup has closed, by which time this popup may be gone
    // too, hence the handle. The texts are refreshed first so that a new account shows even if the
    // cash-out is not yet available.
    showPopupInputEmail24h([popup = handle()] {
        auto* self = dynamic_cast<PopupRedeem24h*>(popup.get());
        if (self == nullptr) return;
        self->showTexts();
        self->openCashOut();
    });
}

Popup24hCashOut::Popup24hCashOut(std::string name) : Popup(std::move(name)) {}

bool Popup24hCashOut::bind(TemplateBinder& binder) {
    textAmountCard_ = binder.bind<Text>("window/amount_card");
    textAmountCollected_ = binder.bind<Text>("window/amount_collected");
    textAccount_ = binder.bind<Text>("window/account");
    auto* rebind = binder.bind<Button>("window/button_rebind");
    auto* cashOut = binder.bind<Button>("window/button_cash_out");
    auto* closeButton = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    rebind->setOnClick([this] { onClickButtonRebind(); });
    cashOut->setOnClick([this] { onClickButtonCashOut(); });
    closeButton->setOnClick([this] { close(); });
    return true;
}

void Popup24hCashOut::setup() {
    isRedeemed_ = false;
    // Read once, so the card and the sentence below it show the same amount.
    const float balance = RedeemCurrencyHelper::cashPP();
    textAmountCard_->setText(text::format("{0}{1:#,##0.#0}", prefixCashValue, balance));
    textAmountCollected_->setText(text::format(
        "You have collected <color=#A63B4D><size=40>${0:#,##0.#0}</size></color>. Please confirm your PayPal account",
        balance));
    textAccount_->setText(CashOutHelper::get24hRedeemEmail().value_or(""));
}

void Popup24hCashOut::onClickButtonRebind() {
    showPopupInputEmail24h([popup = handle()] {
        if (auto* self = dynamic_cast<Popup24hCashOut*>(popup.get())) {
            // After a submission setup must not run, because it would clear isRedeemed_ and let
            // the cash-out button submit a second time.
            if (!self->isRedeemed_) self->setup();
        }
    });
}

void Popup24hCashOut::onClickButtonCashOut() {
    if (isRedeemed_) return;
    isRedeemed_ = true;
    // Captures nothing, so the answer may arrive after this popup has closed. The list opens only
    // if the order is accepted.
    CashOut24h::submit([](bool accepted) {
        if (accepted) showPopupCashOutPP();
    });
    // The popup closes after half a second whether or not the answer has arrived.
    scheduler().after(owner(), 0.5, [this] { close(); });
}

PopupRedeem24h* showPopupRedeem24h() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    // A missing canvas and a failed open both give null, which is returned without running setup.
    auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupRedeem24h>();
    if (popup != nullptr) popup->setup();
    return popup;
}

void showPopupCashOut24h() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) return;
    if (auto* popup = canvas->openPopupInternal<Popup24hCashOut>()) popup->setup();
}

// Must be called before these two screens can be opened through CashOutScreens.
void install24hCashOutScreens() {
    CashOutScreens::showPopupRedeem24h = [] { showPopupRedeem24h(); };
    CashOutScreens::showPopupCashOut24h = [] { showPopupCashOut24h(); };
}

}  // namespace slots
