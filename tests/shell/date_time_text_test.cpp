/*
 * Checks how dates are written to text and read back, both in the ISO form and in an older US form
 * with AM and PM. Parsing yields an optional, while readDateTime turns unreadable text into the
 * earliest date, and the tests hold the two to the same verdict. Text without a zone is read and
 * written as local time, so those round trips do not depend on the zone of the machine; exact
 * instants are checked with a zone in the text or with the UTC flag of formatDateTime.
 */
#include "shell/date_time_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/composite_format.hpp"

namespace slots::text {
namespace {

using namespace std::chrono;

// Builds zero-padded ISO text without a zone and parses it, so 2026, 3, 4, 5, 6, 7 goes through
// "2026-03-04T05:06:07". A parse failure is reported here, and the earliest date is returned so
// the calling test can go on.
DateTime localDateTime(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    const auto parsed = parseDateTime(format("{0:0000}-{1:00}-{2:00}T{3:00}:{4:00}:{5:00}", y,
                                             static_cast<int>(mo), static_cast<int>(d), h, mi, s));
    EXPECT_TRUE(parsed.has_value());
    return parsed.value_or(kEarliestDateTime);
}

TEST(DateTimeText, WritesIsoAndReadsItBack) {
    // Includes a leap day, the epoch itself and the second before it, where the count of seconds
    // turns negative.
    const std::vector<DateTime> moments = {
        DateTime{sys_days{2026y / 12 / 23} + 18h + 30min + 5s},
        DateTime{sys_days{2024y / 2 / 29} + 23h + 59min + 59s},
        DateTime{sys_days{1970y / 1 / 1}},
        DateTime{sys_days{1969y / 12 / 31} + 23h + 59min + 59s},
        DateTime{sys_days{2099y / 7 / 4} + 12h},
    };
    for (const auto t : moments) {
        const std::string written = formatDateTime(t);
        // The ISO form is always 19 characters here, with the T at index 10; the ASSERT guards the
        // indexing below.
        ASSERT_EQ(written.size(), 19u) << written;
        EXPECT_EQ(written[10], 'T');
        EXPECT_EQ(parseDateTime(written), t) << written;
    }
    EXPECT_EQ(formatDateTime(localDateTime(2026, 12, 23, 18, 30, 5)), "2026-12-23T18:30:05");
}

TEST(DateTimeText, ReadsTheOlderEnUsForm) {
    // 12 AM must become hour 0 and 12:30 PM must stay at 12. Other rows cover lower-case pm,
    // missing seconds, a narrow no-break space before PM, a date alone, and fractions of a second,
    // which are dropped.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12/3/2026 6:05:09 PM", "2026-12-03T18:05:09"},
        {"1/15/2025 12:00:00 AM", "2025-01-15T00:00:00"},
        {"1/15/2025 12:30:00 PM", "2025-01-15T12:30:00"},
        {"7/4/2026 11:59:59 pm", "2026-07-04T23:59:59"},
        {"07/04/2026 09:15 AM", "2026-07-04T09:15:00"},
        {"12/3/2026 6:05:09\xE2\x80\xAFPM", "2026-12-03T18:05:09"},
        {"2/29/2024", "2024-02-29T00:00:00"},
        {"2026-12-23 08:00:00", "2026-12-23T08:00:00"},
        {"2026-12-23T08:00:00.1234567", "2026-12-23T08:00:00"},
        {"2026-05-01", "2026-05-01T00:00:00"},
    };
    for (const auto& [stored, expected] : cases) {
        const auto t = parseDateTime(stored);
        ASSERT_TRUE(t.has_value()) << stored;
        EXPECT_EQ(formatDateTime(*t), expected) << stored;
    }
}

TEST(DateTimeText, ZonesAreHonoured) {
    const DateTime t{sys_days{2026y / 12 / 23} + 18h + 30min + 5s};
    EXPECT_EQ(parseDateTime("2026-12-23T18:30:05Z"), t);
    // The offset is subtracted to reach UTC: 20:30:05 less 2 hours is 18:30:05, and below,
    // 13:00:05 plus 5 hours 30 is the same moment.
    EXPECT_EQ(parseDateTime("2026-12-23T20:30:05+02:00"), t);
    EXPECT_EQ(parseDateTime("2026-12-23T13:00:05-0530"), t);
}

TEST(DateTimeText, UnreadableTextIsTheEarliestDate) {
    // Apart from plain junk, these rows have the right shape but an impossible value: month 13, 30
    // February, hours 13 and 0 on a twelve-hour clock, 29 February in a common year, hour 24.
    const std::vector<std::string> bad = {"",
                                          "not a date",
                                          "23.12.2026 18:30:05",
                                          "13/1/2026 1:00:00 PM",
                                          "2/30/2026 1:00:00 PM",
                                          "1/1/2026 13:00:00 PM",
                                          "1/1/2026 0:00:00 AM",
                                          "2026-02-29T00:00:00",
                                          "2026-12-23T24:00:00",
                                          "2026-12-23T18:30:05 junk",
                                          "2026-12-23T18:30:05+99:00",
                                          // past the year 9999 once its zone is applied
                                          "9999-12-31T23:59-12",
                                          "9999-12-31T23:59:59-14:00"};
    for (const auto& text : bad) {
        EXPECT_FALSE(parseDateTime(text).has_value()) << text;
        EXPECT_TRUE(isEarliest(readDateTime(text))) << text;
    }
    // The earliest date written back to the store still reads as the earliest, whatever the zone.
    EXPECT_TRUE(isEarliest(readDateTime(formatDateTime(kEarliestDateTime))));
    // Time measured from a lost date is long, so timed rewards count as due rather than just claimed.
    EXPECT_GT(DateTime{sys_days{2026y / 1 / 1}} - readDateTime("garbage"), hours{24 * 365 * 2000});
}

TEST(DateTimeText, CustomFormatsWriteEachFieldAsAsked) {
    const DateTime t{seconds{1637263620}};  // 2021-11-18 19:27:00 UTC
    EXPECT_EQ(formatDateTime(t, "h:mm tt MMM dd, yyyy", true), "7:27 PM Nov 18, 2021");
    EXPECT_EQ(formatDateTime(t, "yyyy-MM-dd", true), "2021-11-18");
    // The quoted h is copied as a letter instead of being read as an hour field.
    EXPECT_EQ(formatDateTime(t, "dddd, d MMMM yy HH'h'", true), "Thursday, 18 November 21 19h");
    // A lone "s" selects the whole sortable ISO form, not the seconds field.
    EXPECT_EQ(formatDateTime(t, "s", true), "2021-11-18T19:27:00");
    const DateTime midnight{sys_days{2021y / 1 / 2}};
    EXPECT_EQ(formatDateTime(midnight, "h:mm t", true), "12:00 A");
    EXPECT_EQ(formatDateTime(localDateTime(2026, 3, 4, 5, 6, 7), "yyyy-MM-dd HH:mm:ss"),
              "2026-03-04 05:06:07");
}

}  // namespace
}  // namespace slots::text
