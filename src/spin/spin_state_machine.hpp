#pragma once

#include <memory>
#include <string>
#include <vector>

#include "slot/signal.hpp"
#include "spin/state_machine.hpp"

namespace slots {

class AutoSpinButtonBehavior;
class MachineView;
class SlotController;
class SlotControls;
class SpinButtonBehavior;
class SpinStateMachine;

// A state of the spin flow: it listens to the two spin buttons only while it is current.
class SpinFlowState : public State<SlotController> {
  public:
    SpinFlowState(SpinStateMachine& states, SlotController& controller);

    void enterFrom(State* previousState) override;
    void exitTo(State* nextState) override;

    virtual void spinPointerDown() {}
    virtual void spinLongPointerDown() {}
    virtual void longPressSpinClick() {}
    virtual void spinClick() {}
    virtual void autoSpinClick() {}

  protected:
    virtual void entered() {}
    void attach();
    void detach();
    [[nodiscard]] bool current() const;
    // The spin button text of the win, free-input-win and loose states: the free spins left, if any.
    void freeSpinsOrSpinText();

    SpinStateMachine* states_;
    SlotControls* controls_;

  private:
    std::vector<std::pair<Signal<>*, Signal<>::Id>> links_;
};

// The spin flow of one machine screen: its states, created in the order the flow needs them, and the
// one handler that ends every kind of spin.
class SpinStateMachine {
  public:
    SpinStateMachine(SlotController& controller, SlotControls& controls, SpinButtonBehavior& spinButton,
                     AutoSpinButtonBehavior& autoSpinButton, MachineView& view);
    ~SpinStateMachine();
    SpinStateMachine(const SpinStateMachine&) = delete;
    SpinStateMachine& operator=(const SpinStateMachine&) = delete;

    // Enters the idle state.
    void start();
    [[nodiscard]] std::string currentName() const;

    StateMachine<SlotController> machine;
    SlotController& controller;
    SlotControls& controls;
    SpinButtonBehavior& spinButton;
    AutoSpinButtonBehavior& autoSpinButton;
    MachineView& view;

    std::unique_ptr<SpinFlowState> idle;
    std::unique_ptr<SpinFlowState> win;
    std::unique_ptr<SpinFlowState> freeInputWin;
    std::unique_ptr<SpinFlowState> loose;
    std::unique_ptr<SpinFlowState> spin;
    std::unique_ptr<SpinFlowState> preSpin;

  private:
    std::size_t endWinCalc_ = 0;
};

}  // namespace slots
