/*
 * Keeps each one-time tutorial's shown flag as an integer in the preferences.
 */
#include "shell/tutorial_flags.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"

namespace slots {

bool TutorialFlags::wasShown(std::string_view key) {
    return prefs().getInt(key, 0) > 0;
}

bool TutorialFlags::takeFirstShow(std::string_view key) {
    if (wasShown(key)) return false;
    prefs().setInt(key, 1);
    // A failed save is only logged; the caller still gets true.
    if (!prefs().save()) log::warn("tutorial: the flag " + std::string(key) + " could not be saved");
    return true;
}

}  // namespace slots
