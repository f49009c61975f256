#pragma once

#include "platform/core/owner.hpp"
#include "shell/popup.hpp"

namespace slots {

class ItemNode;
class Text;

// The wait of the whole-balance cash-out: what was collected, the time left, the account.
class PopupRedeem24h : public Popup {
public:
    static constexpr const char* kTypeName = "PopupRedeem24h";

    explicit PopupRedeem24h(std::string name = {});

    // Each time it is shown.
    void setup();
    void openCashOut();
    void onClickButtonFillAccount();

    [[nodiscard]] Text& textTimeLeft() const { return *textTimeLeft_; }
    [[nodiscard]] Text& textAmountCollected() const { return *textAmountCollected_; }
    [[nodiscard]] Text& textAmountG0() const { return *textAmountG0_; }
    [[nodiscard]] Text& textEmail() const { return *textEmail_; }
    [[nodiscard]] ItemNode& nodeFillAccountRebind() const { return *nodeFillAccountRebind_; }

    std::string prefixCashValue = "$";

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

private:
    void showTexts();
    void tick();

    Text* textTimeLeft_ = nullptr;
    Text* textAmountCollected_ = nullptr;
    Text* textAmountG0_ = nullptr;
    Text* textEmail_ = nullptr;
    ItemNode* nodeFillAccountRebind_ = nullptr;
    std::int64_t left_ = 0;
    Owner countdown_;
};

// The confirmation that sends the whole PayPal balance.
class Popup24hCashOut : public Popup {
public:
    static constexpr const char* kTypeName = "Popup24hCashOut";

    explicit Popup24hCashOut(std::string name = {});

    void setup();
    void onClickButtonRebind();
    void onClickButtonCashOut();

    [[nodiscard]] Text& textAmountCard() const { return *textAmountCard_; }
    [[nodiscard]] Text& textAmountCollected() const { return *textAmountCollected_; }
    [[nodiscard]] Text& textAccount() const { return *textAccount_; }
    [[nodiscard]] bool isRedeemed() const { return isRedeemed_; }

    std::string prefixCashValue = "$";

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

private:
    Text* textAmountCard_ = nullptr;
    Text* textAmountCollected_ = nullptr;
    Text* textAccount_ = nullptr;
    bool isRedeemed_ = false;
};

// Null when the popup cannot be shown.
PopupRedeem24h* showPopupRedeem24h();
void showPopupCashOut24h();
// Installs the 24-hour popups as cash-out screens.
void install24hCashOutScreens();

}  // namespace slots
