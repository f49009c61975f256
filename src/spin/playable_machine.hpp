#pragma once

#include <memory>
#include <vector>

#include "slot/machine.hpp"
#include "slot/slot_controller.hpp"
#include "spin/slot_controls.hpp"
#include "spin/spin_button.hpp"
#include "spin/spin_state_machine.hpp"

namespace slots {

class JackPot;
class HoldFeature;
class MachineView;

// One machine screen's logic, whole: its jackpots and hold feature, the control panel, the
// conductor, the two spin buttons and the spin flow, wired together. The screen creates one when it
// opens, feeds it the pointer input and draws what it reads from it.
class PlayableMachine {
  public:
    PlayableMachine(Machine machine, MachineView& view, SlotControlsSettings settings = {},
                    SpinServices services = {}, MachineFeatures features = {}, Random* random = nullptr);
    ~PlayableMachine();
    PlayableMachine(const PlayableMachine&) = delete;
    PlayableMachine& operator=(const PlayableMachine&) = delete;

    // The screen opened: the conductor sets the machine up, the panel opens, the flow waits in idle.
    void open();
    // The player leaves: nothing of this machine runs any more, and an unpaid win is paid.
    void leave();

    [[nodiscard]] SlotController& controller() { return controller_; }
    [[nodiscard]] SlotControls& controls() { return controls_; }
    [[nodiscard]] SpinButtonBehavior& spinButton() { return spinButton_; }
    [[nodiscard]] AutoSpinButtonBehavior& autoSpinButton() { return autoSpinButton_; }
    [[nodiscard]] SpinStateMachine& states() { return states_; }
    [[nodiscard]] const std::vector<std::unique_ptr<JackPot>>& jackpots() const { return jackpots_; }
    [[nodiscard]] HoldFeature* hold() { return hold_.get(); }

  private:
    std::vector<std::unique_ptr<JackPot>> jackpots_;
    std::unique_ptr<HoldFeature> hold_;
    SlotController controller_;
    SlotControls controls_;
    SpinButtonBehavior spinButton_;
    AutoSpinButtonBehavior autoSpinButton_;
    SpinStateMachine states_;
    Signal<const ControlActivity&>::Id activityLink_ = 0;
};

}  // namespace slots
