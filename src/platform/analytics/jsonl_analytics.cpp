/*
 * Writes analytics events and user properties as single JSON lines to a file and, if wanted, to
 * stdout. Both kinds of record get a UTC time and the session id, then pass through writeLine,
 * which flushes each one and warns once if the file fails. The second half holds the process-wide
 * state: the installed service, the echo setting and the availability flag. The desktop service is
 * created when analyticsService is first called with none installed.
 */
#include "platform/analytics/jsonl_analytics.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "platform/core/clock.hpp"
#include "platform/core/json.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/scheduler.hpp"

namespace slots {

namespace {

// UTC with milliseconds, so lines from different machines and time zones sort together.
std::string utcTimestamp() {
    const auto now = wallClock().now();
    // Seconds and fraction both come from this one count, so they cannot disagree: 1500 ms gives
    // second 1 and .500.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis % 1000));
    return text;
}

std::string newSessionId() {
    std::random_device device;
    // Two draws fill the upper and lower 32 bits. The text is zero-padded to 16 hex digits, and
    // the 17th byte holds the terminator.
    const std::uint64_t id = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
    return text;
}

}  // namespace

// out_ opens file_, so file_ must stay declared before it in the class. Append mode keeps earlier
// runs' lines; the session id tells the runs apart.
JsonlAnalytics::JsonlAnalytics(std::filesystem::path file, bool echoToStdout)
    : file_(std::move(file)), out_(file_, std::ios::app), echo_(echoToStdout), session_(newSessionId()) {
    // Events describe the player's play; only the player may read them.
    std::error_code ec;
    // The error code overload keeps a failed permission change from throwing; logging then goes
    // on.
    if (out_.is_open()) {
        std::filesystem::permissions(file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     ec);
    }
}

void JsonlAnalytics::logEvent(std::string_view name, const AnalyticsParams& params) {
    // Starting from an explicit object makes an event without parameters write {} rather than
    // null. The ordered type keeps the given order, and a repeated key keeps its first place with
    // the last value.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) parameters[key] = value;
    nlohmann::ordered_json line;
    line["name"] = name;
    line["params"] = std::move(parameters);
    line["time"] = utcTimestamp();
    line["session"] = session_;
    // An indent of -1 keeps the record on one line, with line breaks inside values escaped. The
    // replace handler swaps invalid UTF-8 for a replacement character, where the default would
    // throw.
    writeLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonlAnalytics::setUserProperty(std::string_view name, std::string_view value) {
    nlohmann::ordered_json line;
    line["user_property"] = name;
    line["value"] = value;
    line["time"] = utcTimestamp();
    line["session"] = session_;
    writeLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonlAnalytics::checkDependencies(std::function<void(const std::string& status)> onStatus) {
    std::string status = "available";
    // Echoing alone is enough to count as available, since events still reach stdout.
    if (!out_.is_open() && !echo_) status = "unavailable: cannot write " + file_.string();
    scheduler().after(owner_, 0.0, [onStatus = std::move(onStatus), status] {
        if (onStatus) onStatus(status);
    });
}

void JsonlAnalytics::writeLine(const std::string& line) {
    if (out_.is_open()) {
        out_ << line << '\n';
        out_.flush();
    }
    // Covers a file that never opened as well as a write that failed later. warned_ limits this to
    // one log line per service, and echoing continues either way.
    if ((!out_.is_open() || !out_) && !warned_) {
        warned_ = true;
        log::warn("analytics: cannot write " + file_.string());
    }
    if (echo_) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

namespace {
// echo is kept here as well as in the service because it can be set before the service exists.
struct ServiceState {
    std::unique_ptr<AnalyticsService> service;
    bool echo = false;
    bool available = false;
};
ServiceState& state() {
    static ServiceState s;
    return s;
}
}  // namespace

AnalyticsService& analyticsService() {
    auto& s = state();
    if (!s.service)
        s.service = std::make_unique<JsonlAnalytics>(paths::dataDir() / JsonlAnalytics::kFileName, s.echo);
    return *s.service;
}

// The previous service is destroyed, so references from analyticsService must not be kept across
// this call. Installing null makes the next analyticsService call create the desktop service
// again.
void installAnalyticsService(std::unique_ptr<AnalyticsService> service) {
    state().service = std::move(service);
}

void setAnalyticsStdout(bool echo) {
    auto& s = state();
    s.echo = echo;
    // The cast gives null when no service exists or another kind is installed; the stored setting
    // then waits for the next desktop service.
    if (auto* desktop = dynamic_cast<JsonlAnalytics*>(s.service.get())) desktop->setEchoToStdout(echo);
}

namespace analytics {
bool available() {
    return state().available;
}
// The flag belongs to the process, not the service: installing another service leaves it as it
// was.
void setAvailable(bool available) {
    state().available = available;
}
}  // namespace analytics

}  // namespace slots
