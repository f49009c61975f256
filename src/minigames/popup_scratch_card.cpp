/*
 * Deals scratch cards one after another, each with a high and a low cover that are opened in that
 * order. The masks report strokes, which are counted up to kRevealPoint for each half; removeCover
 * then takes the cover off, and the low half leads on to revealCard. That uses up a card, presents
 * the prize and ends in animateToNewCardStatus, which resets the counts for the next card.
 * revealing_ is set from the last stroke until then and blocks closing. Coin wins gather in
 * totalWonCoins_ and are paid as one sum after the popup closes.
 */
#include "minigames/popup_scratch_card.hpp"

#include <cmath>

#include "ads/ad_placements.hpp"
#include "ads/analytic_helper.hpp"
#include "ads/rewarded_ad_request.hpp"
#include "minigames/card_turn.hpp"
#include "minigames/mini_game_helper.hpp"
#include "minigames/mission_helper.hpp"
#include "minigames/scratch_mask.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/text.hpp"
#include "progress/popup_coin_reward.hpp"
#include "progress/sound_manager.hpp"
#include "progress/vibration.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "shell/bus_events.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"
#include "shell/event_manager.hpp"

namespace slots {

PopupScratchCard::PopupScratchCard(std::string name) : Popup(std::move(name)) {}

bool PopupScratchCard::bind(TemplateBinder& binder) {
    card_ = binder.bind("window/card");
    Node* high = binder.bind("window/card/high_cover");
    Node* low = binder.bind("window/card/low_cover");
    cardState_ = binder.bind<ItemNode>("window/card/state");
    textCoins_ = binder.bind<Text>("window/card/prize_coins");
    cashIcons_ = binder.bind("window/card/cash_icons");
    iconPP_ = binder.bind("window/card/cash_icons/icon_pp");
    iconAM_ = binder.bind("window/card/cash_icons/icon_am");
    fxCongrats_ = binder.bind("window/card/fx_congrats");
    textCardLeft_ = binder.bind<Text>("window/card_left");
    textTotal_ = binder.bind<Text>("window/total");
    auto* more = binder.bind<Button>("window/button_more_card");
    auto* buttonClose = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    highMask_ = &high->emplaceChild<ScratchMask>("mask", high->size(), kCoverPieces);
    lowMask_ = &low->emplaceChild<ScratchMask>("mask", low->size(), kCoverPieces);
    // One surface spans the whole card and serves both masks; setScratchable decides which of them
    // takes strokes.
    card_->emplaceChild<ScratchSurface>("surface", card_->size(), std::vector<ScratchMask*>{highMask_, lowMask_});
    // Every stroke the foil takes sounds; the halves count them. A half scratched mostly away is
    // open, however few strokes it took.
    highMask_->setOnStroke([this] {
        if (SoundManager* sound = SoundManager::instance()) sound->playScratch();
        onScratchHighPart();
    });
    lowMask_->setOnStroke([this] {
        if (SoundManager* sound = SoundManager::instance()) sound->playScratch();
        onScratchLowPart();
    });
    // Fills up the missing points through the same method as the strokes, so the cover comes off
    // the same way. Each pass adds a point while a card is left, so the loop ends.
    highMask_->setOnUncovered([this] {
        while (highPoint_ < kRevealPoint && cardLeft_ > 0) onScratchHighPart();
    });
    lowMask_->setOnUncovered([this] {
        // The number of passes is limited because onScratchLowPart can return without adding a
        // point, while the high half is still covered or when the supply has run out. Looping on
        // lowPoint_ alone might then never end.
        for (int left = kRevealPoint; left > 0 && lowPoint_ < kRevealPoint; --left) onScratchLowPart();
    });
    more->setOnClick([this] { onClickButtonMoreCard(); });
    buttonClose->setOnClick([this] {
        if (!revealing_) close();
    });
    return true;
}

// Timed cards and scratch keys add up: 2 timed cards and 3 keys make 5.
int PopupScratchCard::cardsLeft() {
    return TimedRewardHelper::getRewardSnapshot(TimedRewardId::MegaScratch).rewardCount +
           MiniGameHelper::scratchKeys();
}

// For r spread evenly over 0 to 1, cash on gives Amazon in 20% of draws, PayPal in 40% and coins
// in the rest: 0.35 is PayPal. With cash off both tests fail and every r gives coins.
PopupScratchCard::Prize PopupScratchCard::drawPrize(double r, bool cashOn, int coinDraw) {
    if (r < 0.2 && cashOn) return {Currency::Amazon, 0};
    if (r < 0.6 && cashOn) return {Currency::PayPal, 0};
    return {Currency::Coin, coinDraw};
}

void PopupScratchCard::onShown() {
    setupReward();
    updateCardLeft();
    textTotal_->setText("0");
    fxCongrats_->setVisible(false);
    // Ending the old watch keeps a second showing from adding another. The watch picks up cards
    // that come or go with time, without a click here, and leaves the labels and masks alone while
    // the number is unchanged.
    cardWatch_.endAll();
    scheduler().every(cardWatch_, 1.0, [this] {
        if (cardsLeft() != cardLeft_) updateCardLeft();
        return true;
    });
}

// The prize is settled when the card is dealt, before the first stroke. The coin amount is drawn
// each time, even if cash wins and it goes unused.
void PopupScratchCard::setupReward() {
    const double r = gameRandom().unit();
    setPrize(drawPrize(r, RedeemHelper::isRdmEnabled(), gameRandom().range(kMinCoins, kMaxCoins)));
}

void PopupScratchCard::setPrize(Prize prize) {
    currentCurrency_ = prize.currency;
    currentCoins_ = prize.coins;
    const bool coin = prize.currency == Currency::Coin;
    textCoins_->setVisible(coin);
    if (coin) textCoins_->setText(text::format("{0:#,##0}", prize.coins));
    cashIcons_->setVisible(!coin);
    iconPP_->setVisible(prize.currency == Currency::PayPal);
    iconAM_->setVisible(prize.currency == Currency::Amazon);
}

// Works out which mask is open from the points instead of switching it, so the one-second watch
// can call this in the middle of a card without disturbing it.
void PopupScratchCard::updateCardLeft() {
    cardLeft_ = cardsLeft();
    textCardLeft_->setText(text::format("Card left: {0}", cardLeft_));
    cardState_->show(cardLeft_ > 0);
    // The mask of the half that is not yet open takes strokes only while a card is left.
    highMask_->setScratchable(cardLeft_ > 0 && highPoint_ < kRevealPoint);
    lowMask_->setScratchable(cardLeft_ > 0 && highPoint_ >= kRevealPoint && lowPoint_ < kRevealPoint);
}

// The stroke that reaches kRevealPoint starts the removal, and the first test turns later ones
// away, so it starts once per card. isScratchingHighPart_ stays set until the last piece is gone,
// which the low half may have to wait for.
void PopupScratchCard::onScratchHighPart() {
    if (highPoint_ >= kRevealPoint || cardLeft_ <= 0) return;
    if (++highPoint_ < kRevealPoint) return;
    isScratchingHighPart_ = true;
    highMask_->setScratchable(false);
    lowMask_->setScratchable(true);
    removeCover(*highMask_, [this] { isScratchingHighPart_ = false; });
}

void PopupScratchCard::onScratchLowPart() {
    if (highPoint_ < kRevealPoint || lowPoint_ >= kRevealPoint || cardLeft_ <= 0) return;
    if (lowPoint_ + 1 >= kRevealPoint && cardsLeft() <= 0) {
        // The supply ran out while the card was being scratched (a clock set back takes the day's
        // cards away): the last stroke waits until there is a card to use.
        updateCardLeft();
        return;
    }
    if (++lowPoint_ < kRevealPoint) return;
    lowMask_->setScratchable(false);
    // Set before the cover starts to go, so the popup cannot be closed between the last stroke and
    // the prize.
    revealing_ = true;
    if (!isScratchingHighPart_) {
        removeCover(*lowMask_, [this] { revealCard(); });
        return;
    }
    // The low half can be finished while the high cover is still coming off. It then waits for
    // that to end and for another 0.25 s, so the covers go one after the other.
    scheduler().waitUntil(
        cardOwner_, [this] { return !isScratchingHighPart_; },
        [this] {
            scheduler().after(cardOwner_, 0.25, [this] { removeCover(*lowMask_, [this] { revealCard(); }); });
        });
}

void PopupScratchCard::removeCover(ScratchMask& mask, std::function<void()> done) {
    // One frame first, then the pieces go one by one.
    auto sequence = tweens().sequence(cardOwner_);
    sequence.appendInterval(0.0);
    // Pieces go 0.1 s apart, and done runs 0.1 s after the last: four pieces vanish at 0, 0.1, 0.2
    // and 0.3 s, and done follows at 0.4.
    for (int piece = 0; piece < mask.pieceCount(); ++piece) {
        sequence.appendCallback([&mask, piece] { mask.setPieceVisible(piece, false); });
        sequence.appendInterval(0.1);
    }
    sequence.appendCallback(std::move(done));
}

// Uses up a scratch key if there is one and otherwise moves the timed reward on. The card is spent
// here, before the celebration starts.
void PopupScratchCard::revealCard() {
    if (MiniGameHelper::scratchKeys() <= 0) {
        (void)TimedRewardHelper::countToNextReward(TimedRewardId::MegaScratch);
    } else {
        MiniGameHelper::updateScratchKeys(-1);
    }
    ++revealedCards_;
    // Both halves still have their full points, so this refreshes the number while both masks stay
    // shut until the next card.
    updateCardLeft();
    EventManager::triggerEvent(NotificationCountChangedEvent{});
    MissionHelper::increaseTaskProgress(MissionType::ScratchCard, 1);
    AnalyticHelper::logEventScratchedCard();

    scheduler().after(cardOwner_, 0.1, [this] {
        tweens()
            .to(cardOwner_, 1.0f, 1.1f, 0.25, Ease::OutQuart, [this](float s) { card_->setScale(s); })
            .loops(2, LoopType::Yoyo);
        if (SoundManager* sound = SoundManager::instance()) sound->playCheer1();
    });
    // The pulse starts at 0.1 s and has two legs of 0.25 s, so the shake begins just as it ends.
    scheduler().after(cardOwner_, 0.6, [this] {
        Vibration::continuous(0.9f, 0.9f, 3.0f);
        shake();
        fxCongrats_->setVisible(true);
        if (currentCurrency_ == Currency::Coin) {
            // With 500 won so far and a card worth 300, the label counts from 500 to 800 in one
            // second. The next card comes at 1.5 s, after the number has settled.
            const int from = totalWonCoins_;
            totalWonCoins_ += currentCoins_;
            tweens().to(
                cardOwner_, static_cast<float>(from), static_cast<float>(totalWonCoins_), 1.0, Ease::Linear,
                [this](float v) { textTotal_->setText(text::format("{0:#,##0}", static_cast<int>(v))); });
            scheduler().after(cardOwner_, 1.5, [this] { animateToNewCardStatus(); });
            return;
        }
        scheduler().after(cardOwner_, 0.5, [this] {
            const bool amazon = currentCurrency_ == Currency::Amazon;
            // The next card is dealt only from this callback, so revealing_ stays set while the
            // prize is being collected. The handle covers the case that the popup is gone by then.
            RedeemCurrencyHelper::showCollectWithEvent(
                currentCurrency_, amazon ? "ScratchAM" : "ScratchPP", [popup = handle()] {
                    if (auto* self = dynamic_cast<PopupScratchCard*>(popup.get()))
                        self->animateToNewCardStatus();
                });
        });
    });
}

// Each offset is measured from the position read at the start, so the swings do not add up to a
// drift, and the last step puts the card back exactly.
void PopupScratchCard::shake() {
    // Twenty swings in a second, each up to 5 units on both axes, dying out towards the end.
    const Vec2 home = card_->position();
    tweens()
        .progress(cardOwner_, 1.0, Ease::Linear,
                  [this, home](float t) {
                      const float fade = 1.0f - t;
                      const float swing = std::sin(t * 20.0f * 2.0f * 3.14159265f) * 5.0f * fade;
                      // The shift of 1.3 keeps the two axes out of step, so the card does not just
                      // slide along one diagonal.
                      const float across = std::cos(t * 20.0f * 2.0f * 3.14159265f + 1.3f) * 5.0f * fade;
                      card_->setPosition(home + Vec2{swing, across});
                  })
        .onComplete([this, home] { card_->setPosition(home); });
}

void PopupScratchCard::animateToNewCardStatus() {
    // The used card turns away and the new one turns in, covered, with its own prize.
    tweens().play(cardOwner_, cardTurn(*card_, [this] {
        highMask_->reset();
        lowMask_->reset();
        // The points must be 0 before updateCardLeft runs, as it reads them to open the high mask;
        // otherwise the new card would take no strokes.
        highPoint_ = 0;
        lowPoint_ = 0;
        setupReward();
        updateCardLeft();
        fxCongrats_->setVisible(false);
        revealing_ = false;
    }));
}

void PopupScratchCard::onClickButtonMoreCard() {
    // The popup may be gone when the ad ends. The key is added regardless, and only the refresh of
    // the display needs the popup.
    requestRewardedAd(ad_placement::kMoreScratchCard, [popup = handle()] {
        RedeemApi::incShowAdNumber();
        MiniGameHelper::updateScratchKeys(1);
        EventManager::triggerEvent(NotificationCountChangedEvent{});
        if (auto* self = dynamic_cast<PopupScratchCard*>(popup.get())) self->updateCardLeft();
    });
}

bool PopupScratchCard::onBackPress() {
    // From the last stroke until the next card is dealt the card is used and its prize on its way.
    if (revealing_) return true;
    return Popup::onBackPress();
}

void PopupScratchCard::onPopupAction(PopupAction action) {
    if (action != PopupAction::Closed || totalWonCoins_ <= 0) return;
    const int won = totalWonCoins_;
    // Cleared before the reward opens, so a further Closed action cannot pay again. Cash does not
    // pass through here, having been collected card by card.
    totalWonCoins_ = 0;
    (void)showPopupCoinReward(won);
}

void PopupScratchCard::disablePopup() {
    Popup::disablePopup();
    // Comes after the base class has done its part. The popup is not kept for another showing, so
    // the next one starts with new masks and points.
    destroy();
}

PopupScratchCard* showPopupScratchCard() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) return nullptr;
    // A card closing at this moment is finished; the new opening gets a card of its own.
    if (auto* closing = dynamic_cast<PopupScratchCard*>(canvas->cached(PopupScratchCard::kTypeName));
        closing != nullptr && closing->state() != Popup::State::Open) {
        // Keeps the call below from handing back the popup that is on its way out.
        canvas->clearPopupCache(PopupScratchCard::kTypeName);
    }
    // Has to be asked before opening. Running onShown on a popup already up would change the prize
    // under a half scratched card and set the shown total to 0.
    const bool fresh = !canvas->isAlreadyShown<PopupScratchCard>();
    auto* popup = canvas->openPopupInternal<PopupScratchCard>();
    if (popup != nullptr && fresh) popup->onShown();
    return popup;
}

}  // namespace slots
