/*
 * Turns raw pointer calls into the events the spin flow listens to. pointerDown starts a per-frame
 * watch that marks the press as long; pointerUp reads that mark to choose between the click and
 * the long-press click. Both buttons follow the auto mode through a listener on SlotControls,
 * which has to outlive them because their destructors disconnect from it.
 */
#include "spin/spin_button.hpp"

#include "platform/core/scheduler.hpp"
#include "spin/slot_controls.hpp"

namespace slots {

SpinButtonBehavior::SpinButtonBehavior(SlotControls& controls) : controls_(&controls) {
    modeListener_ =
        controls.ChangeAutoSpinModeEvent.connect([this](bool) { SetSpinModeText(controls_->Auto()); });
    SetSpinModeText(controls.Auto());
}

SpinButtonBehavior::~SpinButtonBehavior() {
    controls_->ChangeAutoSpinModeEvent.disconnect(modeListener_);
}

void SpinButtonBehavior::SetSpinModeText(bool autoMode) {
    label_ = autoMode ? autoSpinModeText : singleSpinModeText;
    showsStopAuto_ = autoMode;
}

void SpinButtonBehavior::pointerDown() {
    longPress_ = false;
    up_ = false;
    if (!interactable_) return;
    PointerDownEvent();
    downTime_ = scheduler().now();
    // Ends the watch of an earlier press, so quick repeated presses leave one running.
    watcher_.endAll();
    scheduler().eachFrame(watcher_, [this](double) {
        if (up_) return false;
        if (scheduler().now() - downTime_ > longPressTime) {
            longPress_ = true;
            // Only the label changes here, not the mode; pointerUp sets the label again from
            // Auto() after its events have run.
            if (!controls_->Auto() && controls_->HoldToAutoSpin()) SetSpinModeText(true);
            LongPointerDownEvent();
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
        LongPressClickEvent();
    } else {
        ClickEvent();
        onClick();
    }
    SetSpinModeText(controls_->Auto());
}

void SpinButtonBehavior::pointerExit() {
    up_ = true;
}

AutoSpinButtonBehavior::AutoSpinButtonBehavior(SlotControls& controls) : controls_(&controls) {
    modeListener_ = controls.ChangeAutoSpinModeEvent.connect([this](bool on) { SetPressed(on); });
    SetPressed(controls.Auto());
}

AutoSpinButtonBehavior::~AutoSpinButtonBehavior() {
    controls_->ChangeAutoSpinModeEvent.disconnect(modeListener_);
}

void AutoSpinButtonBehavior::pointerUp() {
    up_ = true;
    if (interactable_) ClickEvent();
}

}  // namespace slots
