/*
 * Builds the coin shop popup and pays for watched ads. Opening goes through the global canvas;
 * binding the template then fills the list with one row per ad-paid coin pack. A tap on a row's
 * button requests a rewarded ad, and the coins are added in that request's callback, which can
 * outlive the row.
 */
#include "spin/popup_shop_coin.hpp"

#include "ads/ad_placements.hpp"
#include "ads/rewarded_ad_request.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/text.hpp"
#include "progress/coin_helper.hpp"
#include "progress/ui_coin_director.hpp"
#include "redeem/redeem_api.hpp"
#include "shell/canvas_global.hpp"
#include "shell/instance_stack.hpp"
#include "shell/number_format.hpp"

namespace slots {

namespace {
constexpr Vec2 kRowSize{900, 150};
}

// Children are placed from the row's centre, so the 900 wide row runs from -450 to 450. The icon
// spans -415 to -325, the amount -300 to 120 and the button 180 to 420; widening one of them means
// checking its neighbours.
FreeCoinOfferRow::FreeCoinOfferRow(CoinPack pack, std::string name) : Node(std::move(name)), coinPack_(std::move(pack)) {
    setSize(kRowSize);
    Fill rowFill;
    rowFill.color = Color::rgb(0x2A2260);
    rowFill.cornerRadius = 24;
    rowFill.borderWidth = 3;
    rowFill.borderColor = Color::rgb(0x5E4BC4);
    auto& row = emplaceChild<Panel>("row", rowFill);
    row.setSize(kRowSize);

    Fill coin;
    coin.color = Color::rgb(0xFFD54F);
    coin.gradientTo = Color::rgb(0xF9A825);
    coin.cornerRadius = 45;
    auto& coinIcon = emplaceChild<Panel>("icon", coin);
    coinIcon.setSize({90, 90});
    coinIcon.setPosition({-kRowSize.x / 2 + 80, 0});
    icon_ = &coinIcon;

    TextStyle amountStyle;
    amountStyle.size = 52;
    amountStyle.bold = true;
    amountStyle.color = Color::rgb(0xFFD54F);
    textAmount_ = &emplaceChild<Text>("amount", text::formatNumber(coinPack_.amount, "+#,##0"), amountStyle);
    textAmount_->setSize({420, 80});
    textAmount_->setPosition({-90, 0});
    textAmount_->setAlign(TextAlign::Left);

    button_ = &emplaceChild<Button>("buy");
    button_->setSize({240, 100});
    button_->setPosition({kRowSize.x / 2 - 150, 0});
    Fill buttonFill;
    buttonFill.color = Color::rgb(0x43A047);
    buttonFill.gradientTo = Color::rgb(0x1B5E20);
    buttonFill.cornerRadius = 50;
    button_->setBackground(buttonFill);
    TextStyle priceStyle;
    priceStyle.size = 40;
    priceStyle.bold = true;
    auto& price = button_->emplaceChild<Text>("label", coinPack_.price, priceStyle);
    price.setSize({240, 100});
    button_->setOnClick([this] { onTap(); });
}

void FreeCoinOfferRow::onTap() {
    // Copied now because the callback must not read coinPack_ from a row that may no longer exist.
    const std::int64_t amount = coinPack_.amount;
    // The row may be gone (the popup closed) by the time the ad ends; the coins are paid anyway.
    NodeHandle self = handle();
    requestRewardedAd(ad_placement::kFreeCoinsRequest, ad_placement::kFreeCoinsSuccess, [self, amount] {
        CoinHelper::update(amount);
        auto* row = static_cast<FreeCoinOfferRow*>(self.get());
        // The flying coins need both a balance widget to run on and a live row to start from.
        // Without either one, the balance displays are just refreshed.
        if (UICoinDirector* widget = InstanceStack<UICoinDirector>::instance(); widget && row) {
            widget->showCollectingFx(row->icon()->worldCenter(), amount, {});
        } else {
            InstanceStack<UICoinDirector>::refreshAll();
        }
        RedeemApi::incShowAdNumber();
    });
}

PopupShopCoin::PopupShopCoin(std::string name) : Popup(std::move(name)) {}

bool PopupShopCoin::bind(TemplateBinder& binder) {
    Node* list = binder.bind<Node>("items");
    auto* close = binder.bind<Button>("close");
    // Both lookups are checked together, before either pointer is used.
    if (!binder.ok()) return false;
    close->setOnClick([this] { this->close(); });
    // Rows are centred at -150, 30, 210 and so on: 150 of height plus a gap of 30. Skipped packs
    // do not advance y, so they leave no hole.
    float y = -kRowSize.y;
    for (const CoinPack& pack : CoinHelper::coinPacks()) {
        // Only the free offer exists on the desktop: there is no store to sell coins through.
        if (pack.currency != Currency::Ad) continue;
        auto& row = list->addChild(std::make_unique<FreeCoinOfferRow>(pack));
        row.setPosition({0, y});
        if (!freeOffer_) freeOffer_ = &row;
        y += kRowSize.y + 30;
    }
    return true;
}

// Returns null when there is no global canvas to open the popup on.
PopupShopCoin* showPopupShopCoin() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    return canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupShopCoin>();
}

}  // namespace slots
