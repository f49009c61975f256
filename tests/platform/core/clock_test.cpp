/*
 * Checks the two kinds of clock: a wall clock that gives dates and times of day in a zone that can
 * be set, and a game clock that adds up steps and can be paused. The wall clock keeps one instant,
 * and its zone only changes how that instant is read. A scoped manual clock takes the place of the
 * global one for as long as it lives.
 */
#include "platform/core/clock.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace slots {
namespace {

using namespace std::chrono_literals;

TEST(ManualWallClock, LocalDayAndSecondsFollowItsOwnZone) {
    struct Case {
        const char* what;
        int offsetHours;
        int dayNumber;
        int secondsSinceMidnight;
        int weekday;
    };
    // 2024-02-29 23:30:15 UTC, a Thursday.
    const Case cases[] = {
        {"UTC", 0, 20240229, 23 * 3600 + 30 * 60 + 15, 4},
        {"east of UTC, already the next day", 2, 20240301, 1 * 3600 + 30 * 60 + 15, 5},
        {"west of UTC", -5, 20240229, 18 * 3600 + 30 * 60 + 15, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualWallClock clock;
        clock.setLocal(2024, 2, 29, 23, 30, 15);  // in UTC, the default zone
        // Set after the time, so the instant stays and only the local reading moves: 23:30:15
        // becomes 01:30:15 on March 1 two hours to the east. The other order would set a different
        // instant.
        clock.setUtcOffset(std::chrono::hours(c.offsetHours));
        EXPECT_EQ(clock.dayNumber(), c.dayNumber);
        EXPECT_EQ(clock.secondsSinceMidnight(), c.secondsSinceMidnight);
        EXPECT_EQ(clock.local().weekday, c.weekday);
    }
}

TEST(ManualWallClock, SetLocalIsInItsZoneAndTheClockMovesBothWays) {
    ManualWallClock clock;
    clock.setUtcOffset(9h);
    // Here the zone comes first, so midnight is meant at UTC+9 and the instant is nine hours
    // earlier in UTC.
    clock.setLocal(2025, 1, 1, 0, 0, 30);
    EXPECT_EQ(clock.dayNumber(), 20250101);
    EXPECT_EQ(clock.secondsSinceMidnight(), 30);
    EXPECT_EQ(clock.unixSeconds(), 1735657230);  // 2024-12-31 15:00:30 UTC

    // Going 60 s back from 30 s past midnight lands 30 s before it: 86400 - 30 = 86370, on the day
    // before.
    clock.advance(-1min);
    EXPECT_EQ(clock.dayNumber(), 20241231);
    EXPECT_EQ(clock.secondsSinceMidnight(), 86370);
    clock.advanceSeconds(86400.5);
    EXPECT_EQ(clock.dayNumber(), 20250101);
    // The half second is kept: 86400.5 s adds 86400500 ms.
    EXPECT_EQ(clock.unixMillis(), 1735657170000 + 86400500);
}

TEST(WallClock, ScopedManualClockIsInstalledAndThenRestored) {
    // Compared by address later, to show that the very same clock is back and not just an equal
    // one.
    WallClock* before = &wallClock();
    {
        ScopedManualWallClock manual;
        manual->setLocal(2030, 6, 15, 12);
        EXPECT_EQ(wallClock().dayNumber(), 20300615);
        manual->advance(24h);
        EXPECT_EQ(wallClock().dayNumber(), 20300616);
    }
    EXPECT_EQ(&wallClock(), before);
}

TEST(GameClock, StandsStillWhilePausedAndIgnoresNegativeSteps) {
    GameClock clock;
    // advance returns the step that was really taken, so a paused clock and a negative step both
    // give 0. The total is 0.5 + 0.25.
    EXPECT_DOUBLE_EQ(clock.advance(0.5), 0.5);
    clock.setPaused(true);
    EXPECT_DOUBLE_EQ(clock.advance(10.0), 0.0);
    clock.setPaused(false);
    EXPECT_DOUBLE_EQ(clock.advance(-3.0), 0.0);
    EXPECT_DOUBLE_EQ(clock.advance(0.25), 0.25);
    EXPECT_DOUBLE_EQ(clock.now(), 0.75);
}

}  // namespace
}  // namespace slots
