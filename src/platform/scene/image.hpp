#pragma once

#include <optional>
#include <string>

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

// A texture from assets/ by name ("ui/coin" is assets/ui/coin.png), stretched over the node's
// rectangle, tinted, optionally as a 9-slice. A node of size zero takes the texture's own size when
// first drawn.
class Image : public Node {
  public:
    explicit Image(std::string name = {}, std::string texture = {});

    [[nodiscard]] const std::string& texture() const { return texture_; }
    void setTexture(std::string texture) { texture_ = std::move(texture); }
    [[nodiscard]] Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }
    void setNineSlice(std::optional<NineSlice> slice) { slice_ = slice; }

    void draw(Renderer& renderer, const DrawState& state) const override;

  private:
    std::string texture_;
    Color tint_;
    std::optional<NineSlice> slice_;
};

}  // namespace slots
