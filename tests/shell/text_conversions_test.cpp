/*
 * Fixes the results of the TextConversions functions for amounts, timers, cut decimals and
 * strings, URL escaping and hex. The functions are static and get literal inputs, so a failing
 * line points straight at one conversion. Formatting and joining are also run on four threads at
 * once, with each result compared to text put together from std::to_string. For unreadable hex the
 * log is part of the expected behaviour, as the returned bytes are merely empty.
 */
#include "shell/text_conversions.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.hpp"

namespace slots {
namespace {

TEST(TextConversions, FormatCurrencyAmountSwitchesUnitPastEachThreshold) {
    // The thresholds are compared with the amount itself and not with its rounded form: 999999
    // stays in thousands although it reads 1,000K. At most two decimals are kept, so 12345 becomes
    // 12.345 and then 12.35K. Whole results lose their decimals, as 1M shows for 1000001.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "0"},
        {999, "999"},
        {-5000, "-5,000"},
        {1000, "1K"},
        {1500, "1.5K"},
        {12345, "12.35K"},
        {999999, "1,000K"},  // 999.999 shows with two places
        {1000000, "1M"},
        {1000001, "1M"},
        {2500000, "2.5M"},
        {1000000000, "1B"},
        {1000000001, "1B"},
        {1234567890, "1.23B"},
        {5000000000000, "5,000B"},
    };
    for (const auto& [amount, expected] : cases) {
        EXPECT_EQ(TextConversions::formatCurrencyAmount(amount, "#,##0.##"), expected) << amount;
    }
    // Zeros in the pattern force their places, where # above leaves them out.
    EXPECT_EQ(TextConversions::formatCurrencyAmount(1500, "0.00"), "1.50K");
}

TEST(TextConversions, TimersPickTheirUnitsAndClampNegativeTime) {
    // The unit pair changes exactly at 3600 and 86400. Seconds are no longer shown from one hour
    // on, nor minutes from one day on, so 86399 reads 23h 59m.
    const std::vector<std::pair<std::int64_t, std::string>> timer = {
        {-1, "0m 0s"},   {0, "0m 0s"},       {59, "0m 59s"},   {60, "1m 0s"},    {3599, "59m 59s"},
        {3600, "1h 0m"}, {86399, "23h 59m"}, {86400, "1d 0h"}, {90061, "1d 1h"}, {864000, "10d 0h"},
    };
    for (const auto& [seconds, expected] : timer)
        EXPECT_EQ(TextConversions::formatTimer(seconds), expected) << seconds;

    // The formatter splits the time into hours, minutes and seconds for {0}, {1} and {2}: 3661 = 1
    // * 3600 + 1 * 60 + 1.
    EXPECT_EQ(TextConversions::formatTimerHours(3661, "{0:00}:{1:00}:{2:00}"), "01:01:01");
    EXPECT_EQ(TextConversions::formatTimerHours(360000, "{0:00}:{1:00}:{2:00}"), "100:00:00");
    EXPECT_EQ(TextConversions::formatTimerHours(-5, "{0:00}:{1:00}:{2:00}"), "00:00:00");
    EXPECT_EQ(TextConversions::formatTimerHours(5, "{0:00}h {1:00}m {2:00}s"), "00h 00m 05s");
    EXPECT_EQ(TextConversions::formatTimerMinutes(125, "{0:00}:{1:00}"), "02:05");
    // Without an hours place the minutes run past 59: 3600 / 60 = 60.
    EXPECT_EQ(TextConversions::formatTimerMinutes(3600, "{0:00}:{1:00}"), "60:00");
    EXPECT_EQ(TextConversions::formatTimerMinutes(-1, "{0:00}:{1:00}"), "00:00");
}

TEST(TextConversions, GetFloatCutsTowardZero) {
    EXPECT_FLOAT_EQ(TextConversions::cutToOneDecimal(1.99f), 1.9f);
    // Cutting drops digits on both sides of zero; rounding would give -2.0, and so would rounding
    // down.
    EXPECT_FLOAT_EQ(TextConversions::cutToOneDecimal(-1.99f), -1.9f);
    EXPECT_FLOAT_EQ(TextConversions::cutToTwoDecimals(0.129f), 0.12f);
    EXPECT_FLOAT_EQ(TextConversions::cutToTwoDecimals(-0.129f), -0.12f);
    EXPECT_FLOAT_EQ(TextConversions::cutToThreeDecimals(2.0009f), 2.0f);
    EXPECT_FLOAT_EQ(TextConversions::cutToThreeDecimals(12.34567f), 12.345f);
}

TEST(TextConversions, CutStringCountsCharacters) {
    EXPECT_EQ(TextConversions::cutString("abcdefghij", 8), "abcde...");
    EXPECT_EQ(TextConversions::cutString("abcdefgh", 8), "abcdefgh");
    EXPECT_EQ(TextConversions::cutString("", 0), "");
    // Length is counted in UTF-8 characters, not bytes: 8 - 3 leaves room for five, which take
    // seven bytes here. Cutting by bytes could split a two-byte letter.
    EXPECT_EQ(TextConversions::cutString("\xC3\xB1"
                                "and\xC3\xBA"
                                "es_xy",
                                8),
              "\xC3\xB1"
              "and\xC3\xBA...");
    // With no room beside the dots the text disappears completely, but the dots are not shortened.
    EXPECT_EQ(TextConversions::cutString("abcdef", 2), "...");
}

TEST(TextConversions, TextsBuiltOnSeveralThreadsAtOnceNeverMix) {
    EXPECT_EQ(TextConversions::format("{0}h {1}m", 1, 0), "1h 0m");
    // Numbers are joined in their short form, so the float 0.1f does not show its binary rounding
    // error.
    EXPECT_EQ(TextConversions::concat("Lv", 3, " x", 2.5, " ", 0.1f), "Lv3 x2.5 0.1");

    // Texts made at the same time on several threads never mix.
    std::vector<std::thread> threads;
    // Threads write to separate elements and the main thread reads after joining, so the counting
    // itself cannot race.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 2000; ++i) {
                if (TextConversions::format("{0}-{1}", t, i) != std::to_string(t) + "-" + std::to_string(i))
                    ++wrong[t];
                if (TextConversions::concat(t, "/", i) != std::to_string(t) + "/" + std::to_string(i)) ++wrong[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(TextConversions, UrlEscapingWritesSpacesAsPercent20) {
    // A literal plus must become %2B, since many form decoders read a bare plus as a space.
    EXPECT_EQ(TextConversions::escapeForUrl("a b+c@d.com"), "a%20b%2Bc%40d.com");
    EXPECT_EQ(TextConversions::escapeForUrl("-_.~AZaz09"), "-_.~AZaz09");
    // Escaping works byte by byte, so one two-byte letter gives two escapes.
    EXPECT_EQ(TextConversions::escapeForUrl("\xC3\xA9&="), "%C3%A9%26%3D");
}

TEST(TextConversions, HexTextAndBytesConvertBothWaysAndBadHexIsLogged) {
    EXPECT_EQ(TextConversions::toHex({0x00, 0x0A, 0xFF}), "000AFF");
    EXPECT_EQ(TextConversions::toHex({}), "");

    using Bytes = std::vector<std::uint8_t>;
    // Spaces between the digits are skipped, and small and capital letters are both accepted.
    EXPECT_EQ(TextConversions::hexToBytes("0A ff"), (Bytes{0x0A, 0xFF}));
    EXPECT_EQ(TextConversions::hexToBytes("ABC"), (Bytes{0xAB, 0x0C}));
    EXPECT_EQ(TextConversions::hexToBytes("F"), (Bytes{0x0F}));
    EXPECT_EQ(TextConversions::hexToBytes(""), Bytes{});
    // Emptied first, so that the message found below comes from this conversion.
    log::clearMessages();
    EXPECT_EQ(TextConversions::hexToBytes("zz"), Bytes{});
    EXPECT_NE(log::lastMessages().find("not a hex text"), std::string::npos);

    const std::array<std::uint8_t, 8> expected{1, 2, 3, 4, 5, 6, 7, 8};
    // Big-endian order: the highest byte, 0x01, lands at index 0.
    EXPECT_EQ(TextConversions::toBigEndianBytes(0x0102030405060708ull), expected);
}

}  // namespace
}  // namespace slots
