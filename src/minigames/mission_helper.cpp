/*
 * Works out which mission day it is and stores task progress under that day's key. Elapsed time is
 * the sum of an offset fixed by init and the app's running time, so init must run before progress
 * is recorded and again whenever the start moves. The recording methods first ask recording(),
 * then write through to the protected store.
 */
#include "minigames/mission_helper.hpp"

#include <cmath>
#include <cstdio>

#include "minigames/app_time.hpp"
#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"
#include "redeem/server_time_helper.hpp"
#include "shell/composite_format.hpp"

namespace slots {

namespace {

// Whole seconds, never negative, so each use of the running time in this class rounds the same
// way.
long long appSeconds() {
    return static_cast<long long>(std::floor(std::max(0.0, appSecondsSinceStart())));
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the very end of the year; January
    // and February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: -1 gives
    // era -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: March 1 gives 0, April 1 gives (153 + 2) / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

std::string TaskInfo::description() const {
    switch (type) {
        case MissionType::ReachLv:
            return text::format("Reach Lv{0}", value);
        case MissionType::BreakPiggyBank:
            return text::format("Break {0} piggy banks", value);
        case MissionType::ScratchCard:
            return text::format("Scratch {0} cards", value);
        case MissionType::WatchAd:
            return text::format("Watch {0} ad videos", value);
        case MissionType::UnlockChinaTheme:
            return "Unlock Chinese Festival";
    }
    return {};
}

const std::vector<DailyMission>& MissionHelper::listDailyMission() {
    static const std::vector<DailyMission> days = {
        {{{MissionType::ReachLv, 6}, {MissionType::BreakPiggyBank, 8}, {MissionType::ScratchCard, 5}}},
        {{{MissionType::UnlockChinaTheme, 1}, {MissionType::BreakPiggyBank, 12}, {MissionType::WatchAd, 20}}},
        {{{MissionType::BreakPiggyBank, 20}, {MissionType::ScratchCard, 10}, {MissionType::WatchAd, 40}}},
    };
    return days;
}

// These names are part of the stored progress keys, so changing one cuts off the progress already
// saved under it.
std::string_view MissionHelper::typeName(MissionType type) {
    switch (type) {
        case MissionType::ReachLv:
            return "ReachLv";
        case MissionType::BreakPiggyBank:
            return "BreakPiggyBank";
        case MissionType::ScratchCard:
            return "ScratchCard";
        case MissionType::WatchAd:
            return "WatchAd";
        case MissionType::UnlockChinaTheme:
            return "UnlockChinaTheme";
    }
    return "ReachLv";
}

// Type and day together make the key, for example "task_progressWatchAd1", so a task that returns
// on another day starts again from 0.
std::string MissionHelper::progressKey(MissionType type, int dayIndex) {
    return "task_progress" + std::string(typeName(type)) + std::to_string(dayIndex);
}

std::string MissionHelper::formatLocal(const LocalDate& d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    return buffer;
}

std::optional<LocalDate> MissionHelper::parseLocal(std::string_view textIn) {
    const std::string s(textIn);
    LocalDate d;
    char tail = 0;
    // The extra %c catches trailing text: a full date-time followed by "Z" converts 7 fields and
    // is refused, as is a shorter text with fewer than 6.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                    &d.second, &tail) != 6) {
        return std::nullopt;
    }
    // Besides refusing nonsense, this keeps month and day positive for the unsigned casts in
    // localSeconds.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour < 0 || d.hour > 23 || d.minute < 0 ||
        d.minute > 59 || d.second < 0 || d.second > 60) {
        return std::nullopt;
    }
    return d;
}

// No time zone is applied, so the result is meant for differences between two local times, not as
// a Unix time.
long long MissionHelper::localSeconds(const LocalDate& d) {
    return daysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) * kDaySeconds +
           d.secondsSinceMidnight();
}

void MissionHelper::setDateStart3DaysMission(long long secondsAgo) {
    auto& store = protectedPrefs();
    const WallClock& clock = wallClock();
    const LocalDate start = clock.toLocal(clock.now() - std::chrono::seconds(secondsAgo));
    store.setString(kStartKey, formatLocal(start));
    if (ServerTimeHelper::hasServerTime()) {
        // Counted on the same running time as the day index, so a restore lands on the same day with
        // or without the server time.
        store.setInt(kStartServerKey,
                     static_cast<int>(ServerTimeHelper::serverTimeAtAppOpen() + appSeconds() - secondsAgo));
    }
    (void)store.save();
    // Only the flag changes here; the elapsed offset stays as it was until init computes it from
    // the new start.
    is3DayMissionStarted_ = true;
}

void MissionHelper::init() {
    auto& store = protectedPrefs();
    is3DayMissionStarted_ = store.hasKey(kStartKey);
    if (!is3DayMissionStarted_) setDateStart3DaysMission(0);
    // The running time is taken off because elapsedSeconds adds it back. With a start at 10:00:00
    // and init at 10:05:00 after 120 seconds of running, the offset is 180 and the elapsed time
    // 300.
    const long long openedAt = localSeconds(wallClock().local()) - appSeconds();
    const std::optional<LocalDate> start = parseLocal(store.getString(kStartKey));
    if (!start) {
        log::warn("mission: unreadable start \"" + store.getString(kStartKey) +
                  "\"; the mission reads as over");
    }
    // An unreadable start reads as the earliest date there is, so the mission is long over.
    elapsedSecondsAtAppOpen_ = openedAt - localSeconds(start.value_or(LocalDate{1, 1, 1, 0, 0, 0, 1}));
    // When both server values exist they replace the local difference, so changing the device
    // clock does not move the mission day.
    if (ServerTimeHelper::hasServerTime() && store.hasKey(kStartServerKey)) {
        elapsedSecondsAtAppOpen_ =
            static_cast<long long>(ServerTimeHelper::serverTimeAtAppOpen()) - store.getInt(kStartServerKey);
    }
}

long long MissionHelper::elapsedSeconds() {
    return appSeconds() + elapsedSecondsAtAppOpen_;
}

int MissionHelper::currentDayIndex() {
    const long long elapsed = elapsedSeconds();
    // A clock set before the start shows the first day rather than a day before it.
    if (elapsed < 0) return 0;
    // 86399 seconds still give day 0 and 86400 give day 1. The result is not capped, so 3 or more
    // means the mission is over.
    return static_cast<int>(elapsed / kDaySeconds);
}

// A clock set back before the start records nothing: the day it would land on is not known.
bool MissionHelper::recording() {
    // The elapsed check is needed beside the day check, because currentDayIndex turns a negative
    // time into day 0.
    return is3DayMissionStarted_ && elapsedSeconds() >= 0 && currentDayIndex() < kDays;
}

void MissionHelper::write(MissionType type, int value) {
    protectedPrefs().setInt(progressKey(type, currentDayIndex()), value);
    (void)protectedPrefs().save();
}

void MissionHelper::increaseTaskProgress(MissionType type, int amount) {
    if (!recording()) return;
    write(type, getTaskProgress(type, currentDayIndex()) + amount);
}

void MissionHelper::setTaskProgress(MissionType type, int value) {
    if (!recording()) return;
    write(type, value);
}

void MissionHelper::setTaskProgressValidateHigher(MissionType type, int value) {
    if (!recording()) return;
    // Only a higher value is written: with 7 stored, a report of 5 or 7 changes nothing.
    if (value > getTaskProgress(type, currentDayIndex())) write(type, value);
}

int MissionHelper::getTaskProgress(MissionType type, int dayIndex) {
    return protectedPrefs().getInt(progressKey(type, dayIndex), 0);
}

bool MissionHelper::isDayComplete(int dayIndex) {
    // Must come before the list is indexed, since currentDayIndex can return 3 or more.
    if (dayIndex < 0 || dayIndex >= kDays) return false;
    for (const TaskInfo& task : listDailyMission()[static_cast<std::size_t>(dayIndex)].tasks) {
        if (getTaskProgress(task.type, dayIndex) < task.value) return false;
    }
    return true;
}

MissionProgressEnum MissionHelper::get3DayMissionProgressEnum() {
    // Any stored value other than 1, or none at all, reads as in progress.
    return protectedPrefs().getInt(kProgressEnumKey, 0) == 1 ? MissionProgressEnum::Done
                                                             : MissionProgressEnum::InProgress;
}

void MissionHelper::set3DayMissionProgressEnum(MissionProgressEnum progress) {
    protectedPrefs().setInt(kProgressEnumKey, static_cast<int>(progress));
    (void)protectedPrefs().save();
}

void MissionHelper::restoreToDayIndex(int dayIndex) {
    // The new start lies dayIndex days before now: the current day becomes dayIndex, from its start.
    setDateStart3DaysMission(static_cast<long long>(dayIndex) * kDaySeconds);
    // Recomputes the offset from the start just stored. For day 1 the start lies 86400 seconds
    // back, so the index becomes 1; saved task counts are left alone.
    init();
}

void MissionHelper::resetForTests() {
    is3DayMissionStarted_ = false;
    elapsedSecondsAtAppOpen_ = 0;
}

}  // namespace slots
