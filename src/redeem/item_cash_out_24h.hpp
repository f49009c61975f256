/*
 * Declares the row for the whole-balance order and the marker used for each of its three steps.
 * The row owns the flow: its owner calls updateUI, which stores the evaluated state and drives the
 * markers through setStateActive. Both classes build their child nodes in the constructor and keep
 * plain pointers to them, which is why the accessors can dereference without a check.
 */
#pragma once

#include <functional>

#include "platform/core/owner.hpp"
#include "platform/scene/node.hpp"
#include "redeem/cash_out_24h.hpp"

namespace slots {

class ProgressBar;
class Text;

// One step of the whole-balance order: pending, processing, successful.
class Item24hProgress : public Node {
public:
    explicit Item24hProgress(std::string name, const std::string& stepName);
    // A finished step is passed as active and done together; active alone means the order is
    // waiting at this step.
    void setStateActive(bool isActive, bool isDone);

    [[nodiscard]] Text& textOrderTime() const { return *textOrderTime_; }
    [[nodiscard]] Text& textOutOrder() const { return *textOutOrder_; }
    [[nodiscard]] Node& iconDone() const { return *iconDone_; }

private:
    Node* iconDone_ = nullptr;
    Node* nodeComplete_ = nullptr;
    Text* textOrderTime_ = nullptr;
    Text* textName_ = nullptr;
    Text* textOutOrder_ = nullptr;
    // Holds the endless fade of the current step, so that setStateActive can end it before
    // changing the look.
    Owner blink_;
};

// The whole-balance order's row in the PayPal cash-out popup.
class ItemCashOut24h : public Node {
public:
    static constexpr float kWidth = 1400;
    static constexpr float kHeight = 310;

    ItemCashOut24h();

    // Needed once after construction and again whenever the order's state may have changed; it may
    // hide the whole row.
    void updateUI();
    void onClickButtonWatchAdPending();
    void onClickButtonWatchAdProcessing();

    [[nodiscard]] const CashOut24hRowState& state() const { return state_; }
    [[nodiscard]] Node& statusPending() const { return *status24hPending_; }
    [[nodiscard]] Node& statusProcessing() const { return *status24hProcessing_; }
    [[nodiscard]] Node& statusCongrats() const { return *status24hCongrats_; }
    [[nodiscard]] Text& textNumAds() const;
    [[nodiscard]] float progress() const;
    // The step runs from 0 to 2, left to right, and is not range-checked.
    [[nodiscard]] Item24hProgress& marker(int step) const { return *markers_[step]; }

    // Runs when a watch button was tapped (the popup hides its hint).
    std::function<void()> onWatchTapped;

private:
    void showPending();
    void showProcessing();
    void showSuccessful();
    void startCountdown(std::int64_t seconds, Text& target);

    // Result of the last updateUI; state() and textNumAds() reflect that moment, not the stored
    // order as it is now.
    CashOut24hRowState state_;
    float myCash_ = 0;
    Node* status24hPending_ = nullptr;
    Node* status24hProcessing_ = nullptr;
    Node* status24hCongrats_ = nullptr;
    ProgressBar* progressSlider_ = nullptr;
    Text* pendingAmount_ = nullptr;
    Text* pendingNumAds_ = nullptr;
    Text* pendingAsk_ = nullptr;
    ProgressBar* pendingSlider_ = nullptr;
    Text* processingAmount_ = nullptr;
    Text* processingNumAds_ = nullptr;
    Text* processingAsk_ = nullptr;
    ProgressBar* processingSlider_ = nullptr;
    Text* congratsAmount_ = nullptr;
    Item24hProgress* markers_[3] = {nullptr, nullptr, nullptr};
    // Holds the one-second timer and the deferred refresh, so ending it cancels both.
    Owner countdown_;
};

}  // namespace slots
