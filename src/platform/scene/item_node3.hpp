#pragma once

#include <array>
#include <string>

#include "platform/scene/node.hpp"

namespace slots {

// The three-state look switch: shows exactly one of three children (by default "state0", "state1",
// "state2"), or none with state -1.
class ItemNode3 : public Node {
  public:
    explicit ItemNode3(std::string name = {},
                       std::array<std::string, 3> childNames = {"state0", "state1", "state2"});

    // Any state outside 0..2 hides all three.
    void setState(int state);
    [[nodiscard]] int state() const { return state_; }
    [[nodiscard]] Node* stateNode(int state) const;

  private:
    std::array<std::string, 3> names_;
    int state_ = -1;
};

}  // namespace slots
