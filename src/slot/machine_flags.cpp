/*
 * Keeps integer marks in the shared preferences under the caller's key; a failed save is only
 * logged, not returned.
 */
#include "slot/machine_flags.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"

namespace slots {

int prefsFlag(const char* key) {
    return prefs().getInt(key, 0);
}

void setPrefsFlag(const char* key) {
    prefs().setInt(key, 1);
    if (!prefs().save()) log::error(std::string("machine: could not save ") + key);
}

}  // namespace slots
