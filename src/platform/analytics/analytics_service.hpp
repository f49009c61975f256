#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace slots {

// Parameters of one analytics event, in the order they are sent. Every value is text.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

// The analytics service the game reports to: events with parameters, user properties, and a
// dependency check at start-up that answers "available" when the service can take events.
class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    virtual void logEvent(std::string_view name, const AnalyticsParams& params) = 0;
    virtual void setUserProperty(std::string_view name, std::string_view value) = 0;
    // The answer comes later on the main thread, never inside this call.
    virtual void checkDependencies(std::function<void(const std::string& status)> onStatus) = 0;
};

// The run's service: the desktop one writing "analytics.jsonl" in the data directory unless a
// test or the start-up installed another.
AnalyticsService& analyticsService();
void installAnalyticsService(std::unique_ptr<AnalyticsService> service);

namespace analytics {
// Whether the service has reported itself available. Start-up sets it after the dependency check;
// until then the game's events are dropped, not queued.
[[nodiscard]] bool available();
void setAvailable(bool available);
}  // namespace analytics

}  // namespace slots
