#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace slots {

// Game time in seconds. It moves only when the frame loop advances it and stands still while the
// game is paused (the app in the background), so waits and tweens stand still with it.
class GameClock {
  public:
    // Adds dt (negative counts as 0) unless paused; returns the time actually added.
    double advance(double dt);

    [[nodiscard]] double now() const { return now_; }
    [[nodiscard]] double lastDelta() const { return lastDelta_; }
    [[nodiscard]] std::uint64_t frames() const { return frames_; }

    void setPaused(bool paused) { paused_ = paused; }
    [[nodiscard]] bool paused() const { return paused_; }

    void reset() { *this = GameClock{}; }

  private:
    double now_ = 0.0;
    double lastDelta_ = 0.0;
    std::uint64_t frames_ = 0;
    bool paused_ = false;
};

// The process-wide game clock, advanced by the frame loop.
GameClock& gameClock();

// Calendar parts of a local time. month 1..12, day 1..31, weekday 0 = Sunday.
struct LocalDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;

    // year * 10000 + month * 100 + day: the key of daily allowances and of the online-time record.
    [[nodiscard]] int dayNumber() const { return year * 10000 + month * 100 + day; }
    [[nodiscard]] int secondsSinceMidnight() const { return hour * 3600 + minute * 60 + second; }
};

// Calendar time, for what follows the player's day rather than play time: daily rewards, order
// phases, online time. Tests swap in a ManualWallClock and move it freely, backwards too.
class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~WallClock() = default;

    [[nodiscard]] virtual TimePoint now() const = 0;
    // Local calendar parts of any time point, in this clock's time zone.
    [[nodiscard]] virtual LocalDate toLocal(TimePoint t) const = 0;

    [[nodiscard]] LocalDate local() const { return toLocal(now()); }
    [[nodiscard]] int dayNumber() const { return local().dayNumber(); }
    [[nodiscard]] int secondsSinceMidnight() const { return local().secondsSinceMidnight(); }
    [[nodiscard]] std::int64_t unixSeconds() const;
    [[nodiscard]] std::int64_t unixMillis() const;
};

// The device's clock and time zone.
class SystemWallClock final : public WallClock {
  public:
    [[nodiscard]] TimePoint now() const override { return std::chrono::system_clock::now(); }
    [[nodiscard]] LocalDate toLocal(TimePoint t) const override;
};

// A clock that moves only when told to. Its time zone is a fixed offset from UTC (0 by default), so
// a test's days and midnights do not depend on the machine it runs on.
class ManualWallClock final : public WallClock {
  public:
    ManualWallClock() = default;
    explicit ManualWallClock(TimePoint start) : now_(start) {}

    [[nodiscard]] TimePoint now() const override { return now_; }
    [[nodiscard]] LocalDate toLocal(TimePoint t) const override;

    void set(TimePoint t) { now_ = t; }
    // Sets the clock to a local date and time in its own zone. month 1..12.
    void setLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    void advance(std::chrono::system_clock::duration d) { now_ += d; }
    void advanceSeconds(double seconds);

    void setUtcOffset(std::chrono::seconds offset) { offset_ = offset; }
    [[nodiscard]] std::chrono::seconds utcOffset() const { return offset_; }

  private:
    TimePoint now_{};
    std::chrono::seconds offset_{0};
};

// The process-wide wall clock: the system clock unless a test installed another.
WallClock& wallClock();
// Installs `clock` (nullptr restores the system clock) and returns the one it replaces.
std::shared_ptr<WallClock> setWallClock(std::shared_ptr<WallClock> clock);

// Installs a manual clock for the life of a test and restores the previous one afterwards.
class ScopedManualWallClock {
  public:
    ScopedManualWallClock();
    ~ScopedManualWallClock();
    ScopedManualWallClock(const ScopedManualWallClock&) = delete;
    ScopedManualWallClock& operator=(const ScopedManualWallClock&) = delete;

    ManualWallClock& operator*() const { return *clock_; }
    ManualWallClock* operator->() const { return clock_.get(); }

  private:
    std::shared_ptr<ManualWallClock> clock_;
    std::shared_ptr<WallClock> previous_;
};

}  // namespace slots
