/*
 * Takes the rating popup from its template to the player's answer. Binding wires the stars and
 * buttons, opening resets the look and uses up the day's request, and a star tap records the
 * rating and swaps the hints. Confirming then picks the review request or the feedback mail by
 * that rating; both mark the player as having rated and close the popup, which destroys itself.
 */
#include "shell/popup_rating.hpp"

#include <algorithm>

#include "platform/audio/audio.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/item_node.hpp"
#include "shell/canvas_global.hpp"
#include "shell/text_conversions.hpp"
#include "shell/rating_helper.hpp"

namespace slots {

namespace {
constexpr int kStarCount = 5;
}  // namespace

void RatingStar::setActive(bool on) {
    active_ = on;
    if (filled_ != nullptr) filled_->setVisible(on);
    // With keepNegativeOnActive_ set, as bind does for its stars, the empty look stays visible
    // under the filled one.
    if (empty_ != nullptr) empty_->setVisible(!on || keepNegativeOnActive_);
}

PopupRating::PopupRating(std::string name) : Popup(std::move(name)) {}

bool PopupRating::bind(TemplateBinder& binder) {
    for (int i = 0; i < kStarCount; ++i) {
        auto* star = binder.bind<Button>("stars/star_" + std::to_string(i));
        if (star == nullptr) continue;
        star->setOnClick([this, i] { onTapStar(i); });
        stars_.emplace_back(star->child("filled"), star->child("empty"), true);
    }
    ratingSounds_ = {"item_chosen", "item_chosen", "item_chosen", "cheer1", "cheer2"};
    hintTap_ = binder.bind<Node>("hint_tap");
    hintRate_ = binder.bind<Node>("hint_rate");
    hintFeedback_ = binder.bind<Node>("hint_feedback");
    confirmLook_ = binder.bind<ItemNode>("confirm/look");
    if (auto* confirm = binder.bind<Button>("confirm")) confirm->setOnClick([this] { onConfirm(); });
    if (auto* close = binder.bind<Button>("close")) close->setOnClick([this] { this->close(); });
    // Looked up outside the binder, so a template without it still binds; npc_ is then null, and
    // its uses check for that.
    npc_ = content() != nullptr ? content()->find("npc") : nullptr;
    return binder.ok();
}

void PopupRating::animateOpenScripting() {
    Popup::animateOpenScripting();
    for (auto& star : stars_) star.setActive(false);
    ratedStars_ = 0;
    // These nodes are used unchecked, so the popup may be opened only after bind has succeeded.
    confirmLook_->show(true);
    hintTap_->setVisible(true);
    hintRate_->setVisible(false);
    hintFeedback_->setVisible(false);
    if (npc_ != nullptr) npc_->setVisible(true);
    // Counted as soon as the popup opens, so closing it unanswered still uses up the day's
    // request.
    RatingHelper::setDayRequestRating();
}

void PopupRating::onPopupAction(PopupAction action) {
    Popup::onPopupAction(action);
    if (action == PopupAction::PreClose && npc_ != nullptr) npc_->setVisible(false);
}

void PopupRating::disablePopup() {
    Popup::disablePopup();
    // Popup::close comes here as its very last step, after the closed callback has run.
    destroy();
}

void PopupRating::onTapStar(int index) {
    if (stars_.empty()) return;
    // An index past either end counts as the nearest star: with five stars, 7 becomes 4, so all of
    // them light up and ratedStars_ becomes 5.
    const int i = std::clamp(index, 0, static_cast<int>(stars_.size()) - 1);
    for (int k = 0; k < static_cast<int>(stars_.size()); ++k) stars_[static_cast<std::size_t>(k)].setActive(k <= i);
    const std::string& sound = ratingSounds_[static_cast<std::size_t>(std::min<int>(i, kStarCount - 1))];
    if (audio().hasSound(sound)) audio().effectChannel(0).play(sound);
    ratedStars_ = i + 1;
    hintTap_->setVisible(false);
    hintRate_->setVisible(ratedStars_ > 3);
    hintFeedback_->setVisible(ratedStars_ <= 3);
    confirmLook_->show(ratedStars_ > 3);
}

void PopupRating::onConfirm() {
    // Closing takes half a second; a tap in that time would otherwise ask for the review or open
    // the mail a second time.
    if (state() != State::Open) return;
    if (ratedStars_ == 0) {
        if (auto* canvas = CanvasGlobal::instance()) canvas->showToast(kTapFirst, 1.5);
        return;
    }
    if (ratedStars_ > 3) {
        rate();
    } else {
        sendFeedback();
    }
}

void PopupRating::rate() {
    device().requestReview();
    RatingHelper::setRated();
    close();
}

void PopupRating::sendFeedback() {
    const std::string address = settings().supportAddress;
    const std::string subject = TextConversions::escapeForUrl(kFeedbackSubject + device().identity().productName);
    if (address.empty() || !device().openUrl("mailto:" + address + "?subject=" + subject)) {
        log::warn("rating: the feedback mail could not be opened");
    }
    // Set even when the mail could not be opened, so the player is not asked again.
    RatingHelper::setRated();
    close();
}

PopupRating* showPopupRatingIfAllowed() {
    if (!RatingHelper::canRequestRating()) return nullptr;
    CanvasGlobal* canvas = CanvasGlobal::instance();
    return canvas == nullptr ? nullptr : canvas->openPopupInternal<PopupRating>();
}

}  // namespace slots
