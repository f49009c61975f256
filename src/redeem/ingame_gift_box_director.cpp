#include "redeem/ingame_gift_box_director.hpp"

#include <cmath>

#include "platform/core/random.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/clip_player.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/text.hpp"
#include "progress/sound_manager.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "shell/composite_format.hpp"

namespace slots {

IngameGiftBoxDirector::IngameGiftBoxDirector(Currency currency, std::string name)
    : Node(std::move(name)), currency_(currency) {
    setSize({150, 170});
    emplaceChild<Image>("box", "art/ui/gift_box").setSize({140, 140});
    // What the box holds, a badge on its corner: the cash or the gift card while cash is on, coins
    // otherwise.
    auto& icons = emplaceChild<ItemNode>("icon_rdm_non_rdm");
    icons.setPosition({44, 34});
    const bool paypal = currency == Currency::PayPal;
    icons.emplaceChild<Image>("positive", paypal ? "art/ui/icon_cash" : "art/ui/icon_gift_card").setSize({60, 60});
    icons.emplaceChild<Image>("negative", "art/ui/icon_coin").setSize({56, 56});
    nodeIconRdmNonRdm_ = &icons;
    auto& time = emplaceChild<Text>("time", "", TextStyle{30, Color::rgb(0xFFFFFF), true});
    time.setPosition({0, 75});
    time.setSize({150, 36});
    textTime_ = &time;
    animator_ = &emplaceChild<ClipPlayer>("animator");
}

void IngameGiftBoxDirector::doAppear() {
    setVisible(true);
    animator_->play(kTriggerAppear);
    nodeIconRdmNonRdm_->show(RedeemHelper::isRdmEnabled());
}

void IngameGiftBoxDirector::doOpen() {
    animator_->play(kTriggerOpen);
}

void IngameGiftBoxDirector::doDisappear() {
    animator_->play(kTriggerDisappear, [box = handle()] {
        if (Node* self = box.get()) self->setVisible(false);
    });
}

void IngameGiftBoxDirector::showTime(double value) {
    if (value < 0) {
        textTime_->setText("00:00");
        return;
    }
    const int whole = static_cast<int>(std::floor(value));
    // Minutes wrap at the hour: 75.4 seconds gives 01:15, while 3600 gives 00:00.
    textTime_->setText(text::format("{0:00}:{1:00}", (whole / 60) % 60, whole % 60));
}

// Ends a count still running, so one box never has two counts writing the same text. A cancelled
// count does not run its `onComplete`, which the tap relies on.
void IngameGiftBoxDirector::doCountdownTime(double secs, std::function<void()> onComplete) {
    cancelCountdownTime();
    // The count shows its full length at once, as the player sees the box appear.
    shownSecond_ = static_cast<int>(std::floor(secs));
    showTime(secs);
    tweens()
        .to(countdown_, static_cast<float>(secs), 0.0f, secs, Ease::Linear,
            [this](float v) {
                const int second = static_cast<int>(std::floor(v));
                // The tween reports far more often than once a second, so the text is rebuilt just
                // when the whole second changes.
                if (second == shownSecond_) return;
                shownSecond_ = second;
                showTime(v);
            })
        .onComplete([this, done = std::move(onComplete)] {
            showTime(0);
            if (done) done();
        });
}

void IngameGiftBoxDirector::cancelCountdownTime() {
    countdown_.endAll();
}

void IngameGiftBoxDirector::onClick(std::function<void()> done) {
    cancelCountdownTime();
    if (RedeemHelper::isRdmEnabled()) {
        RedeemCurrencyHelper::showCollectWithEvent(currency_, currency_ == Currency::PayPal ? "CountPP" : "CountAM",
                                                   std::move(done));
        return;
    }
    const int coins = gameRandom().range(kMinCoins, kMaxCoins + 1);
    if (SoundManager* sound = SoundManager::instance()) sound->playCheer1();
    if (showCoinReward) {
        showCoinReward(coins, std::move(done));
    } else if (done) {
        done();
    }
}

// Both boxes exist from the start, hidden, and share one tap handler that acts on the current box.
IngameGiftBoxes::IngameGiftBoxes() : Node("gift_boxes") {
    boxes_[0] = &emplaceChild<IngameGiftBoxDirector>(Currency::PayPal, "gift_box_pp");
    boxes_[1] = &emplaceChild<IngameGiftBoxDirector>(Currency::Amazon, "gift_box_am");
    for (auto* box : boxes_) {
        box->setVisible(false);
        box->setOnTap([this] { onClickBox(); });
        box->setInteractive(true);
    }
}

void IngameGiftBoxes::start() {
    show(0);
}

void IngameGiftBoxes::show(std::size_t which) {
    current_ = which;
    busy_ = false;
    IngameGiftBoxDirector& box = *boxes_[which];
    box.doAppear();
    // The second countdown starts from the completion of the first. An untouched turn lasts 31 +
    // 21 = 52 seconds, and the other box follows after the half-second delay.
    box.doCountdownTime(kShownSeconds, [this, &box] {
        box.doOpen();
        box.doCountdownTime(kOpenSeconds, [this] { next(); });
    });
}

void IngameGiftBoxes::next() {
    boxes_[current_]->doDisappear();
    // With two boxes, 1 - current_ swaps index 0 and 1.
    scheduler().after(cycle_, kSwitchDelay, [this] { show(1 - current_); });
}

void IngameGiftBoxes::onClickBox() {
    // Further taps are ignored until the next box shows and clears the flag; otherwise one box
    // could pay twice.
    if (busy_) return;
    busy_ = true;
    // The reward may finish after this node is gone, so `this` is used once the handle has shown
    // that it still exists.
    boxes_[current_]->onClick([alive = handle(), this] {
        if (alive.get() != nullptr) next();
    });
}

}  // namespace slots
