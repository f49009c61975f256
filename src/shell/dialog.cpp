/*
 * Message boxes whose button actions live in a DialogListener shared with the caller. bind() wires
 * the template's buttons, setText() fills in a message and swaps the listener, and a click runs
 * the matching action, then closes the dialog. Because the action is read at click time, a caller
 * may set it after the dialog is already showing.
 */
#include "shell/dialog.hpp"

#include <utility>

#include "platform/scene/button.hpp"
#include "platform/scene/text.hpp"
#include "shell/canvas_global.hpp"

namespace slots {

DialogListener& DialogListener::setActionOnButtonClick(std::function<void()> action) {
    button1Action = std::move(action);
    return *this;
}

// Shares button1Action with setActionOnButtonClick, so whichever of the two is called last wins.
DialogListener& DialogListener::setActionOnLeftButtonClick(std::function<void()> action) {
    button1Action = std::move(action);
    return *this;
}

DialogListener& DialogListener::setActionOnRightButtonClick(std::function<void()> action) {
    button2Action = std::move(action);
    return *this;
}

Dialog::Dialog(std::string name) : Popup(std::move(name)) {}

bool Dialog::bind(TemplateBinder& binder) {
    textTitle_ = binder.bind<Text>("title");
    textContent_ = binder.bind<Text>("content");
    auto* left = binder.bind<Button>("button_left");
    textButtonLeft_ = binder.bind<Text>("button_left/label");
    if (left != nullptr) left->setOnClick([this] { onLeftButton(); });
    // Only the two-button dialog has a right button.
    if (auto* right = dynamic_cast<Button*>(content()->findPath("button_right"))) {
        // Found through content() and not the binder, so a template without this button doesn't
        // affect binder.ok().
        right->setOnClick([this] { onRightButton(); });
        textButtonRight_ = dynamic_cast<Text*>(content()->findPath("button_right/label"));
    }
    return binder.ok();
}

void Dialog::setText(const std::string& title, const std::string& content, const std::string& button,
                     std::shared_ptr<DialogListener> listener) {
    // The dialog is reused for the next message, which may have a title again: the title field is
    // hidden rather than taken away.
    textTitle_->setVisible(!title.empty());
    textTitle_->setText(title);
    textContent_->setText(content);
    textButtonLeft_->setText(button);
    // Replacing the listener keeps the previous message's actions from answering clicks on this
    // one.
    listener_ = std::move(listener);
}

void Dialog::setText(const std::string& title, const std::string& content, const std::string& buttonLeft,
                     const std::string& buttonRight, std::shared_ptr<DialogListener> listener) {
    setText(title, content, buttonLeft, std::move(listener));
    if (textButtonRight_ != nullptr) textButtonRight_->setText(buttonRight);
}

void Dialog::onLeftButton() {
    if (listener_) {
        // The slot is emptied before the call, so a repeated click, even one raised inside the
        // action, can't run it twice.
        if (auto action = std::exchange(listener_->button1Action, nullptr)) action();
    }
    close();
}

void Dialog::onRightButton() {
    if (listener_) {
        if (auto action = std::exchange(listener_->button2Action, nullptr)) action();
    }
    close();
}

void DialogHelper::showDialogNewChapterComingSoon() {
    if (CanvasGlobal* canvas = CanvasGlobal::instance()) {
        canvas->showDialogOneButton(
            "Coming soon", "New chapters will be coming soon. Please stay tuned for more updates!", "Ok");
    }
}

}  // namespace slots
