#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace slots {

// A change notification with several listeners. Listeners may connect or disconnect while it is
// raised: the raise works on the listeners connected when it began, and skips one disconnected since.
template <class... Args>
class Signal {
  public:
    using Id = std::size_t;

    Id connect(std::function<void(Args...)> fn) {
        slots_.push_back(std::make_shared<Slot>(Slot{nextId_, std::move(fn), true}));
        return nextId_++;
    }
    void disconnect(Id id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                slots_.erase(it);
                return;
            }
        }
    }
    void operator()(Args... args) const {
        const auto snapshot = slots_;
        for (const auto& s : snapshot) {
            if (s->live) s->fn(args...);
        }
    }
    [[nodiscard]] std::size_t size() const { return slots_.size(); }

  private:
    struct Slot {
        Id id;
        std::function<void(Args...)> fn;
        bool live;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    Id nextId_ = 1;
};

}  // namespace slots
