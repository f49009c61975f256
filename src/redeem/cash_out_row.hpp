/*
 * Declares a row that caches one item's data and order state and holds pointers into the panels it
 * has built. Callers fill it through setData and read the results through the accessors, which
 * give the values of the last load, not live ones.
 */
#pragma once

#include <functional>

#include "platform/core/owner.hpp"
#include "platform/scene/node.hpp"
#include "progress/currency.hpp"
#include "redeem/cash_out_order.hpp"
#include "redeem/redeem_config.hpp"

namespace slots {

class Button;
class ProgressBar;
class Text;

// One cash-out item in the cash-out popup, with a panel for each phase of its order; exactly one
// panel shows. Setting the row brings the phase up to date.
class CashOutRow : public Node {
public:
    static constexpr float kWidth = 1400;
    static constexpr float kHeight = 170;

    CashOutRow();

    // Virtual, and the countdown and popup listeners reload through it as well, so an override
    // also runs on those paths and must cope with item being the row's own copy.
    virtual void setData(const RedeemItem& item, Currency currency, int index);
    void onClickButtonRedeem();
    void onClickButtonRequestOrder();

    [[nodiscard]] const CashOutRowState& state() const { return state_; }
    // The references from here on point to children made in the constructor, so they are valid
    // even before the first setData.
    [[nodiscard]] Node& statusRedeem() const { return *statusRedeem_; }
    [[nodiscard]] Node& statusDelivery() const { return *statusDelivery_; }
    [[nodiscard]] Node& statusPreOrder() const { return *statusPreOrder_; }
    [[nodiscard]] Node& statusCongrats() const { return *statusCongrats_; }
    [[nodiscard]] Text& textFillAmount() const { return *redeemFill_; }
    [[nodiscard]] Text& textAdCount() const { return *deliveryAdCount_; }
    [[nodiscard]] Text& textAskWatchAd() const { return *deliveryAsk_; }
    [[nodiscard]] Text& textDeliveryTimeLeft() const { return *deliveryTimeLeft_; }
    [[nodiscard]] Text& textPreOrderTimeLeft() const { return *preOrderTimeLeft_; }
    [[nodiscard]] float myCash() const { return myCash_; }
    [[nodiscard]] int index() const { return index_; }

    // Runs when the redeem button was tapped (the popup hides its hint).
    std::function<void()> onRedeemTapped;

private:
    void show(RedeemItemStatus panel);
    void startCountdown(std::int64_t seconds, Text& target);
    void refreshLater();

    RedeemItem rdmItem_;
    Currency currency_ = Currency::PayPal;
    int index_ = 0;
    // Balance in currency_ at the last setData; the redeem button tests against it.
    float myCash_ = 0;
    CashOutRowState state_;

    // Not owned: these point to children held by the node tree.
    Node* statusRedeem_ = nullptr;
    Text* redeemAmount_ = nullptr;
    ProgressBar* redeemBar_ = nullptr;
    Text* redeemFill_ = nullptr;
    Node* statusDelivery_ = nullptr;
    Text* deliveryAmount_ = nullptr;
    Text* deliveryAsk_ = nullptr;
    Text* deliveryTimeLeft_ = nullptr;
    Text* deliveryAdCount_ = nullptr;
    ProgressBar* deliveryBar_ = nullptr;
    Node* statusPreOrder_ = nullptr;
    Text* preOrderAmount_ = nullptr;
    Text* preOrderTimeLeft_ = nullptr;
    Node* statusCongrats_ = nullptr;
    Text* congratsAmount_ = nullptr;
    // Holds both the one-second tick and the waiting refresh, so a single endAll drops the two
    // together.
    Owner countdown_;
};

}  // namespace slots
