#pragma once

#include <string>

namespace slots {

template <class T>
class StateMachine;

// One state of a machine of states run for an owning object of type T. Every operation is empty here.
template <class T>
class State {
  public:
    State(T& owner, StateMachine<T>& machine) : stateObject(&owner), stateMachine(&machine) {}
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual void EnterFrom(State* previousState) { static_cast<void>(previousState); }
    virtual void HandleInput() {}
    virtual void LogicUpdate() {}
    virtual void PhysicsUpdate() {}
    virtual void ExitTo(State* nextState) { static_cast<void>(nextState); }
    [[nodiscard]] virtual std::string name() const = 0;

    T* stateObject;
    StateMachine<T>* stateMachine;
    State* subState = nullptr;
};

// A state may change the state from inside its own EnterFrom: the nested change runs to its end
// before the outer EnterFrom returns, and that EnterFrom must do nothing after it.
template <class T>
class StateMachine {
  public:
    void Initialize(State<T>* state) {
        CurrentState = state;
        state->EnterFrom(nullptr);
    }
    void ChangeState(State<T>* newState) {
        State<T>* old = CurrentState;
        if (old != nullptr) old->ExitTo(newState);
        CurrentState = newState;
        newState->EnterFrom(old);
    }
    State<T>* CurrentState = nullptr;
};

}  // namespace slots
