#include "redeem/redeem_base.hpp"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/clock.hpp"
#include "platform/core/log.hpp"
#include "platform/core/owner.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/settings.hpp"
#include "platform/crypto/aes.hpp"
#include "platform/net/http_client.hpp"
#include "platform/sdk/quillo_sdk.hpp"

namespace slots {

namespace {
// The server-time answer is small and the start waits on it, so it never waits longer than this.
constexpr std::chrono::milliseconds kLongestTimeWait{5000};
// Settings without a usable timeout (a test's, or none at all) wait as long as a cash-out may.
constexpr std::chrono::milliseconds kUnsetWait{15000};

struct Waits {
    std::chrono::milliseconds post;
    std::chrono::milliseconds get;
};
std::optional<Waits>& setWaits() {
    static std::optional<Waits> waits;
    return waits;
}

// redeem.timeout_seconds: settings refuse anything not above 0 or above an hour, and a test's
// hand-made settings are held to the same.
std::chrono::milliseconds settingsWait() {
    const double seconds = settings().redeemTimeoutSeconds;
    if (!(seconds > 0.0)) return kUnsetWait;
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(std::min(seconds, 3600.0) * 1000.0)));
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

template <typename T>
std::optional<T> parseWhole(std::string_view text) {
    text = trimmed(text);
    // One sign at most: "+1.5" reads as 1.5, "+-1.5" is no number.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// Answers arrive through the HTTP client's poll; a frame task keeps it polled while the game runs,
// so the reward service works whichever loop drives the frames.
void ensurePolled() {
    static TaskId task = 0;
    if (task != 0 && scheduler().pending(task)) return;
    task = scheduler().eachFrame(processOwner(), [](double) { httpClient().poll(); });
}

void logHttpFailure(const std::string& error) {
    RedeemBase::log("rdm: http request failed");
    RedeemBase::log("rdm:" + error);
}

std::string failureText(const HttpResponse& response) {
    if (!response.answered()) return response.error;
    return "HTTP " + std::to_string(response.status);
}
}  // namespace

std::string RedeemBase::baseUrl() {
    std::string base = settings().redeemBaseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string RedeemBase::transportKey() {
    return settings().redeemTransportKey;
}

std::chrono::milliseconds RedeemBase::postTimeout() {
    return setWaits() ? setWaits()->post : settingsWait();
}

std::chrono::milliseconds RedeemBase::getTimeout() {
    return setWaits() ? setWaits()->get : std::min(settingsWait(), kLongestTimeWait);
}

void RedeemBase::setTimeouts(std::chrono::milliseconds post, std::chrono::milliseconds get) {
    setWaits() = Waits{post, get};
}

void RedeemBase::resetTimeouts() {
    setWaits().reset();
}

void RedeemBase::httpPostJson(const Owner& host, const std::string& url, const std::string& jsonBody,
                              const std::string& key, SuccessDelegate onSuccess, FailDelegate onFail) {
    const auto sealed = aes::encryptToBase64(key, jsonBody);
    if (!sealed.ok()) {
        // Reported as a failure, so whoever waits for this request hears of it (a key of the wrong
        // length would otherwise leave the caller waiting for ever).
        log("aes encryptor error");
        log(sealed.error);
        if (onFail) onFail(0, "aes encryptor error " + sealed.error);
        return;
    }
    ensurePolled();
    const OwnerRef alive = host.ref();
    httpClient().post(
        url, sealed.text, {{"Content-Type", "text/plain"}}, postTimeout(),
        [alive, key, onSuccess = std::move(onSuccess), onFail = std::move(onFail)](const HttpResponse& r) {
            if (!alive.alive()) return;
            if (!r.ok()) {
                logHttpFailure(failureText(r));
                if (onFail) onFail(r.status, failureText(r));
                return;
            }
            const auto opened = aes::decryptFromBase64(key, r.body);
            if (!opened.ok()) {
                log("aes decryptor error");
                log(opened.error);
                if (onSuccess) onSuccess(std::nullopt);
                return;
            }
            if (onSuccess) onSuccess(opened.text);
        });
}

void RedeemBase::httpGet(const Owner& host, const std::string& url,
                         std::function<void(const std::string&)> onSuccess, FailDelegate onFail) {
    ensurePolled();
    const OwnerRef alive = host.ref();
    httpClient().get(
        url, getTimeout(),
        [alive, onSuccess = std::move(onSuccess), onFail = std::move(onFail)](const HttpResponse& r) {
            if (!alive.alive()) return;
            if (!r.ok()) {
                logHttpFailure(failureText(r));
                if (onFail) onFail(r.status, failureText(r));
                return;
            }
            if (onSuccess) onSuccess(r.body);
        });
}

bool RedeemBase::saveFile(const std::string& name, std::string_view text) {
    const auto path = paths::dataDir() / name;
    auto temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            log("save file to " + name + "catch exception cannot write " + temp.string());
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    // Files of the data directory are the player's alone.
    std::filesystem::permissions(temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        log("save file to " + name + "catch exception " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<std::string> RedeemBase::loadFile(const std::string& name) {
    const auto path = paths::dataDir() / name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("read file with " + name + "catch exception cannot open " + path.string());
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        log("read file with " + name + "catch exception read error");
        return std::nullopt;
    }
    return buffer.str();
}

void RedeemBase::log(std::string_view message) {
    if (!QuilloSDK::instance().debug()) return;
    if (message.starts_with("rdm:")) {
        log::debug(message);
    } else {
        log::debug("rdm:" + std::string(message));
    }
}

std::int64_t RedeemBase::toTimestamp(std::chrono::system_clock::time_point time) {
    // Only differences are used, so the zone offset of the moment itself is good enough.
    const LocalDate local = wallClock().toLocal(time);
    const std::tm parts{.tm_sec = local.second,
                        .tm_min = local.minute,
                        .tm_hour = local.hour,
                        .tm_mday = local.day,
                        .tm_mon = local.month - 1,
                        .tm_year = local.year - 1900};
    std::tm copy = parts;
    return static_cast<std::int64_t>(timegm(&copy));
}

std::chrono::system_clock::time_point RedeemBase::fromTimestamp(std::int64_t seconds) {
    return std::chrono::system_clock::time_point{std::chrono::seconds{seconds}};
}

std::optional<float> RedeemBase::parseFloat(std::string_view text) {
    return parseWhole<float>(text);
}
std::optional<double> RedeemBase::parseDouble(std::string_view text) {
    return parseWhole<double>(text);
}
std::optional<int> RedeemBase::parseInt(std::string_view text) {
    return parseWhole<int>(text);
}

std::string RedeemBase::floatToString(float value) {
    // Plain decimal digits ("100000", "0.0000001"), never an exponent: the server reads these texts
    // as decimals. The smallest float needs 47 characters.
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc{}) return "0";
    return {buffer, ptr};
}

}  // namespace slots
