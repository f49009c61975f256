#pragma once

#include <vector>

#include "platform/scene/input.hpp"

namespace slots {

// A screen that answers keys of a desktop keyboard other than the back key (Space spins a machine).
class KeyPressListener {
  public:
    virtual ~KeyPressListener();
    // True when the key was used up; the listeners before it are not asked.
    virtual bool onKeyPress(Key key) = 0;
};

// The keys the stage does not use itself (the back key and typing go elsewhere), for the screens
// that listen, the one listed last asked first.
class KeyPressHandler {
  public:
    static void addListener(KeyPressListener* listener);
    static void removeListener(KeyPressListener* listener);
    static void onKey(Key key);

    [[nodiscard]] static const std::vector<KeyPressListener*>& listeners();
};

}  // namespace slots
