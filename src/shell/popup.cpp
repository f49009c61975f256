#include "shell/popup.hpp"

#include <utility>

#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/clip_player.hpp"
#include "platform/scene/panel.hpp"
#include "shell/node_order.hpp"

namespace slots {

namespace {
// Drawn under the popup's content whatever z orders the template uses.
constexpr int kDimBackgroundZ = -1000000;
}  // namespace

Popup::Popup(std::string name) : Node(std::move(name)) {
    fillScreen(*this);
    setVisible(false);
}

Popup::~Popup() {
    BackPressHandler::removeListener(this);
}

bool Popup::attachContent(std::unique_ptr<Node> content, const std::string& templateId) {
    if (content) content_ = addChild(std::move(content)).handle();
    if (content_.get() == nullptr) return false;
    TemplateBinder binder(*content_.get(), templateId);
    return bind(binder) && binder.ok();
}

bool Popup::bind(TemplateBinder&) {
    return true;
}

ClipPlayer* Popup::animator() const {
    Node* root = content_.get();
    return root == nullptr ? nullptr : dynamic_cast<ClipPlayer*>(root->find("animator"));
}

void Popup::setActive(bool active) {
    setVisible(active);
    if (active) {
        BackPressHandler::addListener(this);
    } else {
        BackPressHandler::removeListener(this);
    }
}

void Popup::createDimBackground() {
    // The dim layer is the popup's bottom child rather than its sibling: it covers the same screen,
    // and it goes away with the popup when a popup destroys itself.
    std::unique_ptr<Node> dim;
    const Color solid{backgroundColor_.r, backgroundColor_.g, backgroundColor_.b, 255};
    if (hideOnTouchOut_) {
        auto button = std::make_unique<Button>(kDimBackgroundName);
        button->setBackground(Fill{solid});
        button->setPressedScale(1.0f);
        button->setOnClick([this] { close(); });
        dim = std::move(button);
    } else {
        dim = std::make_unique<Panel>(kDimBackgroundName, Fill{solid});
    }
    dim->setModal(true);
    fillScreen(*dim);
    dim->setZOrder(kDimBackgroundZ);
    dim->setOpacity(0);
    Node& added = addChild(std::move(dim));
    dimBackground_ = added.handle();
    const float target = static_cast<float>(backgroundColor_.a) / 255.0f;
    tweens().to(owner_, 0.0f, target, kDimFadeIn, Ease::Linear, [handle = added.handle()](float value) {
        if (Node* node = handle.get()) node->setOpacity(value);
    });
}

void Popup::open() {
    if (state_ == State::Closing) {
        // Opened again while the last close plays out: that dim layer is on its way out.
        if (Node* dim = dimBackground_.get()) dim->destroy();
        dimBackground_ = {};
    }
    state_ = State::Open;
    if (dimBackground_.get() == nullptr) createDimBackground();
    orderLast(*this);
    scheduler().after(owner_, 0.0, [this] { notify(PopupAction::PreOpen); });
    if (ClipPlayer* player = animator()) {
        // The window grows in as one picture rather than each of its parts stretched on its own.
        player->setPlaysAsGroup(true);
        player->play("Open");
    }
    animateOpenScripting();
}

void Popup::close() {
    // A second tap on a close button while the popup closes must not report the close twice: the
    // flows that chain popups would run their next step twice.
    if (state_ != State::Open) return;
    state_ = State::Closing;
    if (ClipPlayer* player = animator()) {
        player->setPlaysAsGroup(true);
        player->play("Close");
    }
    if (Node* dim = dimBackground_.get()) {
        tweens()
            .to(owner_, dim->opacity(), 0.0f, kDimFadeOut, Ease::Linear,
                [handle = dim->handle()](float value) {
                    if (Node* node = handle.get()) node->setOpacity(value);
                })
            .onComplete([handle = dim->handle()] {
                if (Node* node = handle.get()) node->destroy();
            });
    }
    notify(PopupAction::PreClose);
    scheduler().after(owner_, kCloseStep, [this] {
        if (state_ == State::Closing) {
            if (Node* dim = dimBackground_.get()) dim->destroy();
            dimBackground_ = {};
        }
        notify(PopupAction::Closed);
        if (auto callback = onClosedCallback_) callback();
        // A popup opened again meanwhile (a chain that shows the same popup once more from its
        // closed callback) stays on screen.
        if (state_ == State::Closing) {
            state_ = State::Hidden;
            disablePopup();
        }
    });
}

bool Popup::onBackPress() {
    close();
    return true;
}

void Popup::disablePopup() {
    setActive(false);
}

void Popup::onPopupAction(PopupAction) {}

void Popup::animateOpenScripting() {}

void Popup::notify(PopupAction action) {
    if (auto listener = popupListener_) listener(action);
    onPopupAction(action);
}

void Popup::setOnNextClosedListener(std::function<void()> callback) {
    setOnClosedListener([this, once = std::move(callback)]() mutable {
        auto run = std::move(once);
        onClosedCallback_ = nullptr;  // may end this very lambda: nothing of it is used below
        if (run) run();
    });
}

}  // namespace slots
