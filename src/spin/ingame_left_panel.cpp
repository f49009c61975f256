/*
 * Slides a side panel between x 0 and its hidden position and turns its arrow to match. The
 * constructor picks the starting side from the screen's shape. After that toggle() goes by
 * isShowing_, which changes when a slide starts, so a press midway turns the panel back.
 */
#include "spin/ingame_left_panel.hpp"

#include "platform/scene/node.hpp"

namespace slots {

IngameLeftPanel::IngameLeftPanel(Node& panel, float hiddenPosX, Node* arrowIndicator, Node& container, Vec2 screenSize)
    : panel_(panel), hiddenPosX_(hiddenPosX), arrowIndicator_(arrowIndicator), container_(container) {
    // 1920 by 1080 just reaches the limit and starts shown; 1024 by 768, about 1.33, or a height
    // of zero starts hidden.
    const bool wide = screenSize.y > 0 && screenSize.x / screenSize.y >= kWideAspect;
    isShowing_ = wide;
    panel_.setPosition({wide ? 0.0f : hiddenPosX_, panel_.position().y});
    container_.setVisible(wide);
    placeArrow(wide ? -1.0f : 1.0f);
}

void IngameLeftPanel::placeArrow(float scaleX) {
    if (arrowIndicator_ == nullptr) return;
    const Vec2 s = arrowIndicator_->scale();
    arrowIndicator_->setScale(Vec2{scaleX, s.y});
}

void IngameLeftPanel::show() {
    move_.kill();
    container_.setVisible(true);
    Node* panel = &panel_;
    move_ = tweens().to(owner_, panel_.position().x, 0.0f, kSlide, Ease::OutBack,
                        [panel](float x) { panel->setPosition({x, panel->position().y}); });
    placeArrow(-1.0f);
    isShowing_ = true;
}

void IngameLeftPanel::hide() {
    move_.kill();
    Node* panel = &panel_;
    Node* container = &container_;
    // The slide starts from the current x, so reversing midway does not jump. The container stays
    // visible until the panel is out.
    move_ = tweens()
                .to(owner_, panel_.position().x, hiddenPosX_, kSlide, Ease::InBack,
                    [panel](float x) { panel->setPosition({x, panel->position().y}); })
                .onComplete([container] { container->setVisible(false); });
    placeArrow(1.0f);
    isShowing_ = false;
}

void IngameLeftPanel::toggle() {
    if (isShowing_) {
        hide();
    } else {
        show();
    }
}

}  // namespace slots
