/*
 * Converts date-times between whole seconds on the system clock and text, in both directions.
 * Writing splits the seconds into calendar fields, in local time or UTC, then prints the stored
 * form or walks a custom pattern run by run. Reading trims the text, tries the ISO form and then
 * the en-US form on a fresh cursor each, checks the fields, and turns them back into seconds.
 * Fields is the meeting point of both directions, and a parser must pass validDate before it
 * converts them, because the conversions do not check ranges themselves.
 */
#include "shell/date_time_text.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <ctime>

#include "platform/core/log.hpp"

namespace slots::text {

namespace {

// The defaults matter to the parsers: a text with only a date leaves hour, minute and second at 0,
// so it reads as midnight. The parsers never fill weekday; only formatting uses it, after fieldsOf
// has set it.
struct Fields {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int weekday = 1;  // 0 = Sunday
};

// Returns false and leaves f untouched when the C library cannot represent the time, for example
// when the year does not fit the int in tm.
bool toFields(DateTime t, bool utc, Fields& f) {
    const auto seconds = static_cast<std::time_t>(t.time_since_epoch().count());
    std::tm tm{};
    if ((utc ? gmtime_r(&seconds, &tm) : localtime_r(&seconds, &tm)) == nullptr) return false;
    // tm counts years from 1900 and months from 0, so 2026 arrives as 126 and December as 11.
    f.year = tm.tm_year + 1900;
    f.month = tm.tm_mon + 1;
    f.day = tm.tm_mday;
    f.hour = tm.tm_hour;
    f.minute = tm.tm_min;
    f.second = tm.tm_sec;
    f.weekday = tm.tm_wday;
    return true;
}

Fields fieldsOf(DateTime t, bool utc) {
    Fields f;
    if (!toFields(t, utc, f)) {
        // Outside what the C library converts: fall back to the calendar of UTC, which chrono knows.
        const auto days = std::chrono::floor<std::chrono::days>(t);
        // The floor above rounds towards the past, which keeps the time of day non-negative before
        // 1970: one second before the epoch is day -1 at 23:59:59, not day 0 at minus one second.
        const std::chrono::year_month_day ymd{days};
        const std::chrono::hh_mm_ss hms{t - days};
        f.year = static_cast<int>(ymd.year());
        f.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
        f.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
        f.hour = static_cast<int>(hms.hours().count());
        f.minute = static_cast<int>(hms.minutes().count());
        f.second = static_cast<int>(hms.seconds().count());
        f.weekday = static_cast<int>(std::chrono::weekday{days}.c_encoding());
    }
    return f;
}

// Pure calendar arithmetic with no time zone. The fields must already be a real date.
DateTime fromUtcFields(const Fields& f) {
    using namespace std::chrono;
    const sys_days days{year{f.year} / month{static_cast<unsigned>(f.month)} /
                        day{static_cast<unsigned>(f.day)}};
    return DateTime{days + hours{f.hour} + minutes{f.minute} + seconds{f.second}};
}

std::optional<DateTime> fromLocalFields(const Fields& f) {
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // A negative value lets mktime work out whether daylight saving applies on that date. The 0
    // left by the initialiser would declare standard time and shift summer times by an hour in
    // zones that have it.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) {
        // mktime gives -1 for failure and for one second before 1970; tell them apart.
        std::tm check{};
        if (localtime_r(&t, &check) == nullptr || check.tm_year != f.year - 1900 || check.tm_mday != f.day) {
            return std::nullopt;
        }
    }
    return DateTime{std::chrono::seconds{static_cast<std::int64_t>(t)}};
}

// Rejects dates that do not exist instead of letting mktime roll them over: 29 February passes for
// 2024 but not for 2023, where mktime would give 1 March. Second 60 is refused too.
bool validDate(const Fields& f) {
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1) return false;
    const std::chrono::year_month_day ymd{std::chrono::year{f.year},
                                          std::chrono::month{static_cast<unsigned>(f.month)},
                                          std::chrono::day{static_cast<unsigned>(f.day)}};
    return ymd.ok() && f.hour >= 0 && f.hour < 24 && f.minute >= 0 && f.minute < 60 && f.second >= 0 &&
           f.second < 60;
}

// A small cursor over the text being read.
struct Reader {
    std::string_view s;
    // Never moves past s.size(). skipSpaces and acceptWord rely on this, since substr throws for a
    // start beyond the end and the unsigned subtraction would wrap.
    std::size_t p = 0;

    // Its own copy: the composite formats have one too, and a batched build compiles both together.
    [[nodiscard]] static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    [[nodiscard]] bool done() const { return p >= s.size(); }
    // The '\0' at the end is neither a digit nor a character the parsers accept, so reads stop
    // there without a separate length check.
    [[nodiscard]] char peek() const { return done() ? '\0' : s[p]; }
    bool accept(char c) {
        if (peek() != c) return false;
        ++p;
        return true;
    }
    // Reads between minDigits and maxDigits decimal digits.
    bool number(int minDigits, int maxDigits, int& value) {
        int count = 0;
        value = 0;
        while (count < maxDigits && isDigit(peek())) {
            value = value * 10 + (s[p++] - '0');
            ++count;
        }
        return count >= minDigits;
    }
    // Newer locale data writes a narrow no-break space before "PM"; a no-break space is also seen.
    void skipSpaces() {
        while (true) {
            if (peek() == ' ') {
                ++p;
            } else if (s.substr(p, 3) == "\xE2\x80\xAF") {
                p += 3;
            } else if (s.substr(p, 2) == "\xC2\xA0") {
                p += 2;
            } else {
                return;
            }
        }
    }
};

std::optional<DateTime> parseIso(std::string_view text) {
    Reader r{text};
    Fields f;
    if (!r.number(4, 4, f.year) || !r.accept('-') || !r.number(2, 2, f.month) || !r.accept('-') ||
        !r.number(2, 2, f.day)) {
        return std::nullopt;
    }
    // The time is optional, but once the separator is there, hours and minutes must follow.
    // Seconds and their fraction may be missing.
    if (r.accept('T') || r.accept(' ')) {
        if (!r.number(2, 2, f.hour) || !r.accept(':') || !r.number(2, 2, f.minute)) return std::nullopt;
        if (r.accept(':')) {
            if (!r.number(2, 2, f.second)) return std::nullopt;
            if (r.accept('.') || r.accept(',')) {
                // The fraction is checked for digits and then dropped, because DateTime holds
                // whole seconds: "18:30:05.987" reads as 18:30:05.
                int ignored = 0;
                if (!r.number(1, 9, ignored)) return std::nullopt;
            }
        }
    }
    if (!validDate(f)) return std::nullopt;
    // Nothing after the fields means no zone, so they are local time. From here on the fields are
    // taken as UTC and corrected by the offset.
    if (r.done()) return fromLocalFields(f);
    if (r.accept('Z') || r.accept('z')) return r.done() ? std::optional(fromUtcFields(f)) : std::nullopt;
    const char sign = r.peek();
    if (sign != '+' && sign != '-') return std::nullopt;
    ++r.p;
    int offsetHours = 0;
    int offsetMinutes = 0;
    if (!r.number(2, 2, offsetHours)) return std::nullopt;
    // The colon is optional, so "+05:30" and "+0530" both give 19800 seconds, and a bare "+05"
    // leaves the minutes at 0.
    r.accept(':');
    if (!r.done() && !r.number(2, 2, offsetMinutes)) return std::nullopt;
    if (!r.done() || offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
    const std::chrono::seconds offset{(offsetHours * 3600 + offsetMinutes * 60) * (sign == '-' ? -1 : 1)};
    // The offset says how far the written time is ahead of UTC, so it is subtracted:
    // 18:30:05+02:00 becomes 16:30:05 UTC.
    return fromUtcFields(f) - offset;
}

// Ignores the case of ASCII letters in the text, but word itself must be in capitals. The cursor
// moves only on a full match, so after "PM" fails, "AM" is tried at the same place.
bool acceptWord(Reader& r, std::string_view word) {
    if (r.s.size() - r.p < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = r.s[r.p + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i]) return false;
    }
    r.p += word.size();
    return true;
}

// "M/d/yyyy h:mm:ss tt", as the en-US general date-time form writes it; the time part may also be
// missing, lack its seconds or be in 24-hour form.
std::optional<DateTime> parseEnUs(std::string_view text) {
    Reader r{text};
    Fields f;
    if (!r.number(1, 2, f.month) || !r.accept('/') || !r.number(1, 2, f.day) || !r.accept('/') ||
        !r.number(4, 4, f.year)) {
        return std::nullopt;
    }
    r.skipSpaces();
    if (!r.done()) {
        if (!r.number(1, 2, f.hour) || !r.accept(':') || !r.number(2, 2, f.minute)) return std::nullopt;
        if (r.accept(':') && !r.number(2, 2, f.second)) return std::nullopt;
        r.skipSpaces();
        if (!r.done()) {
            const bool pm = acceptWord(r, "PM");
            if (!pm && !acceptWord(r, "AM")) return std::nullopt;
            if (f.hour < 1 || f.hour > 12) return std::nullopt;
            // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM
            // gives 12 and 6 PM gives 18. Without a marker the hour stays as written, and
            // validDate limits it to 0 to 23.
            f.hour = f.hour % 12 + (pm ? 12 : 0);
            r.skipSpaces();
            if (!r.done()) return std::nullopt;
        }
    }
    if (!validDate(f)) return std::nullopt;
    return fromLocalFields(f);
}

constexpr std::array<std::string_view, 12> kMonthNames{"January",   "February", "March",    "April",
                                                       "May",       "June",     "July",     "August",
                                                       "September", "October",  "November", "December"};
// Starts with Sunday because both tm_wday and c_encoding count from Sunday as 0.
constexpr std::array<std::string_view, 7> kDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

// Only ever lengthens: 7 at width 2 gives "07", while 2026 at width 3 stays "2026".
std::string padded(int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

// The invariant culture's standard date-time patterns, for one-letter formats.
std::string_view standardDatePattern(char c) {
    switch (c) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'M':
        case 'm':
            return "MMMM dd";
        case 'Y':
        case 'y':
            return "yyyy MMMM";
        default:
            return {};
    }
}

}  // namespace

std::string formatDateTime(DateTime t) {
    const Fields f = fieldsOf(t, false);
    std::array<char, 48> buffer{};
    // Four-digit padding is what parseIso demands when reading back: the year 7 must be written
    // "0007".
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day,
                  f.hour, f.minute, f.second);
    return buffer.data();
}

std::string formatDateTime(DateTime t, std::string_view format, bool utc) {
    if (format.size() == 1) {
        const std::string_view pattern = standardDatePattern(format[0]);
        if (pattern.empty()) {
            log::warn("date format \"" + std::string(format) + "\" is not known");
            return formatDateTime(t);
        }
        return formatDateTime(t, pattern, utc);
    }
    const Fields f = fieldsOf(t, utc);
    // Midnight and noon both show as 12, and 13 shows as 1.
    const int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        // The length of a run of equal letters selects the form: "M" gives 3, "MM" 03, "MMM" Mar
        // and "MMMM" March.
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == ch) ++run;
        const int n = static_cast<int>(run);
        switch (ch) {
            case 'y':
                // One or two letters keep only the last two digits of the year: 2005 gives "5" for
                // "y" and "05" for "yy". Longer runs print the whole year.
                out += n == 1 || n == 2 ? padded(f.year % 100, n) : padded(f.year, n);
                break;
            case 'M':
                if (n >= 4) {
                    out += kMonthNames[static_cast<std::size_t>(f.month - 1)];
                } else if (n == 3) {
                    out += kMonthNames[static_cast<std::size_t>(f.month - 1)].substr(0, 3);
                } else {
                    out += padded(f.month, n);
                }
                break;
            case 'd':
                if (n >= 4) {
                    out += kDayNames[static_cast<std::size_t>(f.weekday)];
                } else if (n == 3) {
                    out += kDayNames[static_cast<std::size_t>(f.weekday)].substr(0, 3);
                } else {
                    out += padded(f.day, n);
                }
                break;
            case 'H':
                out += padded(f.hour, std::min(n, 2));
                break;
            case 'h':
                out += padded(hour12, std::min(n, 2));
                break;
            case 'm':
                out += padded(f.minute, std::min(n, 2));
                break;
            case 's':
                out += padded(f.second, std::min(n, 2));
                break;
            case 'f':
                out.append(run, '0');  // whole seconds: the fraction is always zero
                break;
            case 'F':
                break;
            case 't':
                out += n == 1 ? (f.hour < 12 ? "A" : "P") : (f.hour < 12 ? "AM" : "PM");
                break;
            case '\'':
            case '"': {
                // Copies up to the matching quote and steps past it, so pattern letters inside are
                // not expanded. An unclosed quote takes the rest of the format. The run length is
                // ignored here, hence the continue.
                std::size_t j = i + 1;
                while (j < format.size() && format[j] != ch) out.push_back(format[j++]);
                i = j + 1;
                continue;
            }
            case '\\':
                if (i + 1 < format.size()) out.push_back(format[i + 1]);
                i += 2;
                continue;
            case '%':
                // Prints nothing itself. It makes a lone letter two characters long, so "%d" is
                // the day number while "d" alone picks the standard pattern.
                i += 1;
                continue;
            default:
                out.append(run, ch);
                break;
        }
        i += run;
    }
    return out;
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // No text fits both forms: one needs four digits and a dash, the other one or two digits and a
    // slash. The order therefore does not affect the result.
    auto parsed = parseIso(text);
    if (!parsed) parsed = parseEnUs(text);
    // A zone can move a time past the last year the stored form writes; it would be saved as a text
    // that never reads back, so it is refused now rather than lost at the next start.
    if (parsed) {
        // On a device set to UTC, "9999-12-31T23:59:59-05:00" lands in the year 10000 although its
        // written fields passed validDate.
        const int year = fieldsOf(*parsed, false).year;
        if (year < 1 || year > 9999) return std::nullopt;
    }
    return parsed;
}

DateTime readDateTime(std::string_view text) {
    return parseDateTime(text).value_or(kEarliestDateTime);
}

}  // namespace slots::text
