#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/owner.hpp"

namespace slots {

// The transport, file, time and number helpers the reward service shares.
class RedeemBase {
  public:
    // The plain text of an answer; nullopt when the answer did not decrypt.
    using SuccessDelegate = std::function<void(const std::optional<std::string>& text)>;
    using FailDelegate = std::function<void(long responseCode, const std::string& error)>;

    // The reward server's address and key, from the settings (never compiled in, never logged).
    [[nodiscard]] static std::string baseUrl();
    [[nodiscard]] static std::string transportKey();

    // Encrypts jsonBody, POSTs it and decrypts the answer. Callbacks run on the main thread from the
    // HTTP poll, and only while `host` lives.
    static void httpPostJson(const Owner& host, const std::string& url, const std::string& jsonBody,
                             const std::string& key, SuccessDelegate onSuccess, FailDelegate onFail);
    static void httpGet(const Owner& host, const std::string& url,
                        std::function<void(const std::string&)> onSuccess, FailDelegate onFail);
    // The waits of the two kinds of request: a POST (configuration, cash-out) waits
    // redeem.timeout_seconds, the server-time GET as long but at most 5 s. Tests set their own;
    // ResetTimeouts goes back to the settings.
    [[nodiscard]] static std::chrono::milliseconds postTimeout();
    [[nodiscard]] static std::chrono::milliseconds getTimeout();
    static void setTimeouts(std::chrono::milliseconds post, std::chrono::milliseconds get);
    static void resetTimeouts();

    // A text file in the data directory. SaveFile replaces it atomically (temp file, flush, rename),
    // so a crash leaves the old text or the new one, never a torn one.
    [[nodiscard]] static bool saveFile(const std::string& name, std::string_view text);
    [[nodiscard]] static std::optional<std::string> loadFile(const std::string& name);

    static void log(std::string_view message);

    // Whole seconds from a fixed origin (the Unix epoch shifted by the time-zone offset); only
    // differences of its results mean anything.
    [[nodiscard]] static std::int64_t toTimestamp(std::chrono::system_clock::time_point time);
    [[nodiscard]] static std::chrono::system_clock::time_point fromTimestamp(std::int64_t seconds);

    // Decimal text with '.', whatever the device's language; nullopt for anything else.
    [[nodiscard]] static std::optional<float> parseFloat(std::string_view text);
    [[nodiscard]] static std::optional<double> parseDouble(std::string_view text);
    [[nodiscard]] static std::optional<int> parseInt(std::string_view text);
    // The shortest plain decimal text (no exponent) that reads back as the same float.
    [[nodiscard]] static std::string floatToString(float value);

    [[nodiscard]] static std::string getSystem() { return "android"; }
};

}  // namespace slots
