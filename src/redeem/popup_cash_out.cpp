/*
 * Shows the cash-out list of one currency and keeps its balance line current. Opening the popup
 * through the PayPal or Amazon function passes the currency to setData, which rebuilds the rows
 * from the item list and stacks them from the top. Rows report taps back so that the tutorial hint
 * can be hidden. Between PreOpen and Closed the popup also listens for the email success event,
 * which refreshes the balance but not the rows.
 */
#include "redeem/popup_cash_out.hpp"

#include <memory>
#include <string>

#include "platform/scene/button.hpp"
#include "platform/scene/scroll_list.hpp"
#include "platform/scene/text.hpp"
#include "redeem/cash_out_24h.hpp"
#include "redeem/cash_out_row.hpp"
#include "redeem/cash_out_screens.hpp"
#include "redeem/item_cash_out_24h.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/server_time_helper.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"

namespace slots {

PopupCashOut::PopupCashOut(std::string name) : Popup(std::move(name)) {
    instance_ = this;
    ServerTimeHelper::getServerTime();
}

PopupCashOut::~PopupCashOut() {
    // A newer popup may already have taken over instance_, so only the popup still registered
    // there clears it.
    if (instance_ == this) instance_ = nullptr;
}

bool PopupCashOut::bind(TemplateBinder& binder) {
    textMyCash_ = binder.bind<Text>("window/my_cash");
    list_ = binder.bind<ScrollList>("window/list");
    tutCashOutText_ = binder.bind("window/tut_text");
    tutCashoutFinger_ = binder.bind("window/tut_finger");
    auto* closeButton = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    closeButton->setOnClick([this] { close(); });
    return true;
}

Node& PopupCashOut::contentLayout() const {
    return list_->content();
}

void PopupCashOut::setData(Currency currency) {
    currency_ = currency;
    setupUI();
}

// Rebuilds the list from nothing, so it can be called again for another currency without leaving
// old rows behind.
void PopupCashOut::setupUI() {
    Node& content = list_->content();
    content.destroyChildren();
    float y = 0;
    const float width = list_->size().x;
    auto place = [&](Node& row) {
        // A row gone for good leaves no gap in the list.
        if (!row.visible()) return;
        // Rows are placed by their centre while y tracks the top edge. With two rows 100 high, the
        // first is centred at 50, y moves to 112, and the second is centred at 162.
        row.setPosition({width / 2, y + row.size().y / 2});
        y += row.size().y + kRowGap;
    };
    std::size_t first = 0;
    if (currency_ == Currency::PayPal) {
        // Item 0 is skipped for PayPal whatever the status is; the status only decides whether the
        // special row is added in its place.
        first = 1;
        const Redeem24hStatus status = CashOutHelper::get24hStatus();
        if (status == Redeem24hStatus::Pending || status == Redeem24hStatus::Processing ||
            status == Redeem24hStatus::Successful) {
            auto& row = content.emplaceChild<ItemCashOut24h>();
            row.onWatchTapped = [this] { removeCashOutHint(); };
            row.updateUI();
            // Placing comes after updateUI because place reads the row's visibility and size.
            place(row);
        }
    }
    const std::string name(currencyName(currency_));
    // Without an item list for this currency the loop is skipped, and the content length covers
    // only what has been placed so far.
    if (const auto* items = RedeemApi::getAllItems(name)) {
        for (std::size_t i = first; i < items->size(); ++i) {
            auto& row = content.emplaceChild<CashOutRow>();
            // Named by its item, so a scripted run can reach any row.
            row.setName("item_cash_out" + std::to_string(i));
            row.onRedeemTapped = [this] { removeCashOutHint(); };
            // The row receives its index in the full item list, not its position on screen, so the
            // first ordinary PayPal row carries index 1.
            row.setData((*items)[i], currency_, static_cast<int>(i));
            place(row);
        }
    }
    list_->setContentLength(y);
    refreshMyCash();
}

void PopupCashOut::refreshMyCash() {
    textMyCash_->setText(text::format("My cash <color=#FFDA28><size=56>{0:#,##0.#0}</size></color> USD",
                                      RedeemCurrencyHelper::balance(currency_)));
}

void PopupCashOut::removeCashOutHint() {
    tutCashOutText_->setVisible(false);
    tutCashoutFinger_->setVisible(false);
}

void PopupCashOut::onEvent(const RedeemEmailSuccessEvent&) {
    refreshMyCash();
}

void PopupCashOut::onPopupAction(PopupAction action) {
    // The listener is added before opening and removed once closed, so the two calls must stay
    // paired.
    if (action == PopupAction::PreOpen) EventManager::addListener<RedeemEmailSuccessEvent>(*this);
    if (action == PopupAction::Closed) EventManager::removeListener<RedeemEmailSuccessEvent>(*this);
}

namespace {
// Does nothing without a canvas, and sets the data only if the popup really opened.
void open(Currency currency) {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) return;
    if (auto* popup = canvas->openPopupInternal<PopupCashOut>()) popup->setData(currency);
}
}  // namespace

void showPopupCashOutPP() { open(Currency::PayPal); }
void showPopupCashOutAM() { open(Currency::Amazon); }

// Registers both openers as callbacks in CashOutScreens, which lets other code open these popups
// without including this header.
void PopupCashOut::install() {
    CashOutScreens::showPopupCashOutPP = [] { showPopupCashOutPP(); };
    CashOutScreens::showPopupCashOutAM = [] { showPopupCashOutAM(); };
}

}  // namespace slots
