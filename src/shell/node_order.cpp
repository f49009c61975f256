/*
 * Sets a node's place among its siblings and its full-screen geometry.
 */
#include "shell/node_order.hpp"

#include "platform/scene/stage.hpp"

namespace slots {

void orderLast(Node& node) {
    Node* parent = node.parent();
    if (parent == nullptr) return;
    // The first sibling seeds highest, so negative orders work: beside -5 and -3, a node at -4
    // moves to -2.
    bool first = true;
    int highest = 0;
    for (const auto& sibling : parent->children()) {
        if (sibling.get() == &node) continue;
        if (first || sibling->zOrder() > highest) highest = sibling->zOrder();
        first = false;
    }
    if (!first && node.zOrder() <= highest) node.setZOrder(highest + 1);
}

void fillScreen(Node& node) {
    node.setAnchor({0, 0});
    node.setPosition({0, 0});
    node.setSize(Stage::kDesignSize);
    node.setScale(1.0f);
}

}  // namespace slots
