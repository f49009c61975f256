#include "redeem/item_cash_out_24h.hpp"

#include <algorithm>
#include <memory>

#include "ads/ad_placements.hpp"
#include "ads/rewarded_ad_request.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/text.hpp"
#include "redeem/cash_out_row_parts.hpp"
#include "redeem/redeem_api.hpp"
#include "shell/composite_format.hpp"

namespace slots {

namespace {

// The bar is owned by the parent's tree; callers keep the reference only to set its value later.
ProgressBar& addBar(Node& parent, const char* name, Vec2 at, Vec2 size) {
    auto& bar = parent.emplaceChild<ProgressBar>(name);
    bar.setPosition(at);
    bar.setSize(size);
    return bar;
}

// Each phase panel gets the same place and size, so they cover one another and the show methods
// must leave exactly one visible.
Node& addPhasePanel(Node& parent, const char* name) {
    auto& n = parent.emplaceChild<Node>(name);
    n.setSize({ItemCashOut24h::kWidth, 140});
    n.setPosition({0, 75});
    return n;
}

void addWatchButton(Node& parent, std::function<void()> onClick) {
    auto& b = parent.emplaceChild<Button>("button_watch");
    b.setPosition({540, 0});
    b.setSize({240, 90});
    b.setBackground(Fill{Color::rgb(0x7CFC9A), Color::rgb(0x2E9E55), 28, 0, Color{}});
    b.emplaceChild<Text>("label", "WATCH", TextStyle{36, Color::rgb(0x0E3B24), true}).setSize({230, 80});
    b.setOnClick(std::move(onClick));
}

// Share of the bar to fill, kept within 0 and 1: 3 of 4 gives 0.75, and 7 of 5 is held at 1. A
// requirement of zero or less counts as met and avoids the division.
float ratio(int watched, int required) {
    return required > 0 ? std::clamp(static_cast<float>(watched) / static_cast<float>(required), 0.0f, 1.0f) : 1.0f;
}

}  // namespace

// Builds the marker's parts without choosing a state. The step name and the longer order text
// occupy nearly the same spot, so setStateActive has to run before the marker is shown, as it
// makes one of them visible.
Item24hProgress::Item24hProgress(std::string name, const std::string& stepName) : Node(std::move(name)) {
    setSize({300, 100});
    auto& complete = emplaceChild<Panel>("node_complete", Fill{Color::rgb(0x7CFC9A), std::nullopt, 20, 0, Color{}});
    complete.setSize({60, 60});
    complete.setPosition({0, -20});
    nodeComplete_ = &complete;
    auto& done = emplaceChild<Panel>("icon_done", Fill{Color::rgb(0xFFFFFF), std::nullopt, 8, 0, Color{}});
    done.setSize({24, 24});
    done.setPosition({0, -20});
    iconDone_ = &done;
    textName_ = &addRowText(*this, "name", {0, 24}, {300, 30}, 26);
    textName_->setText(stepName);
    textOutOrder_ = &addRowText(*this, "out_order", {0, 34}, {420, 44}, 15);
    textOutOrder_->setWrap(true);
    textOrderTime_ = &addRowText(*this, "order_time", {0, -50}, {460, 30}, 22);
}

// Handles three looks: a step not reached shows its name alone, a finished step adds the full disc
// and the done icon, and the current step swaps its name for the order text, shows the time and
// blinks the disc.
void Item24hProgress::setStateActive(bool isActive, bool isDone) {
    // The fade repeats without end, so it must be stopped before the look changes; otherwise it
    // would go on overwriting the opacity set below.
    blink_.endAll();
    textOrderTime_->setVisible(isActive && !isDone);
    iconDone_->setVisible(isDone);
    if (!isActive || isDone) {
        // The fade may have stopped halfway, so full opacity is restored before the disc is shown
        // steady.
        nodeComplete_->setOpacity(1);
        nodeComplete_->setVisible(isActive);
        textName_->setVisible(true);
        textOutOrder_->setVisible(false);
        return;
    }
    nodeComplete_->setVisible(true);
    textName_->setVisible(false);
    textOutOrder_->setVisible(true);
    tweens()
        .to(blink_, 1.0f, 0.0f, 0.8, Ease::Linear, [this](float o) { nodeComplete_->setOpacity(o); })
        .loops(-1, LoopType::Yoyo);
}

// Creates the parts of every phase once, and later refreshes only change their text, values and
// visibility. The new row still has its three phase panels on top of one another until updateUI
// picks one.
ItemCashOut24h::ItemCashOut24h() : Node("item_cash_out_24h") {
    setSize({kWidth, kHeight});
    emplaceChild<Panel>("back", Fill{Color{255, 255, 255, 40}, std::nullopt, 24, 2, Color{255, 255, 255, 90}})
        .setSize({kWidth - 20, kHeight - 16});
    progressSlider_ = &addBar(*this, "progress", {0, -110}, {900, 12});
    const char* names[3] = {"Pending", "Processing", "Successful"};
    for (int i = 0; i < 3; ++i) {
        markers_[i] = &emplaceChild<Item24hProgress>(std::string("step") + std::to_string(i), names[i]);
        // Spreads the markers evenly around the middle: x is -450, 0 and 450 for steps 0, 1 and 2.
        markers_[i]->setPosition({-450.0f + 450.0f * static_cast<float>(i), -95});
    }

    status24hPending_ = &addPhasePanel(*this, "status_pending");
    pendingAmount_ = &addRowText(*status24hPending_, "amount", {-540, 0}, {280, 90}, 60);
    pendingAsk_ = &addRowText(*status24hPending_, "ask", {0, -30}, {700, 40}, 28);
    pendingSlider_ = &addBar(*status24hPending_, "num_ads", {0, 20}, {560, 34});
    pendingNumAds_ = &addRowText(*status24hPending_, "num_ads_text", {0, 20}, {560, 34}, 26);
    addWatchButton(*status24hPending_, [this] { onClickButtonWatchAdPending(); });

    status24hProcessing_ = &addPhasePanel(*this, "status_processing");
    processingAmount_ = &addRowText(*status24hProcessing_, "amount", {-540, 0}, {280, 90}, 60);
    processingAsk_ = &addRowText(*status24hProcessing_, "ask", {0, -30}, {700, 40}, 28);
    processingSlider_ = &addBar(*status24hProcessing_, "num_ads", {0, 20}, {560, 34});
    processingNumAds_ = &addRowText(*status24hProcessing_, "num_ads_text", {0, 20}, {560, 34}, 26);
    addWatchButton(*status24hProcessing_, [this] { onClickButtonWatchAdProcessing(); });

    status24hCongrats_ = &addPhasePanel(*this, "status_congrats");
    congratsAmount_ = &addRowText(*status24hCongrats_, "amount", {-540, 0}, {280, 90}, 60);
    addRowText(*status24hCongrats_, "note", {100, 0}, {900, 60}, 36)
        .setText("<color=#7CFC9A>Congratulations! Your cash-out was successful.</color>");
}

Text& ItemCashOut24h::textNumAds() const {
    return state_.panel == Redeem24hStatus::Processing ? *processingNumAds_ : *pendingNumAds_;
}

float ItemCashOut24h::progress() const {
    return progressSlider_->value();
}

void ItemCashOut24h::updateUI() {
    myCash_ = CashOutHelper::getAmountCashOut24h();
    state_ = CashOut24h::evaluate();
    countdown_.endAll();
    switch (state_.panel) {
        case Redeem24hStatus::Pending: showPending(); break;
        case Redeem24hStatus::Processing: showProcessing(); break;
        case Redeem24hStatus::Successful: showSuccessful(); break;
        case Redeem24hStatus::Redeem:
        case Redeem24hStatus::Disappeared: setVisible(false); break;
        default: break;
    }
}

void ItemCashOut24h::showPending() {
    setVisible(true);
    status24hPending_->setVisible(true);
    status24hProcessing_->setVisible(false);
    status24hCongrats_->setVisible(false);
    markers_[0]->setStateActive(true, false);
    markers_[1]->setStateActive(false, false);
    markers_[2]->setStateActive(false, false);
    // A small sliver rather than zero, so that the bar shows a beginning; the later phases set 0.5
    // and 1.
    progressSlider_->setValue(0.02f);
    pendingAmount_->setText(dollarText(myCash_));
    pendingSlider_->setValue(ratio(state_.watched, state_.required));
    pendingNumAds_->setText(text::format("{0} / {1}", state_.watched, state_.required));
    pendingAsk_->setText(text::format(
        "You Mush Watch <color=#A63B4D><size=44>{0}</size></color> videos to activate order", state_.required));
    startCountdown(state_.secondsLeft, markers_[0]->textOrderTime());
}

// Unlike the pending phase, which uses the requirement held in the state, the bar and the texts
// here count against the constant kProcessingAds.
void ItemCashOut24h::showProcessing() {
    setVisible(true);
    status24hPending_->setVisible(false);
    status24hProcessing_->setVisible(true);
    status24hCongrats_->setVisible(false);
    markers_[0]->setStateActive(true, true);
    markers_[1]->setStateActive(true, false);
    markers_[2]->setStateActive(false, false);
    progressSlider_->setValue(0.5f);
    processingAmount_->setText(dollarText(myCash_));
    processingSlider_->setValue(ratio(state_.watched, CashOut24h::kProcessingAds));
    processingNumAds_->setText(text::format("{0} / {1}", state_.watched, CashOut24h::kProcessingAds));
    processingAsk_->setText(text::format(
        "Watch <color=#A63B4D><size=46>{0}</size></color> videos to apply directly without waiting",
        CashOut24h::kProcessingAds));
    markers_[1]->textOutOrder().setText(text::format(
        "All orders have been sent out today and your order will be reset in 24h or you can watch {0} videos to "
        "apply directly without waiting",
        CashOut24h::kProcessingAds));
    startCountdown(state_.secondsLeft, markers_[1]->textOrderTime());
}

void ItemCashOut24h::showSuccessful() {
    setVisible(true);
    status24hPending_->setVisible(false);
    status24hProcessing_->setVisible(false);
    status24hCongrats_->setVisible(true);
    // Every step is marked done, which also stops any blinking and hides the order times. No
    // countdown is started, so this phase does not refresh itself.
    for (auto* marker : markers_) marker->setStateActive(true, true);
    congratsAmount_->setText(dollarText(myCash_));
    progressSlider_->setValue(1.0f);
}

// Shows the time left at once and then each second. With 2 seconds it shows 2 now and 1 after a
// second, and on the next tick it requests the refresh. The target must be a text that lives as
// long as the countdown, such as a marker's.
void ItemCashOut24h::startCountdown(std::int64_t seconds, Text& target) {
    // The count sits behind a shared pointer because the lambda is not mutable and could not
    // change a number captured by value.
    auto left = std::make_shared<std::int64_t>(seconds);
    auto tick = [this, left, &target] {
        if (*left <= 0) {
            // The refresh is deferred, not called here: updateUI ends everything held by
            // countdown_, including the tick now running, and the first tick is itself called from
            // inside updateUI.
            scheduler().after(countdown_, 0.0, [this] { updateUI(); });
            return false;
        }
        target.setText("Order Delivery Time: <size=36><color=#A63B4D>" +
                       CashOutHelper::exchangeSecondsToFormattedTime(*left) + "</color></size>");
        --*left;
        return true;
    };
    // When no time is left, the first tick has already scheduled the refresh, so no repeating
    // timer is needed.
    if (!tick()) return;
    scheduler().every(countdown_, 1.0, std::move(tick));
}

void ItemCashOut24h::onClickButtonWatchAdPending() {
    if (onWatchTapped) onWatchTapped();
    requestRewardedAd(ad_placement::kPending24h, [row = handle()] {
        RedeemApi::incShowAdNumber();
        if (auto* self = dynamic_cast<ItemCashOut24h*>(row.get())) self->updateUI();
    });
}

void ItemCashOut24h::onClickButtonWatchAdProcessing() {
    if (onWatchTapped) onWatchTapped();
    requestRewardedAd(ad_placement::kProcessing24h, [row = handle()] {
        RedeemApi::incShowAdNumber();
        if (auto* self = dynamic_cast<ItemCashOut24h*>(row.get())) self->updateUI();
    });
}

}  // namespace slots
