/*
 * Play time grows only by the deltas handed to a GameClock, while calendar time is read through
 * whichever WallClock is installed. That clock sits in one shared pointer: wallClock()
 * dereferences it and setWallClock() swaps it, so a test can replace it for code that asks again.
 * A reference from wallClock() lasts only as long as something still owns that clock.
 */
#include "platform/core/clock.hpp"

#include <ctime>
#include <utility>

namespace slots {

double GameClock::advance(double dt) {
    // The negated test also turns a NaN delta into 0. A paused frame still counts in frames_, with
    // a lastDelta_ of 0.
    const double applied = paused_ || !(dt > 0.0) ? 0.0 : dt;
    now_ += applied;
    lastDelta_ = applied;
    ++frames_;
    return applied;
}

GameClock& gameClock() {
    static GameClock clock;
    return clock;
}

std::int64_t WallClock::unixSeconds() const {
    // floor rounds down even before 1970: half a second before the epoch gives -1, not 0.
    return std::chrono::floor<std::chrono::seconds>(now().time_since_epoch()).count();
}

std::int64_t WallClock::unixMillis() const {
    return std::chrono::floor<std::chrono::milliseconds>(now().time_since_epoch()).count();
}

LocalDate SystemWallClock::toLocal(TimePoint t) const {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

LocalDate ManualWallClock::toLocal(TimePoint t) const {
    using namespace std::chrono;
    // The offset goes in before the floor to days, so midnight falls in this clock's zone: 23:30
    // UTC with an offset of 3600 s reads 00:30 the next day.
    const auto local = floor<seconds>(t) + offset_;
    const auto day = floor<days>(local);
    const year_month_day ymd{day};
    const hh_mm_ss time{local - day};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            static_cast<int>(weekday{day}.c_encoding())};
}

void ManualWallClock::setLocal(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)};
    // Subtracting the offset undoes what toLocal adds.
    now_ = date + hours{hour} + minutes{minute} + seconds{second} - offset_;
}

void ManualWallClock::advanceSeconds(double seconds) {
    now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

namespace {
std::shared_ptr<WallClock>& installedWallClock() {
    static std::shared_ptr<WallClock> clock = std::make_shared<SystemWallClock>();
    return clock;
}
}  // namespace

WallClock& wallClock() {
    return *installedWallClock();
}

std::shared_ptr<WallClock> setWallClock(std::shared_ptr<WallClock> clock) {
    if (!clock) clock = std::make_shared<SystemWallClock>();
    return std::exchange(installedWallClock(), std::move(clock));
}

ScopedManualWallClock::ScopedManualWallClock()
    : clock_(std::make_shared<ManualWallClock>()), previous_(setWallClock(clock_)) {}

ScopedManualWallClock::~ScopedManualWallClock() {
    // Scopes must end in reverse order, since each puts back the clock it found.
    setWallClock(previous_);
}

}  // namespace slots
