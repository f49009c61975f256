/*
 * Runs the phone-piece program on screen: the main popup, its sign-in, spin and level sections,
 * the shipping form and the page that shows the stored address. Opening goes through
 * showPopupRedeemIphone(), whose init() builds the sections while the status is still Redeem and
 * refreshes them. A section grants its prize through RedeemCurrencyHelper, and the collect
 * callback raises RedeemIphonePieceChangedEvent, which makes the open popup redraw its balance.
 * Redeeming opens the form; when that closes, init() runs again and drops the sections if the
 * status has moved on.
 */
#include "redeem/popup_redeem_iphone.hpp"

#include <algorithm>
#include <cmath>

#include "ads/ad_placements.hpp"
#include "ads/rewarded_ad_request.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/tween.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/input_field.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/text.hpp"
#include "progress/level_helper.hpp"
#include "redeem/currency_ui_director.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "shell/canvas_global.hpp"
#include "shell/composite_format.hpp"

namespace slots {

namespace {

Text& addText(Node& parent, const std::string& name, Vec2 at, Vec2 size, float fontSize) {
    auto& t = parent.emplaceChild<Text>(name, "", TextStyle{fontSize, Color::rgb(0xFFFFFF), true});
    t.setPosition(at);
    t.setSize(size);
    return t;
}

Button& addButton(Node& parent, const std::string& name, const char* label, Vec2 at, Vec2 size,
                  std::function<void()> onClick) {
    auto& b = parent.emplaceChild<Button>(name);
    b.setPosition(at);
    b.setSize(size);
    b.setBackground(Fill{Color::rgb(0xFFC83C), Color::rgb(0xE08A00), 20, 0, Color{}});
    // The label scales with the button, at 40% of its height, so an 80-high button gets 32-point
    // text.
    b.emplaceChild<Text>("label", label, TextStyle{size.y * 0.4f, Color::rgb(0x4A2500), true}).setSize(size);
    b.setOnClick(std::move(onClick));
    return b;
}

// Without a canvas the message is dropped, so callers need no check of their own.
void toast(const std::string& message) {
    if (auto* canvas = CanvasGlobal::instance()) canvas->showToast(message, 1.5);
}

// Calling an empty std::function throws, so an allowance that nobody has filled in counts as zero
// here.
int count(const std::function<int()>& source) {
    return source ? source() : 0;
}

void piecesChanged() {
    EventManager::triggerEvent(RedeemIphonePieceChangedEvent{});
}

}  // namespace

RedeemIphoneSectionSignIn::RedeemIphoneSectionSignIn() : Node("section_sign_in") {
    setSize({520, 700});
    addText(*this, "title", {0, -320}, {500, 50}, 34).setText("Daily sign-in");
    for (int i = 0; i < 7; ++i) {
        auto& row = emplaceChild<Node>("day" + std::to_string(i));
        row.setSize({480, 66});
        row.setPosition({0, -250.0f + 72.0f * static_cast<float>(i)});
        row.emplaceChild<Panel>("back", Fill{Color{255, 255, 255, 40}, std::nullopt, 14, 0, Color{}}).setSize({480, 62});
        days_[i].textDay = &addText(row, "day", {-140, 0}, {200, 50}, 28);
        days_[i].textAmount = &addText(row, "amount", {60, 0}, {160, 50}, 28);
        auto& done = row.emplaceChild<Panel>("done", Fill{Color::rgb(0x7CFC9A), std::nullopt, 14, 0, Color{}});
        done.setSize({40, 40});
        done.setPosition({200, 0});
        days_[i].statusDone = &done;
    }
    // Both buttons sit on the same spot; show(true) puts SIGN forward and show(false) puts SIGNED
    // there, so one click area serves both states.
    auto& sign = emplaceChild<ItemNode>("node_sign");
    sign.setPosition({0, 300});
    addButton(sign, "positive", "SIGN", {0, 0}, {260, 80}, [this] { onClickButtonSign(); });
    addButton(sign, "negative", "SIGNED", {0, 0}, {260, 80}, [this] { onClickButtonSigned(); });
    nodeSign_ = &sign;
}

bool RedeemIphoneSectionSignIn::signOffered() const {
    return nodeSign_->positive() != nullptr && nodeSign_->positive()->visible();
}

void RedeemIphoneSectionSignIn::init() {
    const int rewards = count(IphoneProgramAllowances::signInCount);
    const int days = IphonePieceHelper::getSignedDay();
    const auto& list = IphonePieceHelper::listSignInReward();
    for (int i = 0; i < 7; ++i) {
        // With a sign-in available, "Today" marks the next row to sign; with none, it marks the
        // row signed last. For 3 signed days that is index 3 when rewards is 1 and index 2 when it
        // is 0. With nothing signed and no reward, no row matches.
        const bool today = days == i + (rewards <= 0 ? 1 : 0);
        days_[i].textDay->setText(today ? std::string("Today") : text::format("Day {0}", i + 1));
        days_[i].textAmount->setText(text::format("x{0}", list[i].pieces));
        days_[i].statusDone->setVisible(days >= i + 1);
    }
    // SIGN needs both an allowance and an unsigned day, so after the seventh day the button stays
    // on SIGNED whatever the allowance says.
    nodeSign_->show(rewards > 0 && days < 7);
}

void RedeemIphoneSectionSignIn::onClickButtonSign() {
    // The ad can outlast the popup, so the callback keeps a handle instead of this. The reward is
    // granted either way; only the drawing depends on the section still being there.
    requestRewardedAd(ad_placement::kSignIphone, [section = handle()] {
        RedeemApi::incShowAdNumber();
        if (IphoneProgramAllowances::consumeSignIn) IphoneProgramAllowances::consumeSignIn();
        // The count is read after the ad, not before it, and the check below keeps the index
        // within the seven rows and rewards.
        const int days = IphonePieceHelper::getSignedDay();
        if (days >= 7) return;
        // The day is stored before the prize is shown. The local keeps the old count, which is
        // also the zero-based index of the day just signed: 2 becomes 3 in storage, while row 2
        // and reward 2 are used.
        IphonePieceHelper::setSignedDay(days + 1);
        if (auto* self = dynamic_cast<RedeemIphoneSectionSignIn*>(section.get())) {
            self->nodeSign_->show(false);
            self->days_[days].statusDone->setVisible(true);
        }
        RedeemCurrencyHelper::showCollectWithEvent(Currency::IPhone13, IphonePieceHelper::listSignInReward()[days].rdmEvent,
                                                   piecesChanged);
    });
}

// SIGNED stands for two situations, so the stored day count decides whether to ask the player back
// tomorrow or say that the week is complete.
void RedeemIphoneSectionSignIn::onClickButtonSigned() {
    toast(IphonePieceHelper::getSignedDay() < 7 ? "You've signed today, comeback tomorrow" : "You've claimed all rewards");
}

RedeemIphoneSectionLuckySpin::RedeemIphoneSectionLuckySpin() : Node("section_lucky_spin") {
    setSize({520, 700});
    addText(*this, "title", {0, -320}, {500, 50}, 34).setText("Lucky spin");
    for (int i = 0; i < 8; ++i) {
        auto& cell = emplaceChild<Node>("cell" + std::to_string(i));
        cell.setSize({220, 110});
        // Indexes 0 to 3 fill the left column and 4 to 7 the right one. Cell 5, for example, has i
        // % 4 = 1 and lands at x 120, y -75.
        cell.setPosition({i < 4 ? -120.0f : 120.0f, -200.0f + 125.0f * static_cast<float>(i % 4)});
        cell.emplaceChild<Panel>("back", Fill{Color{255, 255, 255, 40}, std::nullopt, 14, 0, Color{}}).setSize({216, 106});
        auto& light = cell.emplaceChild<Panel>("selected", Fill{Color{255, 213, 79, 120}, std::nullopt, 14, 3,
                                                                 Color::rgb(0xFFD54F)});
        light.setSize({216, 106});
        highlights_[i] = &light;
        ranges_[i] = &addText(cell, "range", {0, 0}, {210, 50}, 26);
    }
    // The roles are the reverse of what one might expect: positive is the ad spin and negative the
    // free one, so show(true) means that no free spin is left.
    auto& spinButtons = emplaceChild<ItemNode>("node_spin_ad");
    spinButtons.setPosition({0, 300});
    addButton(spinButtons, "positive", "SPIN (AD)", {0, 0}, {260, 80}, [this] { onClickButtonSpinAd(); });
    addButton(spinButtons, "negative", "FREE SPIN", {0, 0}, {260, 80}, [this] { onClickButtonSpin(); });
    nodeSpinAd_ = &spinButtons;
}

bool RedeemIphoneSectionLuckySpin::adSpinOffered() const {
    return nodeSpinAd_->positive() != nullptr && nodeSpinAd_->positive()->visible();
}

std::string RedeemIphoneSectionLuckySpin::cellText(const IphoneSpinRewardInfo& info) {
    // What the reward configuration would credit for the cell's event now; the printed range only
    // while the service has no answer.
    if (!RedeemHelper::isRdmEnabled()) {
        return RedeemCurrencyHelper::prizeText(info.currency, info.amountRange.min, info.amountRange.max);
    }
    // With the service enabled, an empty result means that the event has no prize to print, and
    // the cell says so instead of falling back to the configured range.
    return RedeemCurrencyHelper::prizeText(info.currency, info.rdmEvent).value_or("No prize");
}

// Cells and configured rewards are paired by index, so the reward list must hold at least eight
// entries.
void RedeemIphoneSectionLuckySpin::refreshCells() {
    const auto& cells = IphonePieceHelper::listSpinRewardInfo();
    for (std::size_t i = 0; i < ranges_.size(); ++i) ranges_[i]->setText(cellText(cells[i]));
}

void RedeemIphoneSectionLuckySpin::init() {
    refreshCells();
    for (Node* light : highlights_) light->setVisible(false);
    nodeSpinAd_->show(count(IphoneProgramAllowances::spinCount) <= 0);
    phase_ = 0;
}

// The old highlight is hidden before the index changes, which also makes selecting the current
// cell again harmless. Opacity goes back to 1 because the blink at the end of a spin fades these
// same nodes.
void RedeemIphoneSectionLuckySpin::select(int index) {
    highlights_[static_cast<std::size_t>(currentIndex_)]->setVisible(false);
    currentIndex_ = index;
    Node* light = highlights_[static_cast<std::size_t>(index)];
    light->setVisible(true);
    light->setOpacity(1);
}

void RedeemIphoneSectionLuckySpin::onClickButtonSpin() {
    // phase_ is 1 from the start of a spin until its prize has been collected, and presses in that
    // time do nothing.
    if (phase_ > 0) return;
    if (IphoneProgramAllowances::consumeSpin) IphoneProgramAllowances::consumeSpin();
    // The allowance was used just above, so the buttons are chosen again now and the ad spin
    // appears as soon as the last free one is gone.
    nodeSpinAd_->show(count(IphoneProgramAllowances::spinCount) <= 0);
    spin(gameRandom().rangeFloat(4.0f, 8.0f));
}

void RedeemIphoneSectionLuckySpin::onClickButtonSpinAd() {
    if (phase_ > 0) return;
    requestRewardedAd(ad_placement::kSpinIphone, [section = handle()] {
        RedeemApi::incShowAdNumber();
        auto* self = dynamic_cast<RedeemIphoneSectionLuckySpin*>(section.get());
        // The phase is tested a second time because a spin may have started between the request
        // and the end of the ad. Two runs at once would fight over currentIndex_ and the
        // highlight.
        if (self != nullptr && self->phase_ <= 0) self->spin(gameRandom().rangeFloat(4.0f, 8.0f));
    });
}

void RedeemIphoneSectionLuckySpin::spin(float r) {
    phase_ = 1;
    const int from = currentIndex_;
    // The target is an unwrapped position, so the highlight makes full rounds before it stops.
    // From cell 3 with r = 5.3, 42 steps lead to 45, which is cell 5 after % 8, and the run takes
    // 42 / 12 = 3.5 seconds.
    const int to = from + static_cast<int>(r * 8.0f);
    select(from);
    tweens()
        .to(spin_, static_cast<float>(from), static_cast<float>(to), (to - from) / kCellsPerSecond, Ease::InOutSine,
            [this](float position) {
                const int cell = static_cast<int>(position) % 8;
                // Successive updates often fall within the same cell, above all at the slow ends
                // of the easing, so the highlight is touched only when the cell changes.
                if (cell != currentIndex_) select(cell);
            })
        .onComplete([this, to] {
            // The landing cell is set from the target itself, so the result does not depend on
            // where the last update of the tween fell.
            select(to % 8);
            Node* light = highlights_[static_cast<std::size_t>(currentIndex_)];
            // Ten passes of 0.1 seconds fill the one-second wait below, so the prize comes up when
            // the blinking is over. An even number of yoyo passes ends at opacity 1 and leaves the
            // cell lit.
            tweens().to(spin_, 1.0f, 0.0f, 0.1, Ease::Linear, [light](float o) { light->setOpacity(o); })
                .loops(10, LoopType::Yoyo);
            scheduler().after(spin_, 1.0, [this] {
                // The entry is copied because the collect callback needs its currency later,
                // possibly after this section has gone.
                const IphoneSpinRewardInfo info = IphonePieceHelper::listSpinRewardInfo()[static_cast<std::size_t>(currentIndex_)];
                // Pieces are announced even if the section no longer exists, and only for the
                // phone currency, since the popup's bar shows nothing else. If the section is
                // there, phase_ returns to 0 and spinning is possible again.
                RedeemCurrencyHelper::showCollectWithEvent(info.currency, info.rdmEvent, [section = handle(), info] {
                    if (info.currency == Currency::IPhone13) piecesChanged();
                    if (auto* self = dynamic_cast<RedeemIphoneSectionLuckySpin*>(section.get())) {
                        self->phase_ = 0;
                        self->refreshCells();
                    }
                });
            });
        });
}

RedeemIphoneSectionAchievement::RedeemIphoneSectionAchievement() : Node("section_achievement") {
    setSize({520, 700});
    addText(*this, "title", {0, -320}, {500, 50}, 34).setText("Level rewards");
    for (int i = 0; i < 5; ++i) {
        auto& row = emplaceChild<Node>("row" + std::to_string(i));
        row.setSize({500, 110});
        row.setPosition({0, -220.0f + 120.0f * static_cast<float>(i)});
        row.emplaceChild<Panel>("back", Fill{Color{255, 255, 255, 40}, std::nullopt, 14, 0, Color{}}).setSize({496, 106});
        rows_[i].textAmount = &addText(row, "amount", {-190, 0}, {100, 50}, 30);
        rows_[i].textLevel = &addText(row, "level", {-20, -25}, {240, 40}, 26);
        auto& slider = row.emplaceChild<ProgressBar>("slider_level");
        slider.setPosition({-20, 25});
        slider.setSize({220, 24});
        rows_[i].sliderLevel = &slider;
        rows_[i].textProgress = &addText(row, "progress", {-20, 25}, {240, 30}, 20);
        rows_[i].nodeGetting = &addButton(row, "get", "GET", {180, 0}, {120, 70}, [this, i] { onClickButtonGet(i); });
        // The mark shares its place with the GET button. setRow() never shows both, because GET
        // requires that the row is not collected.
        auto& done = row.emplaceChild<Panel>("done", Fill{Color::rgb(0x7CFC9A), std::nullopt, 14, 0, Color{}});
        done.setSize({60, 60});
        done.setPosition({180, 0});
        rows_[i].nodeDone = &done;
    }
}

void RedeemIphoneSectionAchievement::init() {
    for (int i = 0; i < 5; ++i) setRow(i);
}

// Redraws one row from the stored state, so it can be called again after a collect without the
// rest of the section. The configured list must have an entry for each of the five rows.
void RedeemIphoneSectionAchievement::setRow(int i) {
    const auto& info = IphonePieceHelper::listAchievementInfo()[static_cast<std::size_t>(i)];
    Row& row = rows_[static_cast<std::size_t>(i)];
    const int level = LevelHelper::levelInt();
    row.textAmount->setText(text::format("x{0}", info.amount));
    row.textLevel->setText(text::format("Reach Level {0}", info.level));
    row.textProgress->setText(text::format("{0}/{1}", level, info.level));
    // The bar stops at full while the text keeps the real numbers: level 60 of 50 gives a value of
    // 1 and reads "60/50".
    row.sliderLevel->setValue(std::clamp(static_cast<float>(level) / static_cast<float>(info.level), 0.0f, 1.0f));
    const bool done = IphonePieceHelper::isAchievementCollected(info.level);
    row.nodeDone->setVisible(done);
    row.nodeGetting->setVisible(!done && level >= info.level);
}

void RedeemIphoneSectionAchievement::onClickButtonGet(int i) {
    const auto info = IphonePieceHelper::listAchievementInfo()[static_cast<std::size_t>(i)];
    // The conditions are checked here too, not left to the button's visibility, so an early or
    // repeated call does not start an ad.
    if (IphonePieceHelper::isAchievementCollected(info.level) || LevelHelper::levelInt() < info.level) return;
    requestRewardedAd(ad_placement::kIphoneAchievement, [section = handle(), info, i] {
        // Several requests for the same row may be pending, and the first to finish sets the flag.
        // Later ones stop here, before they count an ad or grant pieces.
        if (IphonePieceHelper::isAchievementCollected(info.level)) return;
        RedeemApi::incShowAdNumber();
        // The row is marked before the prize is shown, so closing the popup during the collect
        // cannot make it claimable again.
        IphonePieceHelper::setAchievementCollected(info.level);
        RedeemCurrencyHelper::showCollectWithEvent(Currency::IPhone13, info.rdmEvent, [section, i] {
            piecesChanged();
            if (auto* self = dynamic_cast<RedeemIphoneSectionAchievement*>(section.get())) self->setRow(i);
        });
    });
}

PopupRedeemIphone::PopupRedeemIphone(std::string name) : Popup(std::move(name)) {
    instance_ = this;
}

PopupRedeemIphone::~PopupRedeemIphone() {
    // A newer popup may have taken over instance_ already; destroying an older one must not clear
    // that pointer.
    if (instance_ == this) instance_ = nullptr;
}

bool PopupRedeemIphone::bind(TemplateBinder& binder) {
    sliderPiece_ = binder.bind<ProgressBar>("window/slider_piece");
    textProgress_ = binder.bind<Text>("window/progress");
    nodeRedeemed_ = binder.bind<ItemNode>("window/redeemed");
    nodeButtonRedeem_ = binder.bind<ItemNode>("window/redeem");
    auto* redeem = binder.bind<Button>("window/redeem/positive");
    auto* viewInfo = binder.bind<Button>("window/redeemed/positive");
    auto* closeButton = binder.bind<Button>("window/button_close");
    sections_ = binder.bind("window/sections");
    // Handlers are attached only after the lookups have succeeded, since a failed one may have
    // left its pointer unusable.
    if (!binder.ok()) return false;
    redeem->setOnClick([this] { onClickButtonRedeem(); });
    viewInfo->setOnClick([this] { onClickButtonViewInfo(); });
    closeButton->setOnClick([this] { close(); });
    return true;
}

// Can be called repeatedly: sections are created once, refreshed on later calls and removed when
// the program has left the Redeem status. The three pointers are set and cleared together, so
// sectionSignIn_ answers for the others.
void PopupRedeemIphone::init() {
    if (IphonePieceHelper::getStatus() != RedeemIphoneStatus::Redeem) {
        sections_->destroyChildren();
        // The sections are owned by sections_ and have just been destroyed. Leaving the pointers
        // set would send the refresh below into freed nodes.
        sectionSignIn_ = nullptr;
        sectionLuckySpin_ = nullptr;
        sectionAchievement_ = nullptr;
    } else if (sectionSignIn_ == nullptr) {
        sectionSignIn_ = &sections_->emplaceChild<RedeemIphoneSectionSignIn>();
        sectionSignIn_->setPosition({-560, 0});
        sectionLuckySpin_ = &sections_->emplaceChild<RedeemIphoneSectionLuckySpin>();
        sectionAchievement_ = &sections_->emplaceChild<RedeemIphoneSectionAchievement>();
        sectionAchievement_->setPosition({560, 0});
    }
    // Allowances, level and signed days may have changed since the last call, so existing sections
    // are read again as well.
    if (sectionSignIn_ != nullptr) {
        sectionSignIn_->init();
        sectionLuckySpin_->init();
        sectionAchievement_->init();
    }
    updateUI();
}

void PopupRedeemIphone::updateUI() {
    const bool redeemed = IphonePieceHelper::getStatus() != RedeemIphoneStatus::Redeem;
    nodeRedeemed_->show(redeemed);
    if (redeemed) {
        nodeButtonRedeem_->show(false);
        // After redemption the piece bar and its text are no longer updated and keep their last
        // values.
        return;
    }
    const float pieces = RedeemCurrencyHelper::ipp();
    const float needed = IphonePieceHelper::maxValue();
    // A need of zero counts as a full bar and avoids the division; otherwise 45 pieces of 60 give
    // 0.75.
    sliderPiece_->setValue(needed > 0 ? std::clamp(pieces / needed, 0.0f, 1.0f) : 1.0f);
    nodeButtonRedeem_->show(pieces >= needed);
    textProgress_->setText(text::format("{0}/{1}", pieces, needed));
}

void PopupRedeemIphone::onClickButtonRedeem() {
    if (IphonePieceHelper::getStatus() != RedeemIphoneStatus::Redeem || RedeemCurrencyHelper::ipp() < IphonePieceHelper::maxValue()) {
        return;
    }
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupInputAddressIphone>();
    if (popup == nullptr) return;
    // Clears the earlier entry and the saving flag, which would otherwise make the form ignore
    // Save.
    popup->reset();
    // This runs after a save and after a plain close alike. init() reads the status again, so a
    // cancelled form leaves the sections in place.
    popup->setOnClosedListener([self = handle()] {
        if (auto* program = dynamic_cast<PopupRedeemIphone*>(self.get())) program->init();
    });
}

void PopupRedeemIphone::onClickButtonViewInfo() {
    CanvasGlobal* canvas = CanvasGlobal::instance();
    if (canvas == nullptr) return;
    if (auto* popup = canvas->openPopupInternal<PopupCongratIphone>()) popup->showAddress();
}

// Only the balance part is redrawn; the sections update their own rows and cells in their collect
// callbacks.
void PopupRedeemIphone::onEvent(const RedeemIphonePieceChangedEvent&) {
    updateUI();
}

void PopupRedeemIphone::onPopupAction(PopupAction action) {
    // Listening is tied to the time on screen: added before opening and removed once closed, so a
    // closed popup does not react to piece events.
    if (action == PopupAction::PreOpen) EventManager::addListener<RedeemIphonePieceChangedEvent>(*this);
    if (action == PopupAction::Closed) EventManager::removeListener<RedeemIphonePieceChangedEvent>(*this);
}

PopupInputAddressIphone::PopupInputAddressIphone(std::string name) : Popup(std::move(name)) {}

bool PopupInputAddressIphone::bind(TemplateBinder& binder) {
    // The key order decides which input has which index. entered() and enter() work by index, so
    // the keys must run from name, phone and email through the address lines, city, state and
    // country to the postal code.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = binder.bind<InputField>("window/" + std::string(IphonePieceHelper::kAddressKeys[i]));
    }
    auto* save = binder.bind<Button>("window/button_save");
    auto* closeButton = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    for (InputField* field : fields_) field->setMaxLength(IphonePieceHelper::kMaxFieldLength);
    save->setOnClick([this] { onClickButtonSave(); });
    closeButton->setOnClick([this] { close(); });
    return true;
}

void PopupInputAddressIphone::reset() {
    isAnimating_ = false;
    for (InputField* field : fields_) field->setText("");
}

IphoneAddressInfo PopupInputAddressIphone::entered() const {
    return {fields_[0]->text(), fields_[1]->text(), fields_[2]->text(), fields_[3]->text(), fields_[4]->text(),
            fields_[5]->text(), fields_[6]->text(), fields_[7]->text(), fields_[8]->text()};
}

void PopupInputAddressIphone::enter(const IphoneAddressInfo& a) {
    // These point into the argument and are used only within this call. The order mirrors
    // entered(), so an address put in here reads back into the same members.
    const std::array<const std::string*, 9> values = {&a.name, &a.phone, &a.email, &a.address1, &a.address2,
                                                      &a.city, &a.state, &a.country, &a.postalCode};
    for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->setText(*values[i]);
}

void PopupInputAddressIphone::onClickButtonSave() {
    if (isAnimating_) return;
    // validateAddress() returns the message to show, or nothing when the entry is accepted. A
    // refusal leaves the form open with its text intact.
    if (const auto refusal = IphonePieceHelper::validateAddress(entered())) {
        toast(*refusal);
        return;
    }
    // Blocks further presses during the half-second delay, so one save is scheduled. The flag
    // stays set until reset() prepares the form for its next use.
    isAnimating_ = true;
    scheduler().after(owner(), 0.5, [this] {
        (void)IphonePieceHelper::redeem(entered());
        close();
    });
}

PopupCongratIphone::PopupCongratIphone(std::string name) : Popup(std::move(name)) {}

bool PopupCongratIphone::bind(TemplateBinder& binder) {
    // Uses the same keys as the form, so each text shows the value typed into the input of that
    // name, provided the order below matches.
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        texts_[i] = binder.bind<Text>("window/" + std::string(IphonePieceHelper::kAddressKeys[i]));
    }
    auto* closeButton = binder.bind<Button>("window/button_close");
    if (!binder.ok()) return false;
    closeButton->setOnClick([this] { close(); });
    return true;
}

void PopupCongratIphone::showAddress() {
    // A named local is needed because the array below holds pointers to its members.
    const IphoneAddressInfo a = IphonePieceHelper::getAddress();
    const std::array<const std::string*, 9> values = {&a.name, &a.phone, &a.email, &a.address1, &a.address2,
                                                      &a.city, &a.state, &a.country, &a.postalCode};
    for (std::size_t i = 0; i < texts_.size(); ++i) texts_[i]->setText(*values[i]);
}

PopupRedeemIphone* showPopupRedeemIphone() {
    // The popup shows the piece balance that the granted pieces fly into.
    CurrencyUIDirector::registerWidgets();
    CanvasGlobal* canvas = CanvasGlobal::instance();
    auto* popup = canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupRedeemIphone>();
    // init() works on nodes that bind() has looked up, so it runs only on a popup that really
    // opened. The caller gets null if there is no canvas or opening failed.
    if (popup != nullptr) popup->init();
    return popup;
}

}  // namespace slots
