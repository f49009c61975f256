/*
 * Adds the finished run to the day's stored seconds at quit and reads the stored values back.
 */
#include "shell/online_time.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"

namespace slots {

void OnlineTime::recordQuit(const WallClock& clock, double secondsSinceStart) {
    ProtectedPreferences& store = protectedPrefs();
    const int online = store.getInt(kOnlineTimeKey, 0);
    const int lastDate = store.getInt(kLastOnlineDateKey, 0);

    const LocalDate now = clock.local();
    const int today = now.dayNumber();
    // Clamped to one day before the cast, so a negative or huge duration still fits an int.
    const int sinceStart = static_cast<int>(std::clamp(std::trunc(secondsSinceStart), 0.0, 86400.0));
    // A 1,200 s run that ends at 00:10 counts only 600 s.
    const int thisRun = std::min(now.secondsSinceMidnight(), sinceStart);

    // The first quit of a new day replaces the total; later ones add to it.
    if (today > lastDate) {
        store.setInt(kLastOnlineDateKey, today);
        store.setInt(kOnlineTimeKey, thisRun);
    } else if (today == lastDate) {
        store.setInt(kOnlineTimeKey, online + thisRun);
    }
    if (!store.save()) log::warn("online time: the protected store could not be saved");
}

int OnlineTime::onlineTime() {
    return protectedPrefs().getInt(kOnlineTimeKey, 0);
}
int OnlineTime::lastOnlineDate() {
    return protectedPrefs().getInt(kLastOnlineDateKey, 0);
}

}  // namespace slots
