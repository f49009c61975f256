#pragma once

#include <vector>

namespace slots {

// Anything that wants the back key (Escape on the desktop): a popup while it shows, a screen that
// asks before quitting.
class BackPressListener {
  public:
    virtual ~BackPressListener();
    // True when the press was used up; the listener then leaves the list.
    virtual bool onBackPress() = 0;
};

// The one ordered list of back-key listeners. Only the listener that came last is asked, so the
// back key closes the popup on top and leaves the ones under it alone.
class BackPressHandler {
  public:
    static void addListener(
        BackPressListener* listener);  // once: a listener already listed stays where it is
    static void removeListener(BackPressListener* listener);
    // The back key went down.
    static void onBackKey();

    [[nodiscard]] static const std::vector<BackPressListener*>& listeners();
    static void clear();
};

}  // namespace slots
