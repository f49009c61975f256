/*
 * Runs the stamp album, the dealing and turning of new stamp cards, and the redeeming of finished
 * collections. StampHelper and MiniGameHelper hold the stamp and key counts; the popups read them
 * again through refreshCounts() rather than keeping their own. A key becomes a stamp in flip(),
 * which reports back to the album through onNewStamp. A collection row opens the redeem popup,
 * which redeems on the press, closes itself and the album, and presents the prize once its own
 * Closed action arrives. In both popups, bind() has to succeed before the other methods touch the
 * widgets.
 */
#include "minigames/popup_stamp.hpp"

#include <algorithm>

#include "ads/analytic_helper.hpp"
#include "minigames/card_turn.hpp"
#include "minigames/mini_game_helper.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/text.hpp"
#include "platform/store/preferences.hpp"
#include "progress/popup_coin_reward.hpp"
#include "progress/sound_manager.hpp"
#include "progress/vibration.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "shell/bus_events.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"
#include "shell/event_manager.hpp"
#include "shell/text_conversions.hpp"
#include "shell/tutorial_director.hpp"

namespace slots {

namespace {

// The album now alive, not owned here. The constructor sets it and the destructor clears it, which
// lets the redeem popup reach the album without holding a pointer that could outlast it.
PopupStamp* liveStamp = nullptr;

// A stamp's picture is 200 by 240; the views show it at their own height.
constexpr float kStampAspect = 200.0f / 240.0f;

// An id without stamp info gives an empty texture name instead of dereferencing null.
std::string stampTexture(StampId id) {
    const StampInfo* info = StampHelper::getStampInfoById(id);
    return info != nullptr ? info->sprite : std::string();
}

// Only the height is chosen by the caller; the width follows from the aspect. A height of 240
// gives a width of 200, and the album's 170 gives about 142.
Image& stampPicture(Node& parent, StampId id, float height) {
    auto& picture = parent.emplaceChild<Image>(std::string(StampHelper::stampName(id)), stampTexture(id));
    picture.setSize({height * kStampAspect, height});
    return picture;
}

Button& smallButton(Node& parent, const std::string& name, const std::string& label, Color color) {
    auto& button = parent.emplaceChild<Button>(name);
    button.setBackground(Fill{color, color.scaled(0.7f), 20});
    button.setSize({200, 64});
    auto& text = button.emplaceChild<Text>("label", label, TextStyle{28, Color::rgb(0xFFFFFF), true});
    text.setSize({190, 56});
    return button;
}

}  // namespace

// Half the row's span is subtracted from each slot. With 5 shown, index 0 sits at 220 * (0 - 2) =
// -440 and index 4 at 440; with 2 shown they sit at -110 and 110.
float GroupNewStampDirector::cardX(int index, int shown) {
    return kCardPitch * (static_cast<float>(index) - static_cast<float>(shown - 1) / 2.0f);
}

// Builds the full set of kCards once; prepare() later reuses these nodes and hides those not
// needed. The state, album and owner are kept as references, so they must outlive the director.
GroupNewStampDirector::GroupNewStampDirector(Node& cardsParent, ItemNode& state, Node& albumTarget,
                                             const Owner& owner)
    : state_(state), album_(albumTarget), owner_(owner) {
    for (int i = 0; i < kCards; ++i) {
        Card card;
        auto& root = cardsParent.emplaceChild<Button>("card" + std::to_string(i));
        root.setSize({180, 240});
        root.setPosition({cardX(i, kCards), 0});
        root.setPressedScale(1.0f);
        // The handler captures the index, not the Card, because cards_ is still growing here and
        // its elements may move.
        root.setOnClick([this, i] { flip(i); });
        card.root = &root;
        card.back = &root.emplaceChild<Panel>(
            "back", Fill{Color::rgb(0x5E35B1), Color::rgb(0x311B92), 18, 4, Color::rgb(0xFFD54F)});
        card.back->setSize({180, 240});
        card.face = &root.emplaceChild<Image>("face");
        card.face->setSize({180, 216});
        cards_.push_back(card);
    }
}

// Lays out a batch without spending keys; flip() does that one at a time. It has to undo what
// flyToAlbum() leaves behind: cards moved, shrunk to 0.3, faded out and hidden.
void GroupNewStampDirector::prepare() {
    flipped_ = 0;
    // With 7 keys the first batch offers 5 cards; once those are turned, 2 keys remain and the
    // next batch offers 2.
    available_ = std::clamp(MiniGameHelper::stampKeys(), 0, kCards);
    state_.show(available_ > 0);
    for (int i = 0; i < kCards; ++i) {
        Card& card = cards_[static_cast<std::size_t>(i)];
        card.acceptsTouch = false;
        card.flipped = false;
        card.face->setVisible(false);
        card.root->setVisible(i < available_);
        card.root->setScale(1.0f);
        card.root->setRotation(0);
        card.root->setOpacity(1);
        // However many are offered, the row of cards sits in the middle of the view.
        card.root->setPosition({cardX(i, std::max(available_, 1)), 0});
        // Cards past the offered count are reset above like the others but stay hidden and never
        // accept a touch.
        if (i >= available_) continue;
        card.back->setVisible(true);
        // Each back starts transparent so that a card waiting for its delay can't be seen. Card 4
        // starts at 0.8 s and is fully shown at 1.2 s.
        card.back->setOpacity(0);
        const double delay = static_cast<double>(i) * 0.2;
        Panel* back = card.back;
        tweens()
            .to(owner_, 1.5f, 1.0f, 0.4, Ease::InQuad, [back](float s) { back->setScale(s); })
            .delay(delay);
        tweens()
            .to(owner_, 0.0f, 1.0f, 0.4, Ease::InQuad, [back](float o) { back->setOpacity(o); })
            .delay(delay)
            .onComplete([this, i] {
                // Touches open 0.3 s after the fade ends, so card 0 can be turned from about 0.7 s
                // and card 4 from about 1.5 s.
                scheduler().after(owner_, 0.3, [this, i] {
                    Card& c = cards_[static_cast<std::size_t>(i)];
                    if (!c.flipped) c.acceptsTouch = true;
                });
            });
    }
}

// Settles the result before animating: the stamp is added and the key spent at the touch, so
// neither depends on the turn finishing. Bad indexes, cards still being dealt and cards already
// turned are ignored.
void GroupNewStampDirector::flip(int index) {
    if (index < 0 || index >= kCards) return;
    Card& card = cards_[static_cast<std::size_t>(index)];
    if (!card.acceptsTouch || card.flipped) return;
    // Cleared at once, so a second touch during the turn can't spend another key.
    card.acceptsTouch = false;
    card.flipped = true;
    const StampId stamp = StampHelper::drawStamp();
    StampHelper::addAmount(stamp, 1);
    MiniGameHelper::updateStampKeys(-1);
    // Comes after both count changes because the album's handler rereads the stamp counts and the
    // key badge.
    if (onNewStamp) onNewStamp(stamp);
    EventManager::triggerEvent(NotificationCountChangedEvent{});
    AnalyticHelper::logEvenUnboxNewStamp();
    if (SoundManager* sound = SoundManager::instance()) sound->playItemChosen();

    // The face is still hidden here; it gets its picture before the turn's callback swaps it in
    // for the back.
    card.face->setTexture(stampTexture(stamp));
    Node* root = card.root;
    Panel* back = card.back;
    Image* face = card.face;
    Tween turn = cardTurn(*root, [back, face] {
        back->setVisible(false);
        face->setVisible(true);
        if (SoundManager* sound = SoundManager::instance()) sound->playCheer1();
    });
    tweens()
        .play(owner_, std::move(turn))
        .appendCallback([this] {
            Vibration::impact(ImpactStyle::Heavy);
            // Counts finished turns, not touches, so the batch can't leave while a card is still
            // turning. With 3 cards offered, the third callback reaches 3 and starts the flight
            // one second later.
            if (++flipped_ < available_) return;
            scheduler().after(owner_, 1.0, [this] { flyToAlbum(); });
        });
}

// Sends the whole batch to the album node, then lays out the next one.
void GroupNewStampDirector::flyToAlbum() {
    const Vec2 target = album_.worldCenter();
    for (int i = 0; i < available_; ++i) {
        Node* root = cards_[static_cast<std::size_t>(i)].root;
        const Vec2 from = root->position();
        // The target is in world coordinates while setPosition() works in the parent's space, so
        // it is converted first.
        const Vec2 to = root->parent() != nullptr ? root->parent()->toLocal(target) : target;
        tweens().to(owner_, from, to, 0.5, Ease::InBack, [root](Vec2 p) { root->setPosition(p); });
        // The 0.1 s delay plus 0.4 s makes the fade end together with the 0.5 s move and shrink.
        tweens()
            .to(owner_, 1.0f, 0.0f, 0.4, Ease::InExpo, [root](float o) { root->setOpacity(o); })
            .delay(0.1);
        tweens()
            .to(owner_, 1.0f, 0.3f, 0.5, Ease::Linear, [root](float s) { root->setScale(s); })
            .onComplete([root] { root->setVisible(false); });
    }
    // Waits 0.6 s beyond the flight. Preparing earlier would let the running tweens overwrite the
    // positions, scales and opacities that prepare() resets.
    scheduler().after(owner_, 0.5 + 0.6, [this] { prepare(); });
}

PopupStamp::PopupStamp(std::string name) : Popup(std::move(name)) {
    liveStamp = this;
}

PopupStamp::~PopupStamp() {
    // A newer album may already have registered itself while this one was closing, so only its own
    // entry is cleared.
    if (liveStamp == this) liveStamp = nullptr;
}

PopupStamp* PopupStamp::instance() {
    return liveStamp;
}

// Looks up the widgets first and uses them only once binder.ok() confirms them. The stamp grid,
// the collection rows and the card director are then built in code.
bool PopupStamp::bind(TemplateBinder& binder) {
    textTitle_ = binder.bind<Text>("window/title");
    textBadge_ = binder.bind<Text>("window/button_new/badge/count");
    viewAll_ = binder.bind("window/view_all");
    viewCollection_ = binder.bind("window/view_collection");
    viewNew_ = binder.bind("window/view_new");
    tabs_ = binder.bind("window/view_collection/tabs");
    auto* tabCoin = binder.bind<Button>("window/view_collection/tabs/tab_coin");
    auto* tabRdm = binder.bind<Button>("window/view_collection/tabs/tab_rdm");
    listCoin_ = binder.bind("window/view_collection/list_coin");
    listCash_ = binder.bind("window/view_collection/list_rdm");
    auto* state = binder.bind<ItemNode>("window/view_new/state");
    Node* cards = binder.bind("window/view_new/state/positive");
    auto* all = binder.bind<Button>("window/button_all");
    auto* collection = binder.bind<Button>("window/button_collection");
    auto* fresh = binder.bind<Button>("window/button_new");
    auto* lobby = binder.bind<Button>("window/button_lobby");
    if (!binder.ok()) return false;
    tabCoin->setOnClick([this] { onClickTabCollectionCoin(); });
    tabRdm->setOnClick([this] { onClickTabCollectionRdm(); });
    all->setOnClick([this] { onClickButtonAllStamps(); });
    collection->setOnClick([this] { onClickButtonCollection(); });
    fresh->setOnClick([this] { onClickButtonNewStamp(); });
    lobby->setOnClick([this] { onClickButtonLobby(); });

    const auto& stamps = StampHelper::listStamp();
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        Image& picture = stampPicture(*viewAll_, stamps[i].id, 170);
        // Five stamps to a row: index 7 is column 2, row 1, which gives x = -480 + 480 = 0 and y =
        // -110 + 230 = 120.
        picture.setPosition(
            {-480.0f + 240.0f * static_cast<float>(i % 5), -110.0f + 230.0f * static_cast<float>(i / 5)});
        auto& count = viewAll_->emplaceChild<Text>("count", "0", TextStyle{34, Color::rgb(0xFFFFFF), true});
        count.setPosition(picture.position() + Vec2{0, 110});
        count.setSize({150, 44});
        stampCounts_.emplace_back(stamps[i].id, &count);
    }
    const bool cash = RedeemHelper::isRdmEnabled();
    tabs_->setVisible(cash);
    listCash_->setVisible(false);
    // The two lists count separately so that a collection without a cash prize leaves no gap in
    // the cash list.
    int coinIndex = 0;
    int cashIndex = 0;
    for (const StampCollection& c : StampHelper::listCollection()) {
        coinRows_.push_back(makeRow(*listCoin_, c, coinIndex++, false));
        if (cash && (c.rdmPPValue > 0 || c.rdmAMValue > 0))
            cashRows_.push_back(makeRow(*listCash_, c, cashIndex++, true));
    }
    // The flight target is the button that opens the all-stamps view. The director's tweens and
    // timers are tied to stampOwner_.
    director_ = std::make_unique<GroupNewStampDirector>(*cards, *state, *all, stampOwner_);
    director_->onNewStamp = [this](StampId) { refreshCounts(); };
    refreshCounts();
    showGroup(View::AllStamps);
    return true;
}

// Fills only the buttons that apply: a cash row leaves coin null, a coin row leaves paypal and
// amazon null, and a cash value of zero leaves out its button. The row and its click handlers keep
// a pointer to the collection, which must therefore stay in place while the row exists.
PopupStamp::CollectionRow PopupStamp::makeRow(Node& parent, const StampCollection& collection, int index,
                                              bool cash) {
    CollectionRow row;
    row.collection = &collection;
    auto& root = parent.emplaceChild<Panel>(
        "row" + std::to_string(index), Fill{Color::rgb(0x2A2360), std::nullopt, 18, 3, Color::rgb(0xFFD54F)});
    root.setPosition({0, -150.0f + 150.0f * static_cast<float>(index)});
    root.setSize({1100, 130});
    row.root = &root;
    auto& icon = root.emplaceChild<Image>("icon", collection.icon);
    icon.setPosition({-480, 0});
    icon.setSize({110, 110});
    auto& name = root.emplaceChild<Text>("name", collection.name, TextStyle{34, Color::rgb(0xFFFFFF), true});
    name.setPosition({-230, -20});
    name.setSize({360, 50});
    row.progress = &root.emplaceChild<Text>("progress", "", TextStyle{32, Color::rgb(0xFFE27A), true});
    row.progress->setPosition({-230, 30});
    row.progress->setSize({360, 44});
    const StampCollection* c = &collection;
    if (!cash) {
        row.coin =
            &smallButton(root, "button_coin", TextConversions::formatCurrencyAmount(collection.redeemCoin, "#,##0.##"),
                         Color::rgb(0xFFB300));
        row.coin->setPosition({400, 0});
        row.coin->setOnClick([c] { (void)showPopupStampRedeem(Currency::Coin, *c); });
    } else {
        if (collection.rdmPPValue > 0) {
            row.paypal = &smallButton(root, "button_pp", "PayPal", Color::rgb(0x0288D1));
            row.paypal->setPosition({260, 0});
            row.paypal->setOnClick([c] { (void)showPopupStampRedeem(Currency::PayPal, *c); });
        }
        if (collection.rdmAMValue > 0) {
            row.amazon = &smallButton(root, "button_am", "Amazon", Color::rgb(0xEF6C00));
            row.amazon->setPosition({440, 0});
            row.amazon->setOnClick([c] { (void)showPopupStampRedeem(Currency::Amazon, *c); });
        }
    }
    return row;
}

// Expects an id from StampHelper::listStamp(), the list bind() built the count texts from.
Text& PopupStamp::stampCountText(StampId id) const {
    const auto it =
        std::find_if(stampCounts_.begin(), stampCounts_.end(), [id](const auto& p) { return p.first == id; });
    return *it->second;
}

// Rereads each count from the helpers, so it can be called after any change. A collection with 2
// of its 4 stamps owned reads "2/4".
void PopupStamp::refreshCounts() {
    for (auto& [id, text] : stampCounts_) text->setText(std::to_string(StampHelper::getStampCount(id)));
    for (auto* rows : {&coinRows_, &cashRows_}) {
        for (CollectionRow& row : *rows) {
            row.progress->setText(
                text::format("{0}/{1}", StampHelper::getCollectionProgress(row.collection->collectionId),
                             static_cast<int>(row.collection->listStamp.size())));
        }
    }
    textBadge_->setText(std::to_string(MiniGameHelper::stampKeys()));
    // Hides the text's parent, so the badge goes away together with its number when no keys are
    // left.
    if (Node* badge = textBadge_->parent()) badge->setVisible(MiniGameHelper::stampKeys() > 0);
}

void PopupStamp::showGroup(View view) {
    view_ = view;
    viewAll_->setVisible(view == View::AllStamps);
    viewCollection_->setVisible(view == View::Collection);
    viewNew_->setVisible(view == View::NewStamp);
    const bool cash = RedeemHelper::isRdmEnabled();
    // The cash setting is read again at each switch, so the tabs follow its current value, not the
    // one bind() saw.
    tabs_->setVisible(view == View::Collection && cash);
    switch (view) {
        case View::AllStamps:
            textTitle_->setText("ALL STAMPS");
            break;
        case View::Collection:
            textTitle_->setText("STAMP COLLECTION");
            break;
        case View::NewStamp:
            textTitle_->setText("NEW STAMPS");
            break;
    }
    if (view == View::Collection) {
        refreshCounts();
        if (cash) scheduleFirstTutorial(kTutorialKey, *this, "TutorialStampCollection", 0.5);
    }
    // A batch with a finished turn is left as it is, so switching views doesn't deal it again.
    // Keys gained meanwhile count from the next prepare().
    if (view == View::NewStamp && director_->flippedCount() == 0) director_->prepare();
}

void PopupStamp::showTab(bool cash) {
    listCoin_->setVisible(!cash);
    listCash_->setVisible(cash);
    refreshCounts();
}

void PopupStamp::disablePopup() {
    Popup::disablePopup();
    // The album is rebuilt for each opening, so the node goes away once the base class has done
    // its part. Nothing may use the popup after this.
    destroy();
}

PopupStampRedeem::PopupStampRedeem(std::string name) : Popup(std::move(name)) {}

bool PopupStampRedeem::bind(TemplateBinder& binder) {
    rows_ = binder.bind("window/stamps");
    buttonRedeem_ = binder.bind<Button>("window/button_redeem");
    cashBlock_ = binder.bind("window/cash");
    iconPP_ = binder.bind("window/cash/icon_pp");
    iconAM_ = binder.bind("window/cash/icon_am");
    textCash_ = binder.bind<Text>("window/cash/value");
    coinBlock_ = binder.bind("window/coin");
    textValue_ = binder.bind<Text>("window/coin/value");
    auto* buttonClose = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    buttonRedeem_->setOnClick([this] { onClickButtonRedeem(); });
    buttonClose->setOnClick([this] { close(); });
    return true;
}

// Writes to widgets found by bind(), so the popup must be bound first. The collection is copied
// because the prize is presented after the album, whose row supplied it, has been told to close.
void PopupStampRedeem::setData(Currency currency, const StampCollection& collection) {
    currency_ = currency;
    collection_ = collection;
    redeemed_ = false;
    rows_->destroyChildren();
    // These pointers refer to the children just destroyed, so both are emptied together.
    pictures_.clear();
    complete_ = StampHelper::isComplete(collection);
    // Centres the row at a pitch of 240: three stamps start at -240 and sit at -240, 0 and 240.
    const float start = -120.0f * static_cast<float>(collection.listStamp.size() - 1);
    for (std::size_t i = 0; i < collection.listStamp.size(); ++i) {
        const StampId id = collection.listStamp[i];
        Image& picture = stampPicture(*rows_, id, 220);
        picture.setPosition({start + 240.0f * static_cast<float>(i), 0});
        // A stamp not owned yet shows greyed out.
        if (StampHelper::getStampCount(id) <= 0) picture.setTint(Color::rgb(0x5A5A5A));
        pictures_.push_back(&picture);
    }
    // An incomplete collection's button stays pressable: it tells the player what is missing.
    buttonRedeem_->setOpacity(complete_ ? 1.0f : 0.5f);
    // With cash off, a PayPal or Amazon request shows the coin prize instead. onPopupAction()
    // makes the same choice, and the two must agree or the player gets a different prize from the
    // one shown.
    const bool cash = currency != Currency::Coin && RedeemHelper::isRdmEnabled();
    cashBlock_->setVisible(cash);
    coinBlock_->setVisible(!cash);
    iconPP_->setVisible(currency == Currency::PayPal);
    iconAM_->setVisible(currency == Currency::Amazon);
    textCash_->setText(text::format(
        "+{0} USD", currency == Currency::PayPal ? collection.rdmPPValue : collection.rdmAMValue));
    textValue_->setText(text::format("+{0}", text::format("{0:#,##0}", collection.redeemCoin)));
}

// Redeems but doesn't present the prize; that waits for the Closed action. An incomplete
// collection only brings up a toast and leaves the popup open.
void PopupStampRedeem::onClickButtonRedeem() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (redeemed_) return;
    if (!StampHelper::isComplete(collection_)) {
        if (canvas != nullptr) canvas->showToast("Collect all stamps in this collection to redeem", 1.5);
        return;
    }
    if (canvas != nullptr) canvas->showToast("Congratulation!", 1.5);
    (void)StampHelper::redeem(collection_);
    // Set before close() because onPopupAction() presents a prize only when it finds this flag. It
    // also makes further presses do nothing.
    redeemed_ = true;
    if (PopupStamp* album = PopupStamp::instance()) album->refreshCounts();
    close();
    if (PopupStamp* album = PopupStamp::instance()) album->close();
    AnalyticHelper::logEventRedeemStamp(currency_);
}

void PopupStampRedeem::onPopupAction(PopupAction action) {
    if (action != PopupAction::Closed || !redeemed_) return;
    // Cleared first, so a repeated Closed action can't present the prize twice.
    redeemed_ = false;
    if (currency_ == Currency::Coin || !RedeemHelper::isRdmEnabled()) {
        (void)showPopupCoinReward(collection_.redeemCoin);
    } else {
        RedeemCurrencyHelper::showCollectWithEvent(
            currency_, currency_ == Currency::PayPal ? collection_.rdmPPEvent : collection_.rdmAMEvent, {});
    }
}

void PopupStampRedeem::disablePopup() {
    Popup::disablePopup();
    destroy();
}

namespace {

// Drops a cached popup that isn't in the Open state, so that a new one can be built in its place.
// An open one stays cached. Without a canvas the result is null.
template <class T>
T* openFresh() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) return nullptr;
    // These popups are rebuilt for every opening; one still closing finishes on its own.
    if (auto* old = dynamic_cast<T*>(canvas->cached(T::kTypeName));
        old != nullptr && old->state() != Popup::State::Open) {
        canvas->clearPopupCache(T::kTypeName);
    }
    return canvas->openPopupInternal<T>();
}

}  // namespace

PopupStamp* showPopupStamp() {
    return openFresh<PopupStamp>();
}

PopupStampRedeem* showPopupStampRedeem(Currency currency, const StampCollection& collection) {
    auto* popup = openFresh<PopupStampRedeem>();
    // The data goes in after opening because setData() needs the widgets that bind() finds.
    if (popup != nullptr) popup->setData(currency, collection);
    return popup;
}

}  // namespace slots
