/*
 * Draws the node's local rectangle with its stored fill at the opacity handed down.
 */
#include "platform/scene/panel.hpp"

namespace slots {

Panel::Panel(std::string name, Fill fill) : Node(std::move(name)), fill_(fill) {}

void Panel::draw(Renderer& renderer, const DrawState& state) const {
    renderer.drawRect(state.transform, localBounds(), fill_, state.opacity);
}

}  // namespace slots
