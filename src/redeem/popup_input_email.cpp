/*
 * Takes a payment account for one cash-out item and submits the order. setData fills the popup for
 * an item, then the go button checks both entries, locks the popup, schedules its closing and
 * passes the order to CashOutOrder.
 */
#include "redeem/popup_input_email.hpp"

#include "platform/core/scheduler.hpp"
#include "platform/core/settings.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/input_field.hpp"
#include "platform/scene/text.hpp"
#include "redeem/cash_out_order.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"

namespace slots {

PopupInputEmail::PopupInputEmail(std::string name) : Popup(std::move(name)) {}

bool PopupInputEmail::bind(TemplateBinder& binder) {
    iconPP_ = binder.bind("window/icon_pp");
    iconAM_ = binder.bind("window/icon_am");
    textAmount_ = binder.bind<Text>("window/amount");
    inputEmail_ = binder.bind<InputField>("window/input_email");
    inputConfirmEmail_ = binder.bind<InputField>("window/input_confirm_email");
    textAsk_ = binder.bind<Text>("window/ask");
    auto* go = binder.bind<Button>("window/button_go");
    auto* terms = binder.bind<Button>("window/terms");
    auto* closeButton = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    go->setOnClick([this] { onClickButtonGo(); });
    terms->setOnClick([this] { onClickTextTerms(); });
    closeButton->setOnClick([this] { close(); });
    return true;
}

// Clears the lock and both entries, so a popup used again starts fresh for the new item.
void PopupInputEmail::setData(const RedeemItem& item, Currency currency, int index) {
    rdmItem_ = item;
    currency_ = currency;
    index_ = index;
    isRedeemed_ = false;
    iconPP_->setVisible(currency == Currency::PayPal);
    iconAM_->setVisible(currency != Currency::PayPal);
    textAmount_->setText(text::format("${0:#,##0.#0}", item.value));
    textAsk_->setText(text::format("This gift card is ready, please input your {0} account", currencyName(currency)));
    inputEmail_->setText("");
    inputConfirmEmail_->setText("");
}

void PopupInputEmail::onClickButtonGo() {
    // The popup stays up for half a second after submitting, and this guard stops a second tap
    // from submitting again.
    if (isRedeemed_) return;
    const std::string account = inputEmail_->text();
    // A returned refusal is the text to show. The lock is still open at this point, so the player
    // can correct the entry and try again.
    if (const auto refusal = CashOutOrder::checkAccount(account, inputConfirmEmail_->text())) {
        if (auto* canvas = CanvasGlobal::instance()) canvas->showToast(*refusal, 1.5);
        return;
    }
    isRedeemed_ = true;
    // Closing runs on its own timer and does not wait for the submission's result.
    scheduler().after(owner(), 0.5, [this] { close(); });
    CashOutOrder::submit(rdmItem_, currency_, index_, account, nullptr);
}

void PopupInputEmail::onClickTextTerms() {
    const std::string& page = settings().termsPage;
    // With no terms page in the settings, the tap does nothing.
    if (!page.empty()) (void)device().openUrl(page);
}

}  // namespace slots
