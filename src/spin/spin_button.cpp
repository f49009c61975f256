/*
 * Turns raw pointer input into button events and keeps each button's look in step with the panel's
 * auto mode. For the spin button, a press starts a per-frame watcher, and the release reports a
 * click or a long-press click depending on whether that watcher reached its limit. Both buttons
 * listen to the panel's mode event until destroyed, so the panel must outlive them.
 */
#include "spin/spin_button.hpp"

#include "platform/core/scheduler.hpp"
#include "spin/slot_controls.hpp"

namespace slots {

SpinButtonBehavior::SpinButtonBehavior(SlotControls& controls) : controls_(&controls) {
    modeListener_ =
        controls.changeAutoSpinModeEvent.connect([this](bool) { setSpinModeText(controls_->isAutoMode()); });
    setSpinModeText(controls.isAutoMode());
}

SpinButtonBehavior::~SpinButtonBehavior() {
    controls_->changeAutoSpinModeEvent.disconnect(modeListener_);
}

void SpinButtonBehavior::setSpinModeText(bool autoMode) {
    label_ = autoMode ? kAutoSpinModeText : kSingleSpinModeText;
    showsStopAuto_ = autoMode;
}

void SpinButtonBehavior::pointerDown() {
    longPress_ = false;
    up_ = false;
    if (!interactable_) return;
    pointerDownEvent();
    downTime_ = scheduler().now();
    // Ends the watcher of an earlier press, so that two quick presses cannot both measure time.
    watcher_.endAll();
    scheduler().eachFrame(watcher_, [this](double) {
        if (up_) return false;
        if (scheduler().now() - downTime_ > kLongPressTime) {
            longPress_ = true;
            // Only the label changes here; auto mode itself is left to whoever handles the click
            // on release.
            if (!controls_->isAutoMode() && controls_->holdToAutoSpin()) setSpinModeText(true);
            longPointerDownEvent();
            return false;
        }
        return true;
    });
}

void SpinButtonBehavior::pointerUp() {
    up_ = true;
    if (!interactable_) return;
    if (longPress_) {
        longPress_ = false;
        longPressClickEvent();
    } else {
        clickEvent();
        onClick();
    }
    // Runs after the handlers, so the label shows the mode they left and drops an early "AUTO" if
    // none turned it on.
    setSpinModeText(controls_->isAutoMode());
}

void SpinButtonBehavior::pointerExit() {
    // Stops the watcher on its next frame, so a pointer that left the button can no longer reach a
    // long press.
    up_ = true;
}

AutoSpinButtonBehavior::AutoSpinButtonBehavior(SlotControls& controls) : controls_(&controls) {
    modeListener_ = controls.changeAutoSpinModeEvent.connect([this](bool on) { setPressed(on); });
    setPressed(controls.isAutoMode());
}

AutoSpinButtonBehavior::~AutoSpinButtonBehavior() {
    controls_->changeAutoSpinModeEvent.disconnect(modeListener_);
}

void AutoSpinButtonBehavior::pointerUp() {
    up_ = true;
    if (interactable_) clickEvent();
}

}  // namespace slots
