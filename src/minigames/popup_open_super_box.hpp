#pragma once

#include <functional>

#include "platform/core/owner.hpp"
#include "shell/popup.hpp"

namespace slots {

// The super box: it grows, shakes and bursts into one box reward drawn at random, which takes over
// the super box's closed-callback.
class PopupOpenSuperBox : public Popup {
public:
    static constexpr const char* kTypeName = "PopupOpenSuperBox";

    explicit PopupOpenSuperBox(std::string name = {});

    // Each time it is shown.
    void play();
    void setOnClosedCallback(std::function<void()> callback) { onClosedCallback_ = std::move(callback); }
    bool onBackPress() override { return false; }

    [[nodiscard]] Node& boxIcon() const { return *boxIcon_; }

protected:
    [[nodiscard]] bool bind(TemplateBinder& binder) override;
    void onPopupAction(PopupAction action) override;

private:
    void burst();

    Node* boxIcon_ = nullptr;
    Node* focusFx_ = nullptr;
    Node* explosionFx_ = nullptr;
    std::function<void()> onClosedCallback_;
    Owner sequence_;
};

// Opens the super box with the callback that runs once its reward (and whatever that opened) has
// closed; the callback runs at once when the box cannot be shown.
void showPopupOpenSuperBox(std::function<void()> onClosed);

}  // namespace slots
