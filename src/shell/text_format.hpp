#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// Every number and date text of the game is written here, with the meanings the game's format strings
// have always had: composite formats ("{0}", "{0:00}", "{1:#,##0.#0}", "{0}h {1}m"), custom numeric
// formats ("#,##0", "#,##0.##", "+#,##0", "0,0") and a few standard ones ("D2", "F6", "N0", "X2"), all in
// the invariant culture. Floats and doubles are kept apart on purpose: a float is rounded to 7
// significant digits before formatting, a double to 15, and widening a float first would change texts.
namespace slots::text {

// One argument of a composite format.
using Arg = std::variant<int, std::int64_t, float, double, std::string>;

// Composite format: "{index[,alignment][:format]}" items filled from args, "{{" and "}}" for braces.
// A malformed item or a missing argument is logged and its text is kept as written, so a bad template
// shows up on screen instead of stopping the game.
[[nodiscard]] std::string format(std::string_view composite, std::initializer_list<Arg> args);

// The same with arguments gathered at run time.
[[nodiscard]] std::string formatArgs(std::string_view composite, std::span<const Arg> args);

// Any integer, floating, text or bool value as an argument; bools read "True" and "False".
template <typename T>
[[nodiscard]] Arg makeArg(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Arg(std::string(value ? "True" : "False"));
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return Arg(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return Arg(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        if constexpr (sizeof(T) < sizeof(std::int64_t) && (std::is_signed_v<T> || sizeof(T) < sizeof(int))) {
            return Arg(static_cast<int>(value));
        } else {
            return Arg(static_cast<std::int64_t>(value));
        }
    } else if constexpr (std::is_same_v<T, Arg>) {
        return value;
    } else {
        return Arg(std::string(std::string_view(value)));
    }
}

template <typename... Args>
[[nodiscard]] std::string format(std::string_view composite, const Args&... args) {
    return format(composite, {makeArg(args)...});
}

// A single value with a format string (custom or standard); an empty format is the general form.
[[nodiscard]] std::string formatNumber(int value, std::string_view format);
[[nodiscard]] std::string formatNumber(std::int64_t value, std::string_view format);
[[nodiscard]] std::string formatNumber(float value, std::string_view format);
[[nodiscard]] std::string formatNumber(double value, std::string_view format);
[[nodiscard]] std::string formatArg(const Arg& value, std::string_view format);

// The general form "{0}": integers in decimal, a double as its shortest round-trip text, a float as
// the shortest text that reads back as the same float ("1E+15" style exponents past 15 digits for a
// double and 7 for a float), "NaN", "Infinity", "-Infinity".
[[nodiscard]] std::string toText(int value);
[[nodiscard]] std::string toText(std::int64_t value);
[[nodiscard]] std::string toText(float value);
[[nodiscard]] std::string toText(double value);

// Date-times are whole seconds on the system clock; the text forms are the device's local time.
using DateTime = std::chrono::sys_seconds;

// What an absent or unreadable date-time reads as: midnight of 1 January of the year 1. Any elapsed
// time measured from it is huge, so a lost date counts as "long ago", never as "just now".
inline constexpr DateTime kEarliestDateTime{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};

[[nodiscard]] inline bool isEarliest(DateTime t) {
    return t <= kEarliestDateTime;
}

// The stored form: "2026-12-23T18:30:05", local time, no zone.
[[nodiscard]] std::string formatDateTime(DateTime t);

// A date-time with a custom date format in the invariant culture: "yyyy-MM-dd", "h:mm tt MMM dd, yyyy"
// (yyyy yy y MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s tt t, quoted or \-escaped literals).
// The local clock is used unless `utc` is set.
[[nodiscard]] std::string formatDateTime(DateTime t, std::string_view format, bool utc = false);

// Reads the stored form (also with a space for "T", fractional seconds, or a "Z"/"+hh:mm" zone) and,
// for texts saved by older versions, the en-US general form "12/3/2026 6:05:09 PM". Times without a
// zone are local. Anything else gives nullopt.
[[nodiscard]] std::optional<DateTime> parseDateTime(std::string_view text);

// parseDateTime, with kEarliestDateTime for text that cannot be read.
[[nodiscard]] DateTime readDateTime(std::string_view text);

}  // namespace slots::text
