/*
 * Builds a machine screen's cash pieces and drives them as the machine reports events. The service
 * callbacks lead from the machine into this object, while taps on the piggy bank and gift boxes go
 * back to its SlotController. Pieces are created once the template's places are found; a piece
 * left out stays null, and the methods that use it later check for that. The piggy bank and flying
 * gift reach the current machine through process-wide hooks, with hooked_ recording which instance
 * owns them.
 */
#include "spin/machine_cash_pieces.hpp"

#include <utility>

#include "ads/ad_manager.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/node.hpp"
#include "redeem/currency_ui_director.hpp"
#include "redeem/flying_gift.hpp"
#include "redeem/ingame_gift_box_director.hpp"
#include "redeem/piggy_bank.hpp"
#include "redeem/redeem_helper.hpp"
#include "spin/slot_controls.hpp"

namespace slots {

namespace {

// Above the template's other parts.
constexpr int kPiecesZ = 5;
// Above the reels, their lines and effects; under the message window.
constexpr int kFlyingGiftZ = 4;

}  // namespace

MachineCashPieces::MachineCashPieces() {
    // The screen template places the balances by their widget types.
    CurrencyUIDirector::registerWidgets();
    // Events may arrive before attach; refreshCash then finds cash_ null and does nothing.
    EventManager::addListener<RedeemStatusChangedEvent>(*this);
}

MachineCashPieces::~MachineCashPieces() {
    EventManager::removeListener<RedeemStatusChangedEvent>(*this);
    // The hooks point into this screen's machine, unless a newer screen (built before this one
    // went) has taken them over.
    if (hooked_ == this) {
        hooked_ = nullptr;
        PiggyBankHooks::emptyMachinePiggyBank = nullptr;
        FlyingGift::hooks = {};
    }
}

// The callbacks look the pieces up when they run, so this may come before attach: until the boxes
// and the gift layer exist, their calls return without effect.
void MachineCashPieces::connect(SpinServices& services) {
    services.giftBoxPhase = [this](Currency currency, SpinServices::GiftBoxPhase phase) {
        giftBoxPhase(currency, phase);
    };
    services.createFlyingGift = [this] { createFlyingGift(); };
    // An ad check the caller has already set is kept; only an empty one gets the AdManager
    // default.
    if (!services.rewardedAdReady) services.rewardedAdReady = [] { return AdManager::isRewardedAdReady(); };
}

// The controller and controls are kept by address, not copied, so both must live as long as taps
// and hooks can still call them.
void MachineCashPieces::attach(Node& root, SlotController& controller, SlotControls& controls,
                               std::function<void(int)> showFreeSpins, bool sideFeatures) {
    controller_ = &controller;
    // This screen's machine takes the process-wide hooks over from any screen before it.
    hooked_ = this;
    // Cleared ahead of the sideFeatures return, so a machine without side features doesn't leave
    // the hooks pointing at the previous screen's machine.
    PiggyBankHooks::emptyMachinePiggyBank = nullptr;
    FlyingGift::hooks = {};
    if (!sideFeatures) {
        if (Node* balances = root.findPath("cash_rdm")) balances->setVisible(false);
        return;
    }
    // The gift crosses the whole screen, over the reels: a layer of the screen's own, its origin at
    // the centre as the gift's path is measured.
    if (Node* screen = root.parent()) {
        flyingLayer_ = &screen->emplaceChild<Node>("flying_gifts");
        flyingLayer_->setPosition({screen->size().x / 2, screen->size().y / 2});
        flyingLayer_->setZOrder(kFlyingGiftZ);
    }
    // A missing node or one of another type both give null here, and the balances are then left
    // alone.
    cash_ = dynamic_cast<ItemNode*>(root.findPath("cash_rdm"));
    if (cash_ != nullptr) cash_->setZOrder(kPiecesZ);
    // The event only tells of changes, so the state at build time has to be read once here.
    refreshCash();

    if (Node* slot = root.findPath("piggy_bank_slot")) {
        slot->setZOrder(kPiecesZ);
        piggy_ = &slot->emplaceChild<IngamePiggyBankDirector>();
        piggy_->setInteractive(true);
        piggy_->setOnTap([this] { controller_->onClickPiggyBank(); });
        PiggyBankHooks::emptyMachinePiggyBank = [this] { controller_->clearPiggyBank(); };
    }
    if (Node* slot = root.findPath("gift_box_slot")) {
        slot->setZOrder(kPiecesZ);
        boxPP_ = &slot->emplaceChild<IngameGiftBoxDirector>(Currency::PayPal, "gift_box_pp");
        boxAM_ = &slot->emplaceChild<IngameGiftBoxDirector>(Currency::Amazon, "gift_box_am");
        for (IngameGiftBoxDirector* box : {boxPP_, boxAM_}) {
            box->setVisible(false);
            box->setInteractive(true);
            box->setOnTap([this, box] {
                // boxTapped_ is shared by both boxes: after a tap on one, neither reacts until the
                // next Appear phase.
                if (boxTapped_ || !box->visible()) return;
                boxTapped_ = true;
                box->cancelCountdownTime();
                controller_->onClickIngameGiftbox(box->currency());
            });
        }
    }
    FlyingGift::hooks.addFreeSpins = [&controls](int spins) { controls.addFreeSpins(spins); };
    FlyingGift::hooks.showFreeSpinsPopup = std::move(showFreeSpins);
}

// Every currency other than Amazon maps to the PayPal box. The result is null while no boxes are
// built.
IngameGiftBoxDirector* MachineCashPieces::giftBox(Currency currency) const {
    return currency == Currency::Amazon ? boxAM_ : boxPP_;
}

void MachineCashPieces::giftBoxPhase(Currency currency, SpinServices::GiftBoxPhase phase) {
    using Phase = SpinServices::GiftBoxPhase;
    IngameGiftBoxDirector* box = giftBox(currency);
    // Both boxes are created together, so this one check also covers `other`, which is used below
    // without its own.
    if (box == nullptr) return;
    IngameGiftBoxDirector* other = box == boxPP_ ? boxAM_ : boxPP_;
    switch (phase) {
        case Phase::Hidden:
            for (IngameGiftBoxDirector* b : {boxPP_, boxAM_}) {
                b->cancelCountdownTime();
                b->setVisible(false);
            }
            break;
        case Phase::Appear:
            // After a tap the next box follows at once: the tapped one goes as this one comes.
            if (other->visible()) {
                other->cancelCountdownTime();
                other->doDisappear();
            }
            // Taps open again only here; Hidden and Disappear leave the flag as it is.
            boxTapped_ = false;
            box->doAppear();
            box->doCountdownTime(SlotController::kGiftBoxClosedSeconds, {});
            break;
        case Phase::Open:
            box->doOpen();
            box->doCountdownTime(SlotController::kGiftBoxOpenSeconds, {});
            break;
        case Phase::Disappear:
            box->cancelCountdownTime();
            box->doDisappear();
            break;
    }
}

void MachineCashPieces::createFlyingGift() {
    if (flyingLayer_ == nullptr) return;
    auto& gift = flyingLayer_->emplaceChild<FlyingGift>();
    gift.setPosition({FlyingGift::kStartPosX, kFlyingGiftY});
    gift.show();
}

void MachineCashPieces::pulsePiggyBank() {
    if (piggy_ == nullptr) return;
    // Ends a pulse still running, so two tweens don't set the scale at once. The two yoyo loops go
    // from 1.0 to 1.1 in 0.3 seconds and back in another 0.3, leaving the bank at its normal size.
    pulse_.endAll();
    Node* piggy = piggy_;
    tweens()
        .to(pulse_, 1.0f, kPiggyPulseScale, kPiggyPulseSeconds, Ease::OutQuad,
            [piggy](float s) { piggy->setScale(s); })
        .loops(2, LoopType::Yoyo);
}

void MachineCashPieces::setPiggyBankCoinsPlaying(bool playing) {
    if (piggy_ == nullptr) return;
    playing ? piggy_->doAnimationCoin() : piggy_->stopAnimation();
}

void MachineCashPieces::refreshCash() {
    if (cash_ != nullptr) cash_->show(RedeemHelper::isRdmEnabled());
}

void MachineCashPieces::onEvent(const RedeemStatusChangedEvent&) {
    refreshCash();
}

}  // namespace slots
