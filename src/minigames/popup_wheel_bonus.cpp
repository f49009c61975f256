/*
 * Runs a prize wheel as rounds driven by status_. restart() deals new prizes and plays the
 * opening, which ends in Ready; a free or ad press then leads through spin(), settle() and
 * presentPrize(), and the payment leads back to restart(). The steps follow each other through
 * tweens and timers tied to wheelOwner_, so onShown() ends that owner before it starts a fresh
 * wheel. The free-spin count is polled under a separate owner, because it has to keep running from
 * one round to the next. The popup refuses to close between the start of a spin and the restart
 * after its prize.
 */
#include "minigames/popup_wheel_bonus.hpp"

#include <cmath>
#include <numbers>

#include "ads/ad_placements.hpp"
#include "ads/rewarded_ad_request.hpp"
#include "minigames/bonus_wheel.hpp"
#include "minigames/mini_game_helper.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/text.hpp"
#include "progress/coin_helper.hpp"
#include "progress/sound_manager.hpp"
#include "progress/ui_coin_director.hpp"
#include "progress/vibration.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "shell/bus_events.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"
#include "shell/event_manager.hpp"
#include "shell/instance_stack.hpp"

namespace slots {

// Codes from zero up are coin amounts, so 0 still shows as "0". A negative code hides the text,
// and its icon shows if it matches one of the two currency ids.
void LuckyWheelItem::setReward(int code) {
    coinsReward = code;
    text->setVisible(code >= 0);
    if (code >= 0) text->setText(text::format("{0:#,##0}", code));
    iconPP->setVisible(code == BonusWheel::kPayPalRewardId);
    iconAM->setVisible(code == BonusWheel::kAmazonRewardId);
}

// Worked example: the sector at -30 degrees has outward -120, whose cosine is -0.5, so the text is
// turned to 60. At 0 degrees outward is -90 and the cosine is zero but for rounding; the small
// tolerance keeps such upright sectors from flipping on a rounding error.
float PopupWheelBonus::sectorTextRotation(float degrees) {
    const float outward = degrees - 90.0f;
    const float rad = outward * std::numbers::pi_v<float> / 180.0f;
    // A line of text pointing left would read upside down: turn it to read towards the hub.
    return std::cos(rad) < -1e-3f ? outward + 180.0f : outward;
}

PopupWheelBonus::PopupWheelBonus(std::string name) : Popup(std::move(name)) {}

bool PopupWheelBonus::bind(TemplateBinder& binder) {
    board_ = binder.bind("window/board");
    wheel_ = binder.bind("window/board/wheel");
    textSpinLeft_ = binder.bind<Text>("window/spin_left");
    textTotal_ = binder.bind<Text>("window/total");
    spinNode_ = binder.bind<ItemNode>("window/spin");
    auto* free = binder.bind<Button>("window/spin/positive");
    auto* ad = binder.bind<Button>("window/spin/negative");
    auto* buttonClose = binder.bind<Button>("window/button_close");
    fxOpen_ = binder.bind("window/board/fx_open");
    fxIdle_ = binder.bind("window/board/fx_idle");
    fxSpin_ = binder.bind("window/board/fx_spin");
    fxPrize_ = binder.bind("window/board/fx_prize");
    // Checked once after the last lookup and before the first pointer is used, so a template with
    // a missing node fails here and not in a click handler.
    if (!binder.ok()) return false;
    free->setOnClick([this] { onClickButtonSpinFree(); });
    ad->setOnClick([this] { onClickButtonSpinAd(); });
    buttonClose->setOnClick([this] {
        if (!spinInFlight()) close();
    });

    // Sector i sits i sectors anticlockwise of the pointer, so turning the wheel by 30 * i degrees
    // brings it under the pointer. Each prize reads along its sector's radius, so the long amounts
    // of neighbouring sectors never run into each other: from the hub out on the right half, from
    // the rim in on the left half, so no amount stands on its head while the wheel waits.
    constexpr float radius = 190;
    for (int i = 0; i < BonusWheel::kNumItems; ++i) {
        // Negative because sectors run anticlockwise: sector 3 lies at -90 degrees, which puts it
        // at (-190, 0), while sector 0 sits at (0, -190) under the pointer.
        const float degrees = -BonusWheel::kAnglePerItem * static_cast<float>(i);
        const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
        LuckyWheelItem item;
        auto& sector = wheel_->emplaceChild<Node>("item" + std::to_string(i));
        sector.setPosition({radius * std::sin(rad), -radius * std::cos(rad)});
        sector.setRotation(sectorTextRotation(degrees));
        sector.setSize({170, 60});
        item.root = &sector;
        // A dark plate under the amount keeps it legible on the light sectors as on the dark ones.
        sector.emplaceChild<Panel>("plate", Fill{Color{20, 10, 40, 150}, std::nullopt, 18, 0, {}})
            .setSize({164, 40});
        item.text = &sector.emplaceChild<Text>("text", "", TextStyle{28, Color::rgb(0xFFFFFF), true});
        item.text->setSize({170, 40});
        item.iconPP = &sector.emplaceChild<Image>("icon_pp", currencyIcon(Currency::PayPal));
        item.iconPP->setSize({64, 64});
        item.iconAM = &sector.emplaceChild<Image>("icon_am", currencyIcon(Currency::Amazon));
        item.iconAM->setSize({64, 64});
        // The index in listItem_ is the sector number; fillWheel() and presentPrize() both rely on
        // that.
        listItem_.push_back(item);
    }
    return true;
}

int PopupWheelBonus::freeSpinsLeft() {
    return TimedRewardHelper::getRewardSnapshot(TimedRewardId::DailyWheel).rewardCount +
           MiniGameHelper::wheelKeys();
}

// Leftover tweens and timers are ended first, since one from the last showing could still move the
// wheel or change status_ in the middle of the new opening.
void PopupWheelBonus::onShown() {
    wheelOwner_.endAll();
    spinTween_ = {};
    totalWonCoins_ = 0;
    textTotal_->setText("0");
    fxPrize_->setVisible(false);
    fxSpin_->setVisible(false);
    updateSpinLeft();
    restart();
    spinWatch_.endAll();
    // The watch was ended just above, so reopening never leaves two of them running. The label and
    // buttons are touched only when the count differs from the one last shown.
    scheduler().every(spinWatch_, 1.0, [this] {
        if (freeSpinsLeft() != spinLeft_) updateSpinLeft();
        return true;
    });
}

// Leaves wheelOwner_ running and totalWonCoins_ as it is: the won total grows from round to round
// until onShown() clears it, and its count-up may still be playing while the new prizes fade in.
void PopupWheelBonus::restart() {
    fillWheel();
    updateStatus();
}

void PopupWheelBonus::updateSpinLeft() {
    spinLeft_ = freeSpinsLeft();
    textSpinLeft_->setText(text::format("Free spins left: {0}", spinLeft_));
    spinNode_->show(spinLeft_ > 0);
}

// Needs at least as many codes as there are sectors, since codes[i] is read unchecked. The fades
// are staggered: the last of twelve starts at 11 * 0.08 = 0.88 s and is done at 1.38 s, well
// before the opening reaches Ready.
void PopupWheelBonus::fillWheel() {
    const std::vector<int> codes = BonusWheel::fillCodes(RedeemHelper::isRdmEnabled());
    for (std::size_t i = 0; i < listItem_.size(); ++i) {
        LuckyWheelItem& item = listItem_[i];
        item.setReward(codes[i]);
        // Hidden at once, because a later sector waits out its delay before its fade begins and
        // would otherwise show the new prize early.
        item.root->setOpacity(0);
        tweens()
            .to(wheelOwner_, 0.0f, 1.0f, 0.5, Ease::Linear,
                [node = item.root](float o) { node->setOpacity(o); })
            .delay(static_cast<double>(i) * 0.08);
    }
    if (SoundManager* sound = SoundManager::instance()) sound->playItemChosen();
}

void PopupWheelBonus::setAngle(float angle) {
    // The pointer ticks each time a sector's edge passes under it while the wheel turns.
    const auto edge = [](float a) {
        // Half a sector is added because a prize sits at its sector's middle. With 30 degrees
        // each, the first edge is at 15: an angle of 14 gives floor(29 / 30) = 0 and 16 gives
        // floor(31 / 30) = 1. A frame that crosses several edges still ticks once.
        return static_cast<long>(
            std::floor((a + BonusWheel::kAnglePerItem * 0.5f) / BonusWheel::kAnglePerItem));
    };
    if (status_ == RouletteStatus::Spinning && edge(angle) != edge(wheelAngle_)) {
        if (SoundManager* sound = SoundManager::instance()) sound->playWheelTick();
    }
    // Stored after the comparison above, which needs the previous angle.
    wheelAngle_ = angle;
    wheel_->setRotation(angle);
}

void PopupWheelBonus::setIdleEffects(bool on) {
    fxIdle_->setVisible(on);
}

// status_ leaves its old value before setAngle(0), so the jump back to zero makes no tick. Presses
// are ignored until the sequence below sets Ready.
void PopupWheelBonus::updateStatus() {
    status_ = RouletteStatus::AnimIn;
    setAngle(0);
    board_->setScale(1.0f);
    fxOpen_->setVisible(false);
    setIdleEffects(false);
    // While the board grows and settles, it is drawn as one picture at the size it comes to rest
    // at, stretched: not its wheel, disc and twelve turned prizes each at a new size every frame.
    board_->setDrawnAsGroup(std::nullopt);
    // After a pause of one second the board overshoots to 1.6 and falls back to kBoardScale.
    // Grouping is switched on just before the growth and off right after it, so the resting board
    // is drawn normally again.
    tweens()
        .sequence(wheelOwner_)
        .appendInterval(1.0)
        .appendCallback([this] { board_->setDrawnAsGroup(Vec2{kBoardScale, kBoardScale}); })
        .append(Tween::to(1.0f, 1.6f, 0.3, Ease::Linear, [this](float s) { board_->setScale(s); }))
        .append(
            Tween::to(1.6f, kBoardScale, 0.1, Ease::Linear, [this](float s) { board_->setScale(s); }).delay(0.05))
        .appendCallback([this] { board_->setDrawnAsGroup(std::nullopt); })
        .appendCallback([this] { fxOpen_->setVisible(true); })
        .appendInterval(1.0)
        .appendCallback([this] {
            setIdleEffects(true);
            status_ = RouletteStatus::Ready;
        });
    scheduler().after(wheelOwner_, kOpenSoundDelay, [] {
        if (SoundManager* sound = SoundManager::instance()) sound->playWheelOpen();
    });
}

void PopupWheelBonus::onClickButtonSpinFree() {
    if (status_ != RouletteStatus::Ready) return;
    // The free button only shows while a spin is left; a stray press without one spins nothing.
    if (freeSpinsLeft() <= 0) {
        updateSpinLeft();
        return;
    }
    // Keys are spent before daily spins: with one key and two daily spins, the first press takes
    // the key and leaves both daily ones.
    if (MiniGameHelper::wheelKeys() <= 0) {
        (void)TimedRewardHelper::countToNextReward(TimedRewardId::DailyWheel);
    } else {
        MiniGameHelper::updateWheelKeys(-1);
    }
    // Sent after the spin has been charged, so a listener that reads the count gets the new one.
    EventManager::triggerEvent(NotificationCountChangedEvent{});
    updateSpinLeft();
    setIdleEffects(false);
    fxSpin_->setVisible(true);
    spin();
}

// The reward is a wheel key, which the free-spin path then spends at once. If the popup has gone,
// is no longer open or is not Ready when the ad ends, the key simply stays for a later spin. The
// handle is captured instead of this because the popup may not outlive the ad.
void PopupWheelBonus::onClickButtonSpinAd() {
    if (status_ != RouletteStatus::Ready) return;
    requestRewardedAd(ad_placement::kXtraWheelSpin, [popup = handle()] {
        auto* self = dynamic_cast<PopupWheelBonus*>(popup.get());
        RedeemApi::incShowAdNumber();
        MiniGameHelper::updateWheelKeys(1);
        if (self != nullptr && self->state() == Popup::State::Open) self->onClickButtonSpinFree();
    });
}

void PopupWheelBonus::spin() {
    status_ = RouletteStatus::Spinning;
    // While it turns, the wheel with its sectors is turned as one picture.
    wheel_->setDrawnAsGroup(Vec2{1, 1}, true);
    const float from = wheelAngle_;
    const float to = BonusWheel::spinTarget(from);
    const double duration = BonusWheel::spinDuration(from, to);
    spinTween_ =
        tweens().to(wheelOwner_, from, to, duration, Ease::InOutSine, [this](float a) { setAngle(a); });
    // Fires kSnapLead seconds before the turn would end, so the snap takes over from a wheel that
    // is still moving.
    scheduler().after(wheelOwner_, duration - BonusWheel::kSnapLead, [this] { settle(); });
}

// The turn is killed first, or two tweens would write the angle at the same time. The snap starts
// from the angle actually reached, not from the planned target, and its duration grows with the
// distance left. status_ stays Spinning, so a swing of the elastic ease across a sector edge ticks
// too.
void PopupWheelBonus::settle() {
    spinTween_.kill();
    const float a = wheelAngle_;
    const BonusWheel::Snap snap = BonusWheel::snap(a);
    landedSector_ = snap.sector;
    const double duration = std::fabs(snap.target - a) / BonusWheel::kSnapSpeed;
    Vibration::impact(ImpactStyle::Heavy);
    if (SoundManager* sound = SoundManager::instance()) sound->playReelStop();
    scheduler().after(wheelOwner_, kSnapSoundDelay, [] {
        if (SoundManager* sound = SoundManager::instance()) sound->playWheelSnap();
    });
    spinTween_ =
        tweens()
            .to(wheelOwner_, a, snap.target, duration, Ease::OutElastic, [this](float v) { setAngle(v); })
            .onComplete([this, sector = snap.sector] { presentPrize(sector); });
}

// EndSpin lasts through the pause, the payment and, for a currency prize, the collect step, and
// ends when restart() sets AnimIn.
void PopupWheelBonus::presentPrize(int sector) {
    status_ = RouletteStatus::EndSpin;
    wheel_->setDrawnAsGroup(std::nullopt);
    fxSpin_->setVisible(false);
    fxPrize_->setVisible(true);
    // Read now and captured by value, so the delayed payment does not depend on what the sector
    // holds later.
    const int code = listItem_[static_cast<std::size_t>(sector)].coinsReward;
    scheduler().after(wheelOwner_, 1.5, [this, code] {
        fxPrize_->setVisible(false);
        if (code >= 0) {
            if (SoundManager* sound = SoundManager::instance()) sound->playCoinRaiseUpCount();
            // Paid before the counting animations start, so the amount does not hang on their
            // finishing.
            CoinHelper::update(code);
            // The balance behind the wheel counts the prize in as it is paid.
            if (UICoinDirector* balance = InstanceStack<UICoinDirector>::instance()) {
                balance->raiseUpCoinText(code, kCoinCount, nullptr);
            }
            // The total is raised at once and only its text counts up: 500 won before and 200 now
            // runs from 500 to 700.
            const int from = totalWonCoins_;
            totalWonCoins_ += code;
            tweens().to(
                wheelOwner_, static_cast<float>(from), static_cast<float>(totalWonCoins_), kCoinCount, Ease::Linear,
                [this](float v) { textTotal_->setText(text::format("{0:#,##0}", static_cast<int>(v))); });
            // Half a second is shorter than kCoinCount, so the refill begins while the amounts are
            // still counting.
            scheduler().after(wheelOwner_, 0.5, [this] { restart(); });
            return;
        }
        // Any negative code other than the Amazon one is treated as PayPal. The wheel restarts
        // from the collect callback, and until then it stays in EndSpin and cannot be closed.
        scheduler().after(wheelOwner_, 0.5, [this, code] {
            const bool amazon = code == BonusWheel::kAmazonRewardId;
            RedeemCurrencyHelper::showCollectWithEvent(
                amazon ? Currency::Amazon : Currency::PayPal, amazon ? "WheelAM" : "WheelPP",
                [popup = handle()] {
                    if (auto* self = dynamic_cast<PopupWheelBonus*>(popup.get())) {
                        self->restart();
                    }
                });
        });
    });
}

// EndSpin counts as well, because the prize is paid 1.5 s after the wheel has stopped.
bool PopupWheelBonus::spinInFlight() const {
    return status_ == RouletteStatus::Spinning || status_ == RouletteStatus::EndSpin;
}

bool PopupWheelBonus::onBackPress() {
    // A spin that has used a free spin ends with its prize; leaving now would lose it.
    if (spinInFlight()) return true;
    return Popup::onBackPress();
}

// The watch runs until the popup is fully closed, and the next onShown() starts it again.
void PopupWheelBonus::onPopupAction(PopupAction action) {
    if (action == PopupAction::PreClose) setIdleEffects(false);
    if (action == PopupAction::Closed) spinWatch_.endAll();
}

// Without a canvas, or when the popup does not open, the result is null and onShown() is not
// called.
PopupWheelBonus* showPopupWheelBonus() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupWheelBonus>();
    if (popup != nullptr) popup->onShown();
    return popup;
}

}  // namespace slots
