#pragma once

#include <string_view>

namespace slots {

// The server's clock, learnt once a run: "now" is the server time at start plus the game time
// played since, so moving the device clock changes nothing, and time in the background (when the
// game clock stands still) is not counted.
class ServerTimeHelper {
  public:
    // Asks the server unless its time is known already; a failed request leaves it unknown.
    static void getServerTime();

    [[nodiscard]] static bool hasServerTime() { return serverTimeAtAppOpen_ > 0; }
    [[nodiscard]] static int serverTimeAtAppOpen() { return serverTimeAtAppOpen_; }
    [[nodiscard]] static int nowTimestamp();

    // Stores nowTimestamp under `key`; nothing without server time.
    static void markTimestamp(std::string_view key);
    [[nodiscard]] static int getMarkedTimestamp(std::string_view key);
    [[nodiscard]] static bool hasMarkedTimestamp(std::string_view key);

    // The answer of the server: `seconds` of server time arrived now.
    static void onServerTime(int seconds);
    // Forgets the server time (a new run; tests).
    static void reset() { serverTimeAtAppOpen_ = 0; }

    static constexpr std::string_view kLastServerTimestamp = "last_server_timestamp";
    static constexpr std::string_view kLastRequestedLocalTime = "last_requested_stime_local_time";

  private:
    static inline int serverTimeAtAppOpen_ = 0;
};

}  // namespace slots
