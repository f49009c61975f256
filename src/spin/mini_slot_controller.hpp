#pragma once

#include <string>

namespace slots {

// The lucky-spin mini slot's screen.
class MiniSlotController {
  public:
    // The scene the player returns to; the lucky-spin buttons set it before the scene changes.
    static inline std::string previousScene;
};

}  // namespace slots
