#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/popup.hpp"

namespace slots {

class Text;

// What the buttons of a dialog do. The caller sets the actions on the listener a show operation
// hands back; an action not set just closes the dialog.
class DialogListener {
  public:
    DialogListener& setActionOnButtonClick(std::function<void()> action);
    DialogListener& setActionOnLeftButtonClick(std::function<void()> action);
    DialogListener& setActionOnRightButtonClick(std::function<void()> action);

    std::function<void()> button1Action;
    std::function<void()> button2Action;
};

// The one- and two-button message boxes ("DialogOneButton", "DialogTwoButton"). Their templates
// hold the texts "title", "content", "button_left/label" and, for two buttons, "button_right/label".
class Dialog : public Popup {
  public:
    static constexpr const char* kTypeName = "Dialog";
    static constexpr const char* kOneButton = "DialogOneButton";
    static constexpr const char* kTwoButton = "DialogTwoButton";

    explicit Dialog(std::string name = {});

    void setText(const std::string& title, const std::string& content, const std::string& button,
                 std::shared_ptr<DialogListener> listener);
    void setText(const std::string& title, const std::string& content, const std::string& buttonLeft,
                 const std::string& buttonRight, std::shared_ptr<DialogListener> listener);

    void onLeftButton();
    void onRightButton();

    [[nodiscard]] Text* textTitle() const { return textTitle_; }
    [[nodiscard]] Text* textContent() const { return textContent_; }
    [[nodiscard]] Text* textButtonLeft() const { return textButtonLeft_; }
    [[nodiscard]] Text* textButtonRight() const { return textButtonRight_; }

  protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

  private:
    Text* textTitle_ = nullptr;
    Text* textContent_ = nullptr;
    Text* textButtonLeft_ = nullptr;
    Text* textButtonRight_ = nullptr;
    std::shared_ptr<DialogListener> listener_;
};

// Dialogs the game shows from several places.
class DialogHelper {
  public:
    static void showDialogNewChapterComingSoon();
};

}  // namespace slots
