#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace slots::text {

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
