#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/owner.hpp"

namespace slots {

// A flow written as the list of its steps, top to bottom. Each step receives `next` and calls it
// when it is done, at once or from a timer or a popup's callback. The flow is bound to an owner:
// once the owner's work ends, `next` does nothing, so a late callback cannot move a dead flow on.
class StepSequence {
  public:
    using Next = std::function<void()>;
    using Step = std::function<void(const Next& next)>;

    explicit StepSequence(const Owner& owner) : state_(std::make_shared<State>()) {
        state_->owner = owner.ref();
    }

    StepSequence& then(Step step) {
        state_->steps.push_back(std::move(step));
        return *this;
    }
    // A step that takes no time.
    StepSequence& doing(std::function<void()> fn) {
        return then([fn = std::move(fn)](const Next& next) {
            fn();
            next();
        });
    }
    void start() const { run(state_); }

  private:
    struct State {
        std::vector<Step> steps;
        std::size_t index = 0;
        OwnerRef owner;
    };
    static void run(const std::shared_ptr<State>& state) {
        if (!state->owner.alive() || state->index >= state->steps.size()) return;
        const Step& step = state->steps[state->index];
        // `next` works once: a step that reports twice cannot skip the step after it.
        auto done = std::make_shared<bool>(false);
        step([state, done] {
            if (*done) return;
            *done = true;
            ++state->index;
            run(state);
        });
    }
    std::shared_ptr<State> state_;
};

}  // namespace slots
