#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace slots {

// A pool of ready copies of one template object (coins of a fly effect, balls, rows), so frequent
// effects do not build new nodes every time. The pool works through a policy that knows the objects:
//
//   struct Policy {
//       using Object = ...;                        // a handle, or an owning pointer
//       Object create();                           // a new hidden copy of the template, under the pool
//       void show(Object&);
//       void hide(Object&);
//       void place(Object&, float x, float y, float z);        // for pullObjectNSetPosition
//       template <typename C> C* component(Object&);           // for pullCastedObject
//   };
template <typename Policy>
class ObjectPooler {
  public:
    using Object = typename Policy::Object;

    // initSize hidden copies are made at once and kept ready.
    explicit ObjectPooler(Policy policy, int initSize = 0) : policy_(std::move(policy)), initSize_(initSize) {
        for (int i = 0; i < initSize_; ++i) pool_.push_back(policy_.create());
    }

    // The most recently pooled object (still hidden), or a new copy when none is ready.
    [[nodiscard]] Object pullObject() {
        if (pool_.empty()) return policy_.create();
        Object object = std::move(pool_.back());
        pool_.pop_back();
        return object;
    }

    // A pulled object, placed and shown.
    [[nodiscard]] Object pullObjectNSetPosition(float x, float y, float z) {
        Object object = pullObject();
        policy_.place(object, x, y, z);
        policy_.show(object);
        return object;
    }

    // The component C of a pulled object. The object itself stays with whatever owns the component
    // (for node handles: the scene under the pool).
    template <typename C>
    [[nodiscard]] C* pullCastedObject() {
        static_assert(std::is_copy_constructible_v<Object>,
                      "an owning Object would die here and leave the component dangling");
        Object object = pullObject();
        return policy_.template component<C>(object);
    }

    // Hides the object and keeps it ready for the next pull.
    void pushObject(Object object) {
        policy_.hide(object);
        pool_.push_back(std::move(object));
    }

    [[nodiscard]] int initSize() const { return initSize_; }
    [[nodiscard]] std::size_t pooledCount() const { return pool_.size(); }
    [[nodiscard]] Policy& policy() { return policy_; }

  private:
    Policy policy_;
    int initSize_;
    std::vector<Object> pool_;
};

}  // namespace slots
