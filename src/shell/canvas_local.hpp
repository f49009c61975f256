#pragma once

#include <string>

#include "platform/scene/node.hpp"

namespace slots {

// A scene's own overlay: popups that belong to one screen open under it and go with the scene.
// The overlay made last is the current one.
class CanvasLocal : public Node {
  public:
    explicit CanvasLocal(std::string name = "CanvasLocal");
    ~CanvasLocal() override;

    // Null when the current scene has none (or it is gone).
    [[nodiscard]] static CanvasLocal* instance();
    [[nodiscard]] Node& canvas() { return *this; }
};

}  // namespace slots
