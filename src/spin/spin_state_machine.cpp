/*
 * Runs the spin cycle as a state machine driven by button events and by callbacks from the slot
 * controller. A click in the idle state leads to the pre-spin checks, then to a spin state that
 * picks one of four sub-states. When the controller reports the result, the machine moves to the
 * win state and on to the free-input state, or straight to the losing one; both resting states can
 * start the next round. Each state connects to the buttons on entry and disconnects on exit, so
 * only the active one reacts. States reach each other through the shared SpinStateMachine, which
 * owns them.
 */
#include "spin/spin_state_machine.hpp"

#include "progress/coin_helper.hpp"
#include "shell/save_guard.hpp"
#include "shell/number_format.hpp"
#include "slot/machine_view.hpp"
#include "slot/slot_controller.hpp"
#include "spin/slot_controls.hpp"
#include "spin/spin_button.hpp"

namespace slots {

SpinFlowState::SpinFlowState(SpinStateMachine& states, SlotController& controller)
    : State(controller, states.machine), states_(&states), controls_(&states.controls) {}

// Connects before calling entered(), because entered() may change state at once, as PreSpinState
// does. Links made afterwards would belong to a state already left.
void SpinFlowState::enterFrom(State* previousState) {
    static_cast<void>(previousState);
    attach();
    entered();
}

void SpinFlowState::exitTo(State* nextState) {
    static_cast<void>(nextState);
    detach();
}

void SpinFlowState::attach() {
    // Drops old links first, so entering twice without an exit cannot make one click act twice.
    detach();
    SpinButtonBehavior& spin = states_->spinButton;
    links_.emplace_back(&spin.pointerDownEvent,
                        spin.pointerDownEvent.connect([this] { spinPointerDown(); }));
    links_.emplace_back(&spin.longPointerDownEvent,
                        spin.longPointerDownEvent.connect([this] { spinLongPointerDown(); }));
    links_.emplace_back(&spin.longPressClickEvent,
                        spin.longPressClickEvent.connect([this] { longPressSpinClick(); }));
    links_.emplace_back(&spin.clickEvent, spin.clickEvent.connect([this] { spinClick(); }));
    AutoSpinButtonBehavior& autoSpin = states_->autoSpinButton;
    links_.emplace_back(&autoSpin.clickEvent, autoSpin.clickEvent.connect([this] { autoSpinClick(); }));
}

void SpinFlowState::detach() {
    for (auto& [signal, id] : links_) signal->disconnect(id);
    links_.clear();
}

// Lets a late presentation callback check that its state is still active. The sub-state test is
// needed because a running spin state is not itself the machine's current state.
bool SpinFlowState::current() const {
    const State* now = stateMachine->currentState;
    return now == this || (now != nullptr && now->subState == this);
}

void SpinFlowState::freeSpinsOrSpinText() {
    controls_->setSpinButtonText(controls_->freeSpins() > 0 ? text::toText(controls_->freeSpins()) : "SPIN");
}

namespace {

class IddleState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "IddleState"; }
    void entered() override {
        controls_->setControlActivity(true, true, true);
        controls_->setSpinButtonText("SPIN");
    }
    void spinClick() override { stateMachine->changeState(states_->preSpin.get()); }
    // Starts a spin in either case; the setting only decides whether it is the first of an auto
    // run or a single one.
    void longPressSpinClick() override {
        if (controls_->holdToAutoSpin()) controls_->setAutoSpinsMode();
        stateMachine->changeState(states_->preSpin.get());
    }
    void autoSpinClick() override {
        controls_->setAutoSpinsMode();
        stateMachine->changeState(states_->preSpin.get());
    }
};

// Clears what the last round left on screen, then checks whether a spin may start. It never rests
// here: each path ends in the idle state or the spin state.
class PreSpinState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "PreSpinState"; }
    void entered() override {
        controls_->setControlActivity(false, false, false);
        stateObject->winEffectsShow(false, false);
        stateObject->winShowCancel();
        stateObject->resetWin();
        // Reset for every round; FreeSpinState sets it again if a free spin is chosen.
        stateObject->isFreeSpin = false;
        controls_->cancelJackpotWin();
        if (!controls_->anyLineSelected()) {
            states_->view.showMessage("Please select a any line.", 1.5);
            stateMachine->changeState(states_->idle.get());
            // Without this return the later checks would run on and change state a second time.
            return;
        }
        // A spin whose bet and result cannot be saved is not played, and an auto run stops here.
        if (!SaveGuard::canSave()) {
            controls_->resetAutoSpinsMode();
            states_->view.showMessage(SaveGuard::refusal(), 1.5);
            stateMachine->changeState(states_->idle.get());
            return;
        }
        // Pending free spins cost nothing, but the balance must still cover the bet they are
        // played at.
        if (CoinHelper::coins() < controls_->totalBet()) {
            states_->view.showMessage("You have no money.", 1.5);
            stateMachine->changeState(states_->idle.get());
            return;
        }
        stateMachine->changeState(states_->spin.get());
    }
};

class NormalSpinState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "NormalSpinState"; }
    void entered() override {
        controls_->setSpinButtonText("SPIN");
        controls_->setControlActivity(false, false, false);
        // The result is ignored because PreSpinState has just compared the balance with the bet,
        // and a mini game spins without an accepted bet. The call comes before runSlot() so the
        // amount is already recorded when the spin starts.
        static_cast<void>(controls_->applyBet());
        stateObject->runSlot();
    }
};

// Keeps the spin button pressable so the player can end the run. A click only turns auto mode off;
// the spin under way goes on to its result.
class AutoSpinState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "AutoSpinState"; }
    void entered() override {
        controls_->setSpinButtonText("SPIN");
        controls_->setControlActivity(false, true, false);
        static_cast<void>(controls_->applyBet());
        stateObject->runSlot();
    }
    void spinClick() override { controls_->resetAutoSpinsMode(); }
    void longPressSpinClick() override { controls_->resetAutoSpinsMode(); }
    void autoSpinClick() override { controls_->resetAutoSpinsMode(); }
};

class EndlessSpinState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "EndlessSpinState"; }
    void entered() override {
        controls_->setSpinButtonText("STOP");
        controls_->setControlActivity(false, true, false);
        static_cast<void>(controls_->applyBet());
        stateObject->runEndless();
    }
    void spinClick() override { stop(); }
    void longPressSpinClick() override { stop(); }

  private:
    // Asks the reels to stop and then locks the buttons, so the player cannot ask again. The state
    // stays active until the result arrives through the common handler.
    void stop() {
        stateObject->stopSlot();
        controls_->setControlActivity(false, false, false);
        controls_->setSpinButtonText("SPIN");
    }
};

// Uses up a free spin instead of calling applyBet(), so it records no bet. The spin button is
// active only in auto mode, where a click ends the run.
class FreeSpinState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "FreeSpinState"; }
    void entered() override {
        controls_->setControlActivity(false, controls_->isAutoMode(), false);
        stateObject->isFreeSpin = true;
        static_cast<void>(controls_->applyFreeSpin());
        stateObject->runSlot();
        // Read after one spin was used: with 5 pending, the button shows 4 during the first.
        controls_->setSpinButtonText(text::toText(controls_->freeSpins()));
    }
    void spinClick() override { autoOff(); }
    void longPressSpinClick() override { autoOff(); }
    void autoSpinClick() override { autoOff(); }

  private:
    void autoOff() {
        controls_->resetAutoSpinsMode();
        controls_->setControlActivity(false, false, false);
    }
};

// Chooses how the spin is played and passes entry and exit on to that sub-state. It does not call
// the base versions, so it makes no button links of its own and only the sub-state reacts to
// clicks.
class SpinState final : public SpinFlowState {
  public:
    SpinState(SpinStateMachine& states, SlotController& controller)
        : SpinFlowState(states, controller),
          normal_(states, controller),
          free_(states, controller),
          auto_(states, controller),
          endless_(states, controller) {}
    [[nodiscard]] std::string name() const override {
        return subState != nullptr ? subState->name() : "SpinState";
    }
    void enterFrom(State* previousState) override {
        State* chosen = nullptr;
        // Free spins come first, even in an auto run: with 3 pending and auto mode on, the free
        // state is chosen. Manual stop is considered only outside auto mode.
        if (controls_->freeSpins() > 0) {
            chosen = &free_;
        } else if (controls_->isAutoMode()) {
            chosen = &auto_;
        } else if (controls_->useManualStop()) {
            chosen = &endless_;
        } else {
            chosen = &normal_;
        }
        // Set before entering, so that current() and name() already answer for the sub-state while
        // it starts.
        subState = chosen;
        chosen->enterFrom(previousState);
    }
    void exitTo(State* nextState) override {
        if (subState != nullptr) subState->exitTo(nextState);
        // Cleared after the sub-state has disconnected, so the next entry chooses afresh from the
        // counts and mode of that moment.
        subState = nullptr;
    }

  private:
    NormalSpinState normal_;
    FreeSpinState free_;
    AutoSpinState auto_;
    EndlessSpinState endless_;
};

class WinState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "WinState"; }
    void entered() override {
        freeSpinsOrSpinText();
        controls_->setControlActivity(false, controls_->isAutoMode(), false);
        stateObject->winShow([this] {
            // The show may finish after the machine has moved on; without the check it would pull
            // a later state into the free-input state.
            if (current()) stateMachine->changeState(states_->freeInputWin.get());
        });
    }
    void spinClick() override { autoOff(); }
    void longPressSpinClick() override { autoOff(); }
    void autoSpinClick() override { autoOff(); }

  private:
    void autoOff() {
        // Outside auto mode there is no run to end, so a click changes nothing and sends no mode
        // event.
        if (!controls_->isAutoMode()) return;
        controls_->resetAutoSpinsMode();
        controls_->setControlActivity(false, false, false);
    }
};

// The two states that rest between spins while their presentation still runs.
class OpenInputState : public SpinFlowState {
  public:
    OpenInputState(SpinStateMachine& states, SlotController& controller, bool loose)
        : SpinFlowState(states, controller), loose_(loose) {}

    void entered() override {
        freeSpinsOrSpinText();
        // Set before the show starts, so if the show calls back at once, the locked buttons of the
        // next round are not overwritten.
        setInputActivity();
        auto done = [this](bool needSpin) {
            // The show asks for another spin through needSpin. The player may have started one by
            // clicking meanwhile, and current() then stops a second start.
            if (needSpin && current()) stateMachine->changeState(states_->preSpin.get());
        };
        if (loose_) {
            stateObject->loseShow(done);
        } else {
            stateObject->freeInputWinShow(done);
        }
    }
    // During an auto run the click ends the run and stays in this state; otherwise it skips the
    // rest of the show and starts a new round.
    void spinClick() override {
        if (!controls_->isAutoMode()) {
            stateMachine->changeState(states_->preSpin.get());
            return;
        }
        autoOff();
    }
    // With the hold setting off this does nothing, unlike the idle state, where a long press still
    // starts a single spin.
    void longPressSpinClick() override {
        if (controls_->isAutoMode()) {
            autoOff();
        } else if (controls_->holdToAutoSpin()) {
            controls_->setAutoSpinsMode();
            stateMachine->changeState(states_->preSpin.get());
        }
    }
    void autoSpinClick() override {
        if (controls_->isAutoMode()) {
            autoOff();
            return;
        }
        controls_->setAutoSpinsMode();
        stateMachine->changeState(states_->preSpin.get());
    }

  private:
    void autoOff() {
        controls_->resetAutoSpinsMode();
        // Worked out again because the rules depend on the mode: after a win with no free spins,
        // ending the run opens all the buttons.
        setInputActivity();
    }
    // The order of the tests matters. With 3 free spins pending, automatic play locks everything,
    // and otherwise only the spin button is open, whether or not an auto run is on. In an auto run
    // without free spins, the auto button is open only after a loss.
    void setInputActivity() {
        if (controls_->freeSpins() > 0 && controls_->autoPlayFreeSpins()) {
            controls_->setControlActivity(false, false, false);
        } else if (controls_->freeSpins() > 0) {
            controls_->setControlActivity(false, true, false);
        } else if (controls_->isAutoMode()) {
            controls_->setControlActivity(false, true, loose_);
        } else {
            controls_->setControlActivity(true, true, true);
        }
    }
    bool loose_;
};

class FreeInputWinState final : public OpenInputState {
  public:
    FreeInputWinState(SpinStateMachine& states, SlotController& controller)
        : OpenInputState(states, controller, false) {}
    [[nodiscard]] std::string name() const override { return "FreeInputWinState"; }
};

class LoseState final : public OpenInputState {
  public:
    LoseState(SpinStateMachine& states, SlotController& controller)
        : OpenInputState(states, controller, true) {}
    // This text differs from the class name, and currentName() returns it as written.
    [[nodiscard]] std::string name() const override { return "LooseState"; }
};

}  // namespace

SpinStateMachine::SpinStateMachine(SlotController& conductor, SlotControls& panel,
                                   SpinButtonBehavior& spinKey, AutoSpinButtonBehavior& autoSpinKey,
                                   MachineView& screen)
    : controller(conductor), controls(panel), spinButton(spinKey), autoSpinButton(autoSpinKey), view(screen) {
    // Built in the body because each state's constructor uses the machine and controls members,
    // which must exist by then. The order among the states is free, as they look each other up
    // only when changing state.
    idle = std::make_unique<IddleState>(*this, controller);
    win = std::make_unique<WinState>(*this, controller);
    freeInputWin = std::make_unique<FreeInputWinState>(*this, controller);
    loose = std::make_unique<LoseState>(*this, controller);
    spin = std::make_unique<SpinState>(*this, controller);
    preSpin = std::make_unique<PreSpinState>(*this, controller);
    // One handler ends every kind of spin.
    endWinCalc_ = controller.endWinCalcEvent.connect(
        [this](bool won) { machine.changeState(won ? win.get() : loose.get()); });
}

SpinStateMachine::~SpinStateMachine() {
    // Disconnected first, so no result can change state during teardown. The active state then
    // exits to release its links to the buttons, which this object does not own.
    controller.endWinCalcEvent.disconnect(endWinCalc_);
    if (machine.currentState != nullptr) machine.currentState->exitTo(nullptr);
}

void SpinStateMachine::start() {
    // No state listens to the buttons until this call enters the idle state.
    machine.initialize(idle.get());
}

// During a spin this gives the name of the chosen sub-state, such as "FreeSpinState", and with no
// current state it gives an empty string.
std::string SpinStateMachine::currentName() const {
    return machine.currentState != nullptr ? machine.currentState->name() : std::string();
}

}  // namespace slots
