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
    : State(controller, states.machine), states_(&states), controls(&states.controls) {}

void SpinFlowState::EnterFrom(State* previousState) {
    static_cast<void>(previousState);
    attach();
    entered();
}

void SpinFlowState::ExitTo(State* nextState) {
    static_cast<void>(nextState);
    detach();
}

void SpinFlowState::attach() {
    detach();
    SpinButtonBehavior& spin = states_->spinButton;
    links_.emplace_back(&spin.PointerDownEvent,
                        spin.PointerDownEvent.connect([this] { Spin_PointerDown(); }));
    links_.emplace_back(&spin.LongPointerDownEvent,
                        spin.LongPointerDownEvent.connect([this] { Spin_LongPointerDown(); }));
    links_.emplace_back(&spin.LongPressClickEvent,
                        spin.LongPressClickEvent.connect([this] { LongPressSpin_Click(); }));
    links_.emplace_back(&spin.ClickEvent, spin.ClickEvent.connect([this] { Spin_Click(); }));
    AutoSpinButtonBehavior& autoSpin = states_->autoSpinButton;
    links_.emplace_back(&autoSpin.ClickEvent, autoSpin.ClickEvent.connect([this] { AutoSpin_Click(); }));
}

void SpinFlowState::detach() {
    for (auto& [signal, id] : links_) signal->disconnect(id);
    links_.clear();
}

bool SpinFlowState::current() const {
    const State* now = stateMachine->CurrentState;
    return now == this || (now != nullptr && now->subState == this);
}

void SpinFlowState::freeSpinsOrSpinText() {
    controls->SetSpinButtonText(controls->FreeSpins() > 0 ? text::toText(controls->FreeSpins()) : "SPIN");
}

namespace {

class IddleState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "IddleState"; }
    void entered() override {
        controls->SetControlActivity(true, true, true);
        controls->SetSpinButtonText("SPIN");
    }
    void Spin_Click() override { stateMachine->ChangeState(states_->preSpin.get()); }
    void LongPressSpin_Click() override {
        if (controls->HoldToAutoSpin()) controls->SetAutoSpinsMode();
        stateMachine->ChangeState(states_->preSpin.get());
    }
    void AutoSpin_Click() override {
        controls->SetAutoSpinsMode();
        stateMachine->ChangeState(states_->preSpin.get());
    }
};

class PreSpinState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "PreSpinState"; }
    void entered() override {
        controls->SetControlActivity(false, false, false);
        stateObject->WinEffectsShow(false, false);
        stateObject->WinShowCancel();
        stateObject->ResetWin();
        stateObject->IsFreeSpin = false;
        controls->JPWinCancel();
        if (!controls->AnyLineSelected()) {
            states_->view.showMessage("Please select a any line.", 1.5);
            stateMachine->ChangeState(states_->idle.get());
            return;
        }
        // A spin whose bet and result cannot be saved is not played, and an auto run stops here.
        if (!SaveGuard::canSave()) {
            controls->ResetAutoSpinsMode();
            states_->view.showMessage(SaveGuard::refusal(), 1.5);
            stateMachine->ChangeState(states_->idle.get());
            return;
        }
        // Pending free spins cost nothing, but the balance must still cover the bet they are
        // played at.
        if (CoinHelper::coins() < controls->TotalBet()) {
            states_->view.showMessage("You have no money.", 1.5);
            stateMachine->ChangeState(states_->idle.get());
            return;
        }
        stateMachine->ChangeState(states_->spin.get());
    }
};

class NormalSpinState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "NormalSpinState"; }
    void entered() override {
        controls->SetSpinButtonText("SPIN");
        controls->SetControlActivity(false, false, false);
        static_cast<void>(controls->ApplyBet());
        stateObject->RunSlot();
    }
};

class AutoSpinState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "AutoSpinState"; }
    void entered() override {
        controls->SetSpinButtonText("SPIN");
        controls->SetControlActivity(false, true, false);
        static_cast<void>(controls->ApplyBet());
        stateObject->RunSlot();
    }
    void Spin_Click() override { controls->ResetAutoSpinsMode(); }
    void LongPressSpin_Click() override { controls->ResetAutoSpinsMode(); }
    void AutoSpin_Click() override { controls->ResetAutoSpinsMode(); }
};

class EndLessSpinState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "EndlessSpinState"; }
    void entered() override {
        controls->SetSpinButtonText("STOP");
        controls->SetControlActivity(false, true, false);
        static_cast<void>(controls->ApplyBet());
        stateObject->RunSlotEndLess();
    }
    void Spin_Click() override { stop(); }
    void LongPressSpin_Click() override { stop(); }

  private:
    void stop() {
        stateObject->StopSlot();
        controls->SetControlActivity(false, false, false);
        controls->SetSpinButtonText("SPIN");
    }
};

class FreeSpinState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "FreeSpinState"; }
    void entered() override {
        controls->SetControlActivity(false, controls->Auto(), false);
        stateObject->IsFreeSpin = true;
        static_cast<void>(controls->ApplyFreeSpin());
        stateObject->RunSlot();
        controls->SetSpinButtonText(text::toText(controls->FreeSpins()));
    }
    void Spin_Click() override { autoOff(); }
    void LongPressSpin_Click() override { autoOff(); }
    void AutoSpin_Click() override { autoOff(); }

  private:
    void autoOff() {
        controls->ResetAutoSpinsMode();
        controls->SetControlActivity(false, false, false);
    }
};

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
    void EnterFrom(State* previousState) override {
        State* chosen = nullptr;
        if (controls->FreeSpins() > 0) {
            chosen = &free_;
        } else if (controls->Auto()) {
            chosen = &auto_;
        } else if (controls->UseManualStop()) {
            chosen = &endless_;
        } else {
            chosen = &normal_;
        }
        subState = chosen;
        chosen->EnterFrom(previousState);
    }
    void ExitTo(State* nextState) override {
        if (subState != nullptr) subState->ExitTo(nextState);
        subState = nullptr;
    }

  private:
    NormalSpinState normal_;
    FreeSpinState free_;
    AutoSpinState auto_;
    EndLessSpinState endless_;
};

class WinState final : public SpinFlowState {
  public:
    using SpinFlowState::SpinFlowState;
    [[nodiscard]] std::string name() const override { return "WinState"; }
    void entered() override {
        freeSpinsOrSpinText();
        controls->SetControlActivity(false, controls->Auto(), false);
        stateObject->WinShow([this] {
            if (current()) stateMachine->ChangeState(states_->freeInputWin.get());
        });
    }
    void Spin_Click() override { autoOff(); }
    void LongPressSpin_Click() override { autoOff(); }
    void AutoSpin_Click() override { autoOff(); }

  private:
    void autoOff() {
        if (!controls->Auto()) return;
        controls->ResetAutoSpinsMode();
        controls->SetControlActivity(false, false, false);
    }
};

// The two states that rest between spins while their presentation still runs.
class OpenInputState : public SpinFlowState {
  public:
    OpenInputState(SpinStateMachine& states, SlotController& controller, bool loose)
        : SpinFlowState(states, controller), loose_(loose) {}

    void entered() override {
        freeSpinsOrSpinText();
        setInputActivity();
        auto done = [this](bool needSpin) {
            if (needSpin && current()) stateMachine->ChangeState(states_->preSpin.get());
        };
        if (loose_) {
            stateObject->LooseShow(done);
        } else {
            stateObject->FreeInputWinShow(done);
        }
    }
    void Spin_Click() override {
        if (!controls->Auto()) {
            stateMachine->ChangeState(states_->preSpin.get());
            return;
        }
        autoOff();
    }
    void LongPressSpin_Click() override {
        if (controls->Auto()) {
            autoOff();
        } else if (controls->HoldToAutoSpin()) {
            controls->SetAutoSpinsMode();
            stateMachine->ChangeState(states_->preSpin.get());
        }
    }
    void AutoSpin_Click() override {
        if (controls->Auto()) {
            autoOff();
            return;
        }
        controls->SetAutoSpinsMode();
        stateMachine->ChangeState(states_->preSpin.get());
    }

  private:
    void autoOff() {
        controls->ResetAutoSpinsMode();
        setInputActivity();
    }
    void setInputActivity() {
        if (controls->FreeSpins() > 0 && controls->autoPlayFreeSpins()) {
            controls->SetControlActivity(false, false, false);
        } else if (controls->FreeSpins() > 0) {
            controls->SetControlActivity(false, true, false);
        } else if (controls->Auto()) {
            controls->SetControlActivity(false, true, loose_);
        } else {
            controls->SetControlActivity(true, true, true);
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

class LooseState final : public OpenInputState {
  public:
    LooseState(SpinStateMachine& states, SlotController& controller)
        : OpenInputState(states, controller, true) {}
    [[nodiscard]] std::string name() const override { return "LooseState"; }
};

}  // namespace

SpinStateMachine::SpinStateMachine(SlotController& conductor, SlotControls& panel,
                                   SpinButtonBehavior& spinKey, AutoSpinButtonBehavior& autoSpinKey,
                                   MachineView& screen)
    : controller(conductor), controls(panel), spinButton(spinKey), autoSpinButton(autoSpinKey), view(screen) {
    idle = std::make_unique<IddleState>(*this, controller);
    win = std::make_unique<WinState>(*this, controller);
    freeInputWin = std::make_unique<FreeInputWinState>(*this, controller);
    loose = std::make_unique<LooseState>(*this, controller);
    spin = std::make_unique<SpinState>(*this, controller);
    preSpin = std::make_unique<PreSpinState>(*this, controller);
    // One handler ends every kind of spin.
    endWinCalc_ = controller.EndWinCalcEvent.connect(
        [this](bool won) { machine.ChangeState(won ? win.get() : loose.get()); });
}

SpinStateMachine::~SpinStateMachine() {
    controller.EndWinCalcEvent.disconnect(endWinCalc_);
    if (machine.CurrentState != nullptr) machine.CurrentState->ExitTo(nullptr);
}

void SpinStateMachine::start() {
    machine.Initialize(idle.get());
}

std::string SpinStateMachine::currentName() const {
    return machine.CurrentState != nullptr ? machine.CurrentState->name() : std::string();
}

}  // namespace slots
