#pragma once

#include "platform/core/clock.hpp"

namespace slots {

// How long the game has been open today, kept in the protected store and brought up to date when
// the application quits (the online rewards count it).
class OnlineTime {
  public:
    static constexpr const char* kOnlineTimeKey = "or_online_time";
    static constexpr const char* kLastOnlineDateKey = "or_last_online_date";

    // `secondsSinceStart`: how long this run has lasted. Only the part of it since local midnight
    // counts for today; a clock set back to an earlier day than the one recorded changes nothing.
    static void recordQuit(const WallClock& clock, double secondsSinceStart);

    [[nodiscard]] static int onlineTime();
    [[nodiscard]] static int lastOnlineDate();
};

}  // namespace slots
