/*
 * Turns short texts into option values, from the environment or from a caller's own strings.
 * fromEnvironment() starts from the defaults and overrides what is set; a text that does not read
 * gives a warning, and the option keeps its default.
 */
#include "platform/sdk/desktop_sdk_options.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/log.hpp"

namespace slots {

namespace {
// The whole text must be one finite number: "0.5" reads, while "0.5s", " 1" and "+1" do not.
// from_chars accepts "inf" and "nan", hence the last check.
std::optional<double> readNumber(std::string_view text) {
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Every other spelling, "TRUE" and "0" included, means false, without a warning.
bool readFlag(const char* text) {
    const std::string_view v = text;
    return v == "1" || v == "true" || v == "yes" || v == "on";
}

// A variable set to an empty text counts as unset.
const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}
}  // namespace

bool DesktopSdkOptions::setFill(std::string_view text) {
    if (text == "always") {
        fillRate = 1.0;
    } else if (text == "never") {
        fillRate = 0.0;
    } else if (const auto rate = readNumber(text); rate && *rate >= 0.0 && *rate <= 1.0) {
        fillRate = *rate;
    } else {
        return false;
    }
    return true;
}

bool DesktopSdkOptions::setShowFailures(std::string_view text) {
    if (text == "never") {
        showFailures = ShowFailures::Never;
    } else if (text == "every-other") {
        showFailures = ShowFailures::EveryOther;
    } else if (text == "always") {
        showFailures = ShowFailures::Always;
    } else {
        return false;
    }
    return true;
}

std::optional<double> DesktopSdkOptions::readSeconds(std::string_view text) {
    const auto value = readNumber(text);
    // Zero is allowed and means no delay.
    if (!value || *value < 0.0) return std::nullopt;
    return value;
}

DesktopSdkOptions DesktopSdkOptions::fromEnvironment() {
    DesktopSdkOptions o;
    if (const char* v = env("SLOTS_ADS_FILL"); v && !o.setFill(v)) {
        // Safe to print v here: env() returned a non-null text, or the condition would have
        // stopped earlier.
        log::warn(std::string("SLOTS_ADS_FILL: expected always, never or a rate from 0 to 1, not ") + v);
    }
    if (const char* v = env("SLOTS_ADS_SHOW_FAIL"); v && !o.setShowFailures(v)) {
        log::warn(std::string("SLOTS_ADS_SHOW_FAIL: expected never, every-other or always, not ") + v);
    }
    if (const char* v = env("SLOTS_ADS_CLOSE_EARLY")) o.closeEarly = readFlag(v);
    if (const char* v = env("SLOTS_ADS_AUTO_CLOSE")) o.autoClose = readFlag(v);
    if (const char* v = env("SLOTS_ADS_LOAD_SECONDS")) {
        // A bad text leaves this empty, so the SDK falls back to its configured load times.
        o.loadSeconds = readSeconds(v);
        if (!o.loadSeconds) log::warn(std::string("SLOTS_ADS_LOAD_SECONDS: not a number of seconds: ") + v);
    }
    if (const char* v = env("SLOTS_ADS_ATTRIBUTION_DELAY")) {
        o.attributionDelaySeconds = readSeconds(v);
        if (!o.attributionDelaySeconds) {
            log::warn(std::string("SLOTS_ADS_ATTRIBUTION_DELAY: not a number of seconds: ") + v);
        }
    }
    return o;
}

}  // namespace slots
