/*
 * Runs the level-up popup from the credit of its coins to the call of the listener that waits for
 * its end. The balance is raised as the popup is about to open; what follows is display, passing
 * through a count-up, a coin flight and a timed close. phase_ marks the way: 0 while counting, 1
 * while coins fly, 2 once closing has begun. A tap during the count goes straight to closing and
 * skips the flight.
 */
#include "progress/popup_level_up.hpp"

#include <cstdint>
#include <string>

#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/text.hpp"
#include "progress/cash_features.hpp"
#include "progress/coin_helper.hpp"
#include "progress/level_helper.hpp"
#include "progress/ui_coin_director.hpp"
#include "shell/canvas_global.hpp"
#include "shell/number_format.hpp"

namespace slots {

// The object's address makes the tween id differ between two popups alive together, so killing one
// count leaves the other running.
PopupLevelUp::PopupLevelUp(std::string name)
    : Popup(std::move(name)),
      countTweenId_("coin_count@" + std::to_string(reinterpret_cast<std::uintptr_t>(this))) {}

bool PopupLevelUp::bind(TemplateBinder& binder) {
    textLevel1_ = binder.bind<Text>("window/title");
    textCoinAmount_ = binder.bind<Text>("window/amount");
    if (auto* background = binder.bind<Button>("background")) {
        // A pressed scale of 1 keeps the background at its full size under the finger.
        background->setPressedScale(1.0f);
        background->setOnClick([this] { onClickBackground(); });
    }
    // startSequence uses both texts without a null check, so a missing one has to fail the binding
    // here.
    return binder.ok();
}

void PopupLevelUp::onPopupAction(PopupAction action) {
    if (action == PopupAction::PreOpen) startSequence();
}

void PopupLevelUp::startSequence() {
    const int level = LevelHelper::levelInt();
    textLevel1_->setText("Level " + std::to_string(level));
    coinReward_ = CoinHelper::getRewardAmountOnLevelUp(level);
    // Credited before the animation starts, so a skipped count or a missing coin widget costs the
    // player nothing.
    CoinHelper::update(coinReward_);
    textCoinAmount_->setText("0");
    phase_ = 0;
    const std::int64_t reward = coinReward_;
    tweens().kill(countTweenId_);
    tweens()
        .progress(owner(), CashFeatures::enabled() ? kCountCash : kCountPlain, Ease::Linear,
                  [this, reward](float p) {
                      // Truncates toward zero: a reward of 999 at p = 0.5 shows 499, and p = 1
                      // gives the full 999.
                      const auto shown = static_cast<std::int64_t>(static_cast<double>(reward) * p);
                      textCoinAmount_->setText(text::formatNumber(shown, "+#,##0"));
                  })
        .delay(kCountDelay)
        .id(countTweenId_)
        .onComplete([this] { coinFly(); });
}

void PopupLevelUp::onClickBackground() {
    // A tap counts only during phase 0; coinFly and closing both move the phase on, so a second
    // tap cannot start another close.
    if (phase_ != 0) return;
    tweens().kill(countTweenId_);
    textCoinAmount_->setText(text::formatNumber(coinReward_, "#,##0"));
    closing();
}

void PopupLevelUp::coinFly() {
    phase_ = 1;
    UICoinDirector* widget = InstanceStack<UICoinDirector>::instance();
    if (widget == nullptr) {
        closing();
        return;
    }
    const Vec2 from{content()->worldCenter().x, textCoinAmount_->worldCenter().y};
    // The flight may outlast the popup, so the callback goes through a handle and closes only if
    // the popup still waits in phase 1.
    widget->showCollectingFx(from, coinReward_, [popup = handle()] {
        if (auto* self = dynamic_cast<PopupLevelUp*>(popup.get()); self != nullptr && self->phase_ == 1)
            self->closing();
    });
}

void PopupLevelUp::closing() {
    phase_ = 2;
    InstanceStack<UICoinDirector>::refreshAll();
    const bool cash = CashFeatures::enabled();
    // With cash on the two waits are 0.5 s and 0.1 s, 0.6 s in all; otherwise 1.5 s and 0.5 s, 2 s
    // in all.
    scheduler().after(owner(), cash ? 0.5 : 1.5, [this, cash] {
        close();
        scheduler().after(owner(), cash ? 0.1 : 0.5, [this] {
            CashFeatures::collect(Currency::Amazon, "UpgradeAM", [popup = handle()] {
                auto* self = dynamic_cast<PopupLevelUp*>(popup.get());
                if (self == nullptr) return;
                // The listener is moved out and the member cleared before the call, so it cannot
                // run twice even if it reaches this popup again.
                if (auto listener = std::move(self->onChainClosedListener_)) {
                    self->onChainClosedListener_ = nullptr;
                    listener();
                }
            });
        });
    });
}

PopupLevelUp* showPopupLevelUp(std::function<void()> onChainClosed) {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupLevelUp>();
    if (popup == nullptr) {
        // No startSequence ran to credit the reward on this path, so it is credited here.
        CoinHelper::update(CoinHelper::getRewardAmountOnLevelUp(LevelHelper::levelInt()));
        if (onChainClosed) onChainClosed();
        return nullptr;
    }
    // Setting the listener after opening is early enough, since it is read only after the waits in
    // closing.
    popup->setOnChainClosedListener(std::move(onChainClosed));
    return popup;
}

}  // namespace slots
