#pragma once

#include "platform/scene/node.hpp"
#include "platform/scene/renderer.hpp"

namespace slots {

// A filled rectangle: flat or vertical gradient, optionally rounded and bordered.
class Panel : public Node {
  public:
    explicit Panel(std::string name = {}, Fill fill = {});

    [[nodiscard]] const Fill& fill() const { return fill_; }
    void setFill(const Fill& fill) { fill_ = fill; }
    void setColor(Color c) { fill_.color = c; }

    void draw(Renderer& renderer, const DrawState& state) const override;

  private:
    Fill fill_;
};

}  // namespace slots
