#pragma once

namespace slots {

// The machines' once-only marks in the preferences (a tutorial shown, a free cash collect taken):
// 0 until set, then 1, saved at once.
[[nodiscard]] int prefsFlag(const char* key);
void setPrefsFlag(const char* key);

}  // namespace slots
