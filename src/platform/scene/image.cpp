/*
 * Draws a texture over the node's rectangle, or at its own size if the node has none.
 */
#include "platform/scene/image.hpp"

namespace slots {

Image::Image(std::string name, std::string texture) : Node(std::move(name)), texture_(std::move(texture)) {}

void Image::draw(Renderer& renderer, const DrawState& state) const {
    if (texture_.empty()) return;
    Rect bounds = localBounds();
    if (bounds.w == 0 && bounds.h == 0) {
        const auto natural = renderer.textureSize(texture_);
        if (!natural) return;
        // Worked out at each draw and not stored, so localBounds() stays empty for such a node.
        bounds = {-anchor().x * natural->x, -anchor().y * natural->y, natural->x, natural->y};
    }
    renderer.drawImage(state.transform, bounds, texture_, tint_, state.opacity, slice_ ? &*slice_ : nullptr);
}

}  // namespace slots
