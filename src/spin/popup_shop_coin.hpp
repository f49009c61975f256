#pragma once

#include "progress/currency.hpp"
#include "shell/popup.hpp"

namespace slots {

class Button;
class Text;

// The free coin offer, the first row of the shop: a rewarded ad pays its coins.
class FreeCoinOfferRow : public Node {
public:
    explicit FreeCoinOfferRow(CoinPack pack, std::string name = "free_offer");

    void onTap();
    [[nodiscard]] const CoinPack& coinPack() const { return coinPack_; }
    [[nodiscard]] Text* textAmount() const { return textAmount_; }
    [[nodiscard]] Node* icon() const { return icon_; }
    [[nodiscard]] Button* button() const { return button_; }

private:
    CoinPack coinPack_;
    Text* textAmount_ = nullptr;
    Node* icon_ = nullptr;
    Button* button_ = nullptr;
};

// The coin shop: its rows are the coin offers in list order, built when the popup is created.
class PopupShopCoin : public Popup {
public:
    static constexpr const char* kTypeName = "PopupShopCoin";
    explicit PopupShopCoin(std::string name = {});

    [[nodiscard]] FreeCoinOfferRow* freeOffer() const { return freeOffer_; }

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

private:
    FreeCoinOfferRow* freeOffer_ = nullptr;
};

PopupShopCoin* showPopupShopCoin();

}  // namespace slots
