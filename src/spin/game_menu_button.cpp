/*
 * Slides a menu panel between two positions, both read once when the object is built. A click
 * starts the slide, disables the button and flips start_; the end of the slide enables the button
 * again.
 */
#include "spin/game_menu_button.hpp"

#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"

namespace slots {

GameMenuButtonBeh::GameMenuButtonBeh(Button& b, Node* menuPanel, Node* endT)
    : b_(b), menuPanel_(menuPanel), endT_(endT) {
    if (menuPanel_ != nullptr) startPos_ = menuPanel_->position();
    if (endT_ != nullptr) endPos_ = endT_->position();
    b_.setOnClick([this] { onClick(); });
}

void GameMenuButtonBeh::onClick() {
    if (menuPanel_ == nullptr || endT_ == nullptr) return;
    // start_ is true while the panel is shut, so it tells which way this click goes.
    const bool opening = start_;
    // The button keeps its pressed look while the menu is open.
    b_.setPressedScale(1.0f);
    b_.setScale(opening ? 0.94f : 1.0f);
    b_.setEnabled(false);
    Node* panel = menuPanel_;
    Button* button = &b_;
    tweens()
        .to(owner_, opening ? startPos_ : endPos_, opening ? endPos_ : startPos_, kSlide, Ease::Linear,
            [panel](Vec2 p) { panel->setPosition(p); })
        .onComplete([button] { button->setEnabled(true); });
    // Flipped as the slide begins: start() tells where the panel is heading, not where it is.
    start_ = !start_;
}

}  // namespace slots
