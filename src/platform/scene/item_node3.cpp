/*
 * Shows the one child that matches the current state and hides its siblings among the three.
 */
#include "platform/scene/item_node3.hpp"

namespace slots {

ItemNode3::ItemNode3(std::string name, std::array<std::string, 3> childNames)
    : Node(std::move(name)), names_(std::move(childNames)) {}

void ItemNode3::setState(int state) {
    // Out-of-range values become -1, which matches no index below, so all three hide.
    state_ = (state >= 0 && state < 3) ? state : -1;
    for (int i = 0; i < 3; ++i) {
        if (Node* n = stateNode(i)) n->setVisible(i == state_);
    }
}

Node* ItemNode3::stateNode(int state) const {
    if (state < 0 || state >= 3) return nullptr;
    return child(names_[static_cast<std::size_t>(state)]);
}

}  // namespace slots
