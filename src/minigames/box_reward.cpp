#include "minigames/box_reward.hpp"

#include <utility>

#include "minigames/mini_game_helper.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/text.hpp"
#include "progress/popup_coin_reward.hpp"
#include "shell/bus_events.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"
#include "shell/number_format.hpp"

namespace slots {

const std::vector<BoxRewardInfo>& BoxRewardHelper::listBoxReward() {
    static const std::vector<BoxRewardInfo> list = {
        {BoxReward::Scratch, 2}, {BoxReward::Plinko, 3}, {BoxReward::Stamp, 5}, {BoxReward::Wheel, 1}};
    return list;
}

std::string_view BoxRewardHelper::getTypeReward(BoxReward type) {
    switch (type) {
        case BoxReward::Scratch: return PopupRewardScratch::kTypeName;
        case BoxReward::Plinko: return PopupRewardPlinko::kTypeName;
        case BoxReward::Stamp: return PopupRewardStamp::kTypeName;
        case BoxReward::Wheel: return PopupRewardWheel::kTypeName;
        case BoxReward::Coin: return PopupRewardCoin::kTypeName;
    }
    // Reached only by a value outside the enumerators, such as a bad cast from int; it reads as
    // coins.
    return PopupRewardCoin::kTypeName;
}

PopupBoxReward::PopupBoxReward(std::string name, BoxReward type) : Popup(std::move(name)), type_(type) {}

bool PopupBoxReward::bind(TemplateBinder& binder) {
    textValue_ = binder.bind<Text>("window/value");
    auto* button = binder.bind<Button>("window/button");
    if (!binder.ok()) return false;
    button->setOnClick([this] { onClickButton(); });
    return true;
}

void PopupBoxReward::setData(int value) {
    value_ = value;
    isShownPlayingPopup_ = false;
    switch (type_) {
        case BoxReward::Scratch:
            textValue_->setText(text::format("+{0} Cards", value));
            MiniGameHelper::updateScratchKeys(value);
            break;
        case BoxReward::Plinko:
            textValue_->setText(text::format("+{0} Balls", value));
            MiniGameHelper::updatePlinkoKeys(value);
            break;
        case BoxReward::Stamp:
            textValue_->setText(text::format("+{0} Stamps", value));
            MiniGameHelper::updateStampKeys(value);
            break;
        case BoxReward::Wheel:
            textValue_->setText(text::format("+{0} Extra Spins", value));
            MiniGameHelper::updateWheelKeys(value);
            break;
        case BoxReward::Coin: textValue_->setText("+" + text::formatNumber(value, "#,##0")); break;
    }
    if (type_ != BoxReward::Coin) EventManager::triggerEvent(NotificationCountChangedEvent{});
    scheduler().after(owner(), kAutoCloseDelay, [this] { close(); });
}

void PopupBoxReward::onClickButton() {
    if (state() != State::Open) return;
    Popup* playing = nullptr;
    // The hook is tested first because calling an empty std::function throws.
    if (type_ != BoxReward::Coin && BoxRewardHelper::openPlayingPopup) playing = BoxRewardHelper::openPlayingPopup(type_);
    if (playing != nullptr) {
        // Tells onPopupAction to leave the callback alone when this popup closes, since the
        // mini-game's popup now holds it.
        isShownPlayingPopup_ = true;
        // The mini-game's popup is reused later: our callback must run at its next close only.
        playing->setOnNextClosedListener(std::exchange(onClosedCallback_, nullptr));
    }
    close();
}

void PopupBoxReward::onPopupAction(PopupAction action) {
    // Tied to closing rather than to the button, so coins are paid after a timeout as well.
    if (action == PopupAction::PreClose && type_ == BoxReward::Coin) showPopupCoinReward(value_);
    if (action == PopupAction::Closed && !isShownPlayingPopup_) {
        // The member is emptied before the call, so a callback that leads back here cannot run
        // twice.
        if (auto callback = std::exchange(onClosedCallback_, nullptr)) callback();
    }
}

void PopupBoxReward::disablePopup() {
    Popup::disablePopup();
    destroy();
}

// Without a canvas the result is null too, but nothing is logged.
PopupBoxReward* showPopupBoxReward(std::string_view identifier, int value) {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) return nullptr;
    PopupBoxReward* popup = nullptr;
    if (identifier == PopupRewardScratch::kTypeName) popup = canvas->openPopupInternal<PopupRewardScratch>();
    else if (identifier == PopupRewardPlinko::kTypeName) popup = canvas->openPopupInternal<PopupRewardPlinko>();
    else if (identifier == PopupRewardStamp::kTypeName) popup = canvas->openPopupInternal<PopupRewardStamp>();
    else if (identifier == PopupRewardWheel::kTypeName) popup = canvas->openPopupInternal<PopupRewardWheel>();
    else if (identifier == PopupRewardCoin::kTypeName) popup = canvas->openPopupInternal<PopupRewardCoin>();
    else log::warn("showPopupBoxReward: no box reward popup named " + std::string(identifier));
    if (popup != nullptr) popup->setData(value);
    return popup;
}

}  // namespace slots
