#pragma once

#include <functional>

#include "shell/popup.hpp"

namespace slots {

class InputField;

// The PayPal account for the whole-balance cash-out.
class PopupInputEmail24h : public Popup {
public:
    static constexpr const char* kTypeName = "PopupInputEmail24h";

    explicit PopupInputEmail24h(std::string name = {});

    void reset();
    void onClickButtonConfirm();

    [[nodiscard]] InputField& inputEmail() const { return *inputEmail_; }
    [[nodiscard]] InputField& inputConfirmEmail() const { return *inputConfirmEmail_; }

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;

private:
    InputField* inputEmail_ = nullptr;
    InputField* inputConfirmEmail_ = nullptr;
    bool isRedeemed_ = false;
};

// Opens the account entry; `closed` runs once it has closed.
void showPopupInputEmail24h(std::function<void()> closed);

}  // namespace slots
