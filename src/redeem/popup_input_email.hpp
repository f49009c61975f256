/*
 * Declares the popup that collects an account, typed twice, for cashing out one item. It must be
 * bound before setData fills it, and the submit handler then works from the stored item, currency
 * and index.
 */
#pragma once

#include "progress/currency.hpp"
#include "redeem/redeem_config.hpp"
#include "shell/popup.hpp"

namespace slots {

class InputField;
class Text;

// The account entry that submits the cash-out of one item.
class PopupInputEmail : public Popup {
public:
    static constexpr const char* kTypeName = "PopupInputEmail";

    explicit PopupInputEmail(std::string name = {});

    void setData(const RedeemItem& item, Currency currency, int index);
    void onClickButtonGo();
    void onClickTextTerms();

    // The four reference accessors dereference pointers that bind fills in, so they are valid only
    // after a successful bind.
    [[nodiscard]] InputField& inputEmail() const { return *inputEmail_; }
    [[nodiscard]] InputField& inputConfirmEmail() const { return *inputConfirmEmail_; }
    [[nodiscard]] Text& textAsk() const { return *textAsk_; }
    [[nodiscard]] Text& textAmount() const { return *textAmount_; }
    [[nodiscard]] bool isRedeemed() const { return isRedeemed_; }

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

private:
    Node* iconPP_ = nullptr;
    Node* iconAM_ = nullptr;
    Text* textAmount_ = nullptr;
    InputField* inputEmail_ = nullptr;
    InputField* inputConfirmEmail_ = nullptr;
    Text* textAsk_ = nullptr;
    // Kept as a member because the order is submitted later, when the player confirms.
    RedeemItem rdmItem_;
    Currency currency_ = Currency::PayPal;
    int index_ = 0;
    // Set once an entry passes the check; setData clears it.
    bool isRedeemed_ = false;
};

}  // namespace slots
