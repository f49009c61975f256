/*
 * Takes the PayPal account for the whole-balance cash-out and stores it through CashOutHelper;
 * nothing is submitted here. showPopupInputEmail24h opens the popup, resets it and hands it the
 * caller's callback for when it closes. The callback gets no result, so a caller has to read the
 * stored account again to see what was entered.
 */
#include "redeem/popup_input_email_24h.hpp"

#include "platform/scene/button.hpp"
#include "platform/scene/input_field.hpp"
#include "redeem/cash_out_helper.hpp"
#include "redeem/cash_out_order.hpp"
#include "shell/canvas_global.hpp"

namespace slots {

PopupInputEmail24h::PopupInputEmail24h(std::string name) : Popup(std::move(name)) {}

bool PopupInputEmail24h::bind(TemplateBinder& binder) {
    inputEmail_ = binder.bind<InputField>("window/input_email");
    inputConfirmEmail_ = binder.bind<InputField>("window/input_confirm_email");
    auto* confirm = binder.bind<Button>("window/button_confirm");
    auto* closeButton = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    confirm->setOnClick([this] { onClickButtonConfirm(); });
    closeButton->setOnClick([this] { close(); });
    return true;
}

void PopupInputEmail24h::reset() {
    isRedeemed_ = false;
    // Offers the stored account for editing, or an empty field; the confirmation has to be typed
    // again after each reset.
    inputEmail_->setText(CashOutHelper::get24hRedeemEmail().value_or(""));
    inputConfirmEmail_->setText("");
}

void PopupInputEmail24h::onClickButtonConfirm() {
    if (isRedeemed_) return;
    const std::string account = inputEmail_->text();
    if (const auto refusal = CashOutOrder::checkAccount(account, inputConfirmEmail_->text())) {
        if (auto* canvas = CanvasGlobal::instance()) canvas->showToast(*refusal, 1.5);
        return;
    }
    isRedeemed_ = true;
    CashOutHelper::set24hRedeemEmail(account);
    close();
}

void showPopupInputEmail24h(std::function<void()> closed) {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupInputEmail24h>();
    if (popup == nullptr) {
        // The callback runs even when no popup could be opened, so a caller waiting on it still
        // continues.
        if (closed) closed();
        return;
    }
    popup->reset();
    popup->setOnClosedListener(std::move(closed));
}

}  // namespace slots
