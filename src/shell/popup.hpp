#pragma once

#include <functional>
#include <string>

#include "platform/core/owner.hpp"
#include "platform/scene/geometry.hpp"
#include "platform/scene/node.hpp"
#include "platform/scene/ui_template.hpp"
#include "shell/back_press_handler.hpp"

namespace slots {

class ClipPlayer;

enum class PopupAction { None = 0, PreOpen = 1, PreClose = 2, Closed = 3 };

// The base of every modal window. A popup is a full-screen node holding its template's content;
// opening dims what lies under it, closing lets an animation play out for half a second before the
// popup hides (or, for popups that say so, destroys itself).
class Popup : public Node, public BackPressListener {
  public:
    enum class State { Hidden, Open, Closing };

    explicit Popup(std::string name = {});
    ~Popup() override;

    // Puts the template's content into the popup and lets the subclass bind its nodes. False when
    // something the popup needs is missing from the template (already logged).
    [[nodiscard]] bool attachContent(std::unique_ptr<Node> content, const std::string& templateId);

    void open();
    void close();
    // For button bindings that hand over an argument nobody needs.
    template <class Ignored>
    void close(const Ignored&) {
        close();
    }

    void setPopupListener(std::function<void(PopupAction)> listener) { popupListener_ = std::move(listener); }
    void setOnClosedListener(std::function<void()> callback) { onClosedCallback_ = std::move(callback); }
    // Runs `callback` at the popup's next close only: a popup that is reused keeps no listener of
    // this caller's after it.
    void setOnNextClosedListener(std::function<void()> callback);

    // Shows or hides the popup; a visible popup listens to the back key.
    void setActive(bool active);
    [[nodiscard]] State state() const { return state_; }

    bool onBackPress() override;

    [[nodiscard]] Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color color) { backgroundColor_ = color; }
    [[nodiscard]] bool hasPrivateBackground() const { return hasPrivateBackground_; }
    void setHasPrivateBackground(bool on) { hasPrivateBackground_ = on; }
    [[nodiscard]] bool hideOnTouchOut() const { return hideOnTouchOut_; }
    void setHideOnTouchOut(bool on) { hideOnTouchOut_ = on; }
    [[nodiscard]] Node* dimBackground() const { return dimBackground_.get(); }
    [[nodiscard]] Node* content() const { return content_.get(); }

    static constexpr const char* kDimBackgroundName = "PopupBackground";
    static constexpr double kDimFadeIn = 0.4;
    static constexpr double kDimFadeOut = 0.2;
    static constexpr double kCloseStep = 0.5;

  protected:
    // Binds what the popup needs from its template; the default needs nothing.
    [[nodiscard]] virtual bool bind(TemplateBinder& binder);
    // The last step of closing: hides the popup. A popup that should not be reused destroys itself.
    virtual void disablePopup();
    virtual void onPopupAction(PopupAction action);
    virtual void animateOpenScripting();

    [[nodiscard]] ClipPlayer* animator() const;
    [[nodiscard]] const Owner& owner() const { return owner_; }

  private:
    void createDimBackground();
    void notify(PopupAction action);

    Color backgroundColor_{12, 7, 7, 200};
    bool hasPrivateBackground_ = false;
    bool hideOnTouchOut_ = false;
    NodeHandle dimBackground_;
    NodeHandle content_;
    std::function<void(PopupAction)> popupListener_;
    std::function<void()> onClosedCallback_;
    State state_ = State::Hidden;
    Owner owner_;
};

}  // namespace slots
