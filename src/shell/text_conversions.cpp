/*
 * Writes amounts and countdowns as short display texts and converts between text, hex, URL escapes
 * and raw bytes. The functions keep no state: each works from its arguments alone, and the number
 * and composite formatting is left to the text namespace. UTF-8 cutting and hex parsing share
 * small local helpers that look at single bytes. Bad input leads to a fallback value, such as a
 * zero time or an empty byte list.
 */
#include "shell/text_conversions.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "shell/number_format.hpp"

namespace slots {

// The branches test the largest unit first. Negative amounts all take the first return, so they
// are written whole and never shortened; 1,500,000 is divided by 1e6 and becomes "1.5M" with
// "#,##0.##".
std::string TextConversions::formatCurrencyAmount(std::int64_t amount, std::string_view decimalFormat) {
    if (amount < 1000) return text::formatNumber(amount, "#,##0");
    const auto value = static_cast<float>(amount);
    if (amount > 999'999'999) return text::format("{0}B", text::formatNumber(value / 1e9f, decimalFormat));
    if (amount > 999'999) return text::format("{0}M", text::formatNumber(value / 1e6f, decimalFormat));
    return text::format("{0}K", text::formatNumber(value / 1e3f, decimalFormat));
}

// Only two units are shown and the rest is dropped, not rounded: 90061 seconds is 1 day, 1 hour, 1
// minute and 1 second, and gives "1d 1h".
std::string TextConversions::formatTimer(std::int64_t seconds) {
    if (seconds < 0) return "0m 0s";
    const std::int64_t days = seconds / 86400;
    const std::int64_t hours = (seconds / 3600) % 24;
    const std::int64_t minutes = (seconds / 60) % 60;
    if (days > 0) return text::format("{0}d {1}h", days, hours);
    if (hours > 0) return text::format("{0}h {1}m", hours, minutes);
    return text::format("{0}m {1}s", minutes, seconds % 60);
}

// Hours do not wrap at a day: 90000 seconds fills the format with 25, 0 and 0.
std::string TextConversions::formatTimerHours(std::int64_t seconds, std::string_view format) {
    if (seconds < 0) seconds = 0;
    return text::format(format, seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

// Minutes run past 59 in the same way: 3700 seconds gives 61 and 40.
std::string TextConversions::formatTimerMinutes(std::int64_t seconds, std::string_view format) {
    if (seconds < 0) seconds = 0;
    return text::format(format, seconds / 60, seconds % 60);
}

float TextConversions::cutToOneDecimal(float f) {
    return std::trunc(f * 10.0f) / 10.0f;
}
float TextConversions::cutToTwoDecimals(float f) {
    return std::trunc(f * 100.0f) / 100.0f;
}
float TextConversions::cutToThreeDecimals(float f) {
    return std::trunc(f * 1000.0f) / 1000.0f;
}

namespace {

// Byte offsets of the first `count` UTF-8 characters (continuation bytes do not start one).
std::size_t byteLengthOfChars(std::string_view s, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // This byte starts the character after the first `count`, so its offset is the length
            // of the wanted prefix. A two-byte letter followed by "x" gives 2 for a count of 1.
            if (chars == count) return i;
            ++chars;
        }
    }
    return s.size();
}

std::size_t charCount(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

}  // namespace

std::string TextConversions::cutString(std::string_view str, int maxlength) {
    // The count is compared as a signed number, so a negative maxlength counts as too short for
    // any text.
    if (static_cast<std::int64_t>(charCount(str)) <= maxlength) return std::string(str);
    // With maxlength 10, a 12-character text keeps 7 characters before the dots. Below 3 nothing
    // is kept, and the three dots alone are then longer than maxlength.
    const auto keep = static_cast<std::size_t>(std::max(maxlength - 3, 0));
    return std::string(str.substr(0, byteLengthOfChars(str, keep))) + "...";
}

std::string TextConversions::escapeForUrl(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 3);
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up would be negative and c >> 4 would index
        // outside the digit table. Each byte of a multi-byte character is escaped on its own, so
        // "é" becomes "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHexDigits[c >> 4]);
            out.push_back(kHexDigits[c & 0xF]);
        }
    }
    return out;
}

std::string TextConversions::toHex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out.push_back(kHexDigits[b >> 4]);
        out.push_back(kHexDigits[b & 0xF]);
    }
    return out;
}

std::vector<std::uint8_t> TextConversions::hexToBytes(std::string_view hex) {
    std::string digits;
    digits.reserve(hex.size() + 1);
    for (char c : hex) {
        if (c != ' ') digits.push_back(c);
    }
    // Padding makes the length even, so digits[i + 1] below always exists. A lone "A" becomes
    // "0A".
    if (digits.size() % 2 != 0) digits.insert(digits.size() - 1, 1, '0');
    std::vector<std::uint8_t> bytes;
    bytes.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = hexValue(digits[i]);
        const int low = hexValue(digits[i + 1]);
        // One bad digit discards the bytes already decoded too, so callers get either the whole
        // text or nothing.
        if (high < 0 || low < 0) {
            log::warn("strToHexByte: not a hex text: " + std::string(hex));
            return {};
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::array<std::uint8_t, 8> TextConversions::toBigEndianBytes(std::uint64_t v) {
    std::array<std::uint8_t, 8> bytes{};
    // Filling from the last index by shifting gives the same order on every machine: 0x0102 ends
    // in 01 02 after six zero bytes.
    for (int i = 7; i >= 0; --i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v & 0xFF);
        v >>= 8;
    }
    return bytes;
}

}  // namespace slots
