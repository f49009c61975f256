#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/analytics/analytics_service.hpp"
#include "platform/core/owner.hpp"

namespace slots {

// The desktop analytics service: one JSON line per event ({"name", "params", "time", "session"})
// appended to a file, flushed at once so a designer can follow a session with `tail -f`, and, when
// asked, echoed to stdout. User properties are lines of their own ({"user_property", "value", ...}).
class JsonlAnalytics final : public AnalyticsService {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit JsonlAnalytics(std::filesystem::path file, bool echoToStdout = false);

    void logEvent(std::string_view name, const AnalyticsParams& params) override;
    void setUserProperty(std::string_view name, std::string_view value) override;
    void checkDependencies(std::function<void(const std::string& status)> onStatus) override;

    void setEchoToStdout(bool echo) { echo_ = echo; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] const std::string& session() const { return session_; }

  private:
    void writeLine(const std::string& line);

    std::filesystem::path file_;
    std::ofstream out_;
    bool echo_;
    bool warned_ = false;
    std::string session_;
    Owner owner_;
};

// `slots --analytics-stdout`: the run's desktop service also prints every line.
void setAnalyticsStdout(bool echo);

}  // namespace slots
