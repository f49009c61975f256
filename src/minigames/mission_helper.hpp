#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.hpp"

namespace slots {

enum class MissionType {
    ReachLv = 0,
    BreakPiggyBank = 1,
    ScratchCard = 2,
    WatchAd = 3,
    UnlockChinaTheme = 4
};

enum class MissionProgressEnum { InProgress = 0, Done = 1 };

struct TaskInfo {
    MissionType type = MissionType::ReachLv;
    int value = 0;
    [[nodiscard]] std::string description() const;
};

struct DailyMission {
    std::vector<TaskInfo> tasks;
};

// The one-time three-day challenge: three tasks a day for three 24-hour days from the first start;
// only what is done during a day counts for that day.
class MissionHelper {
  public:
    static constexpr const char* kStartKey = "date_start_3daymission";
    static constexpr const char* kStartServerKey = "date_start_3daymission_stime";
    static constexpr const char* kProgressEnumKey = "3day_mission_progress_enum";
    static constexpr int kMoneyAmountRedeem = 1000;
    static constexpr int kCoinAmountRedeem = 10000000;
    static constexpr int kDays = 3;
    static constexpr int kDaySeconds = 86400;

    static const std::vector<DailyMission>& listDailyMission();
    [[nodiscard]] static std::string_view typeName(MissionType type);
    [[nodiscard]] static std::string progressKey(MissionType type, int dayIndex);

    static void init();
    [[nodiscard]] static bool is3DayMissionStarted() { return is3DayMissionStarted_; }
    [[nodiscard]] static long long elapsedSecondsAtAppOpen() { return elapsedSecondsAtAppOpen_; }
    // Whole days since the mission started; 0..2 are the mission days.
    [[nodiscard]] static int currentDayIndex();
    // Seconds since the mission started, now.
    [[nodiscard]] static long long elapsedSeconds();

    static void increaseTaskProgress(MissionType type, int amount);
    static void setTaskProgress(MissionType type, int value);
    static void setTaskProgressValidateHigher(MissionType type, int value);
    [[nodiscard]] static int getTaskProgress(MissionType type, int dayIndex);
    [[nodiscard]] static bool isDayComplete(int dayIndex);

    [[nodiscard]] static MissionProgressEnum get3DayMissionProgressEnum();
    static void set3DayMissionProgressEnum(MissionProgressEnum progress);

    static void restoreToDayIndex(int dayIndex);
    // Starts the mission `secondsAgo` seconds before now.
    static void setDateStart3DaysMission(long long secondsAgo);

    // Local date-time text as stored ("2026-03-10T12:00:00") and back; nullopt when unreadable.
    [[nodiscard]] static std::string formatLocal(const LocalDate& date);
    [[nodiscard]] static std::optional<LocalDate> parseLocal(std::string_view text);
    // Seconds of a local date-time on a continuous count (days from the civil calendar).
    [[nodiscard]] static long long localSeconds(const LocalDate& date);

    // Tests start over.
    static void resetForTests();

  private:
    [[nodiscard]] static bool recording();
    static void write(MissionType type, int value);

    static inline bool is3DayMissionStarted_ = false;
    static inline long long elapsedSecondsAtAppOpen_ = 0;
};

}  // namespace slots
