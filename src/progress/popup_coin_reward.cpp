/*
 * Credits a coin reward at once, then plays it: setCoins() counts the amount up, and the end of
 * the count or a tap leads to coinFly(), which starts the collecting effect and closes the popup
 * when that is done. phase_ is 0 during the count and 1 from the flight on, so later taps do
 * nothing. bind() must have found the amount text before setCoins() runs.
 */
#include "progress/popup_coin_reward.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/text.hpp"
#include "progress/coin_helper.hpp"
#include "progress/ui_coin_director.hpp"
#include "shell/canvas_global.hpp"
#include "shell/number_format.hpp"

namespace slots {

namespace {
constexpr const char* kCoinFormat = "#,##0";

// The count runs on a float, as the shown amount is only a picture of the credited one.
int shownAmount(float value) {
    const float lo = static_cast<float>(std::numeric_limits<int>::min());
    // Floats just below 2^31 lie 128 apart, so the int maximum would round up to 2147483648, which
    // no int holds; less 127 it is 2147483520, which a float holds exactly.
    const float hi = static_cast<float>(std::numeric_limits<int>::max() - 127);
    return static_cast<int>(std::clamp(value, lo, hi));
}
}  // namespace

// The object's address in the tween id keeps two open popups from stopping each other's count.
PopupCoinReward::PopupCoinReward(std::string name)
    : Popup(std::move(name)),
      countTweenId_("coin_count@" + std::to_string(reinterpret_cast<std::uintptr_t>(this))) {}

bool PopupCoinReward::bind(TemplateBinder& binder) {
    textCoinAmount_ = binder.bind<Text>("window/amount");
    if (auto* background = binder.bind<Button>("background")) {
        background->setPressedScale(1.0f);
        background->setOnClick([this] { onClickBackground(); });
    }
    return binder.ok();
}

void PopupCoinReward::setCoins(std::int64_t coins) {
    coins_ = coins;
    CoinHelper::update(coins);
    textCoinAmount_->setText("0");
    phase_ = 0;
    tweens().kill(countTweenId_);
    tweens()
        .to(owner(), 0.0f, static_cast<float>(coins), kRaiseUpDuration, Ease::Linear,
            [this](float v) { textCoinAmount_->setText(text::formatNumber(shownAmount(v), kCoinFormat)); })
        .id(countTweenId_)
        .onComplete([this] { coinFly(); });
}

void PopupCoinReward::onClickBackground() {
    if (phase_ != 0) return;
    // Stopped first, so the count cannot write over the full amount set next.
    tweens().kill(countTweenId_);
    textCoinAmount_->setText(text::formatNumber(coins_, kCoinFormat));
    coinFly();
}

void PopupCoinReward::coinFly() {
    phase_ = 1;
    UICoinDirector* widget = InstanceStack<UICoinDirector>::instance();
    // With no widget there is no flight to wait for, and the coins are already credited.
    if (widget == nullptr) {
        close();
        return;
    }
    // The widget outlives this popup's work, so it holds the popup by handle.
    widget->showCollectingFx(textCoinAmount_->worldCenter(), coins_, [popup = handle()] {
        if (auto* self = dynamic_cast<PopupCoinReward*>(popup.get())) self->close();
    });
}

PopupCoinReward* showPopupCoinReward(std::int64_t amount) {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupCoinReward>();
    if (popup == nullptr) {
        CoinHelper::update(amount);
        return nullptr;
    }
    // setCoins() credits the amount itself; an update here too would pay it twice.
    popup->setCoins(amount);
    return popup;
}

}  // namespace slots
