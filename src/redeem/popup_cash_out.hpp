#pragma once

#include "progress/currency.hpp"
#include "shell/bus_events.hpp"
#include "shell/popup.hpp"

namespace slots {

class ScrollList;
class Text;

// The cash-out items of one currency, one row each; for PayPal the whole-balance row comes first
// while that order runs, and the first PayPal item (which is the whole-balance cash-out) has no row.
class PopupCashOut : public Popup, public Listener<RedeemEmailSuccessEvent> {
public:
    static constexpr const char* kTypeName = "PopupCashOut";
    static constexpr float kRowGap = 12;

    explicit PopupCashOut(std::string name = {});
    ~PopupCashOut() override;

    [[nodiscard]] static PopupCashOut* instance() { return instance_; }

    void setData(Currency currency);
    void removeCashOutHint();
    void onEvent(const RedeemEmailSuccessEvent& e) override;

    [[nodiscard]] Currency currency() const { return currency_; }
    [[nodiscard]] Node& contentLayout() const;
    [[nodiscard]] Text& textMyCash() const { return *textMyCash_; }

    // Installs the PayPal and Amazon popups as the cash-out screens.
    static void install();

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void onPopupAction(PopupAction action) override;

private:
    void setupUI();
    void refreshMyCash();

    static inline PopupCashOut* instance_ = nullptr;
    Text* textMyCash_ = nullptr;
    ScrollList* list_ = nullptr;
    Node* tutCashOutText_ = nullptr;
    Node* tutCashoutFinger_ = nullptr;
    Currency currency_ = Currency::PayPal;
};

void showPopupCashOutPP();
void showPopupCashOutAM();

}  // namespace slots
