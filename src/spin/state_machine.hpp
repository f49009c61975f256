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

    virtual void enterFrom(State* previousState) { static_cast<void>(previousState); }
    virtual void handleInput() {}
    virtual void logicUpdate() {}
    virtual void physicsUpdate() {}
    virtual void exitTo(State* nextState) { static_cast<void>(nextState); }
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
    void initialize(State<T>* state) {
        currentState = state;
        state->enterFrom(nullptr);
    }
    void changeState(State<T>* newState) {
        State<T>* old = currentState;
        if (old != nullptr) old->exitTo(newState);
        currentState = newState;
        newState->enterFrom(old);
    }
    State<T>* currentState = nullptr;
};

}  // namespace slots
