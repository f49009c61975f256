#pragma once

#include <string>

#include "platform/core/owner.hpp"
#include "slot/signal.hpp"

namespace slots {

class SlotControls;

// The spin button: turns pointer input into a press, a long press reached while still held, a click,
// and the click that ends a long press. Its label tells whether auto mode is on.
class SpinButtonBehavior {
  public:
    static constexpr double kLongPressTime = 2.0;
    inline static const std::string kAutoSpinModeText = "AUTO";
    inline static const std::string kSingleSpinModeText = "Hold for AutoSpin";
    inline static const std::string kManualStopModeText = "STOP";

    explicit SpinButtonBehavior(SlotControls& controls);
    ~SpinButtonBehavior();
    SpinButtonBehavior(const SpinButtonBehavior&) = delete;
    SpinButtonBehavior& operator=(const SpinButtonBehavior&) = delete;

    void pointerDown();
    void pointerUp();
    void pointerExit();

    void setInteractable(bool interactable) { interactable_ = interactable; }
    [[nodiscard]] bool interactable() const { return interactable_; }
    void setSpinModeText(bool autoMode);
    [[nodiscard]] const std::string& label() const { return label_; }
    // The picture shows the stop-auto sprite.
    [[nodiscard]] bool showsStopAuto() const { return showsStopAuto_; }

    Signal<> pointerDownEvent;
    Signal<> longPointerDownEvent;
    Signal<> clickEvent;
    Signal<> longPressClickEvent;
    Signal<> onClick;

  private:
    SlotControls* controls_;
    Signal<bool>::Id modeListener_ = 0;
    bool interactable_ = true;
    bool up_ = true;
    bool longPress_ = false;
    double downTime_ = 0.0;
    std::string label_;
    bool showsStopAuto_ = false;
    Owner watcher_;
};

// The auto-spin button: every press and release on it is a click; it looks pressed while auto mode
// is on.
class AutoSpinButtonBehavior {
  public:
    explicit AutoSpinButtonBehavior(SlotControls& controls);
    ~AutoSpinButtonBehavior();
    AutoSpinButtonBehavior(const AutoSpinButtonBehavior&) = delete;
    AutoSpinButtonBehavior& operator=(const AutoSpinButtonBehavior&) = delete;

    void pointerDown() { up_ = false; }
    void pointerExit() { up_ = true; }
    void pointerUp();

    void setInteractable(bool interactable) { interactable_ = interactable; }
    [[nodiscard]] bool interactable() const { return interactable_; }
    void setPressed(bool pressed) { pressed_ = pressed; }
    [[nodiscard]] bool pressed() const { return pressed_; }

    Signal<> clickEvent;

  private:
    SlotControls* controls_;
    Signal<bool>::Id modeListener_ = 0;
    bool interactable_ = true;
    bool up_ = true;
    bool pressed_ = false;
};

}  // namespace slots
