/*
 * Keeps a three-way state and turns it into the visibility of two named children.
 */
#include "platform/scene/item_node.hpp"

namespace slots {

ItemNode::ItemNode(std::string name, std::string positiveName, std::string negativeName)
    : Node(std::move(name)), positiveName_(std::move(positiveName)), negativeName_(std::move(negativeName)) {}

void ItemNode::show(bool positive) {
    state_ = positive;
    apply();
}

void ItemNode::hideBoth() {
    state_.reset();
    apply();
}

void ItemNode::apply() {
    // An empty state equals neither true nor false, so both hide. A missing child is skipped.
    if (Node* p = positive()) p->setVisible(state_ == true);
    if (Node* n = negative()) n->setVisible(state_ == false);
}

}  // namespace slots
