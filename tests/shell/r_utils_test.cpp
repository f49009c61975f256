/*
 * Pins down the exact text and bytes that the RUtils conversions give for money, timers, decimals,
 * shortened strings, URLs and hex. The tests call static functions with literal inputs, so they
 * need no fixture. One test runs the two text builders on four threads at once and compares the
 * results with plain std::to_string text. Bad hex is also checked through the log, because its
 * return value alone looks like that of empty text.
 */
#include "shell/r_utils.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.hpp"

namespace slots {
namespace {

TEST(RUtils, FormatCurrencyAmountSwitchesUnitPastEachThreshold) {
    // The unit is picked before rounding: 999999 is below a million, so it is divided by 1000, and
    // 999.999 then rounds up to 1,000K instead of 1M. B is the largest unit, so beyond it the
    // number in front grows, as in 5,000B. The negative -5000 gets no unit.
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
        EXPECT_EQ(RUtils::formatCurrencyAmount(amount, "#,##0.##"), expected) << amount;
    }
    EXPECT_EQ(RUtils::formatCurrencyAmount(1500, "0.00"), "1.50K");
}

TEST(RUtils, TimersPickTheirUnitsAndClampNegativeTime) {
    // Two neighbouring units are shown and the rest is dropped: 90061 s is 1 day, 1 hour, 1 minute
    // and 1 second, but reads 1d 1h.
    const std::vector<std::pair<std::int64_t, std::string>> timer = {
        {-1, "0m 0s"},   {0, "0m 0s"},       {59, "0m 59s"},   {60, "1m 0s"},    {3599, "59m 59s"},
        {3600, "1h 0m"}, {86399, "23h 59m"}, {86400, "1d 0h"}, {90061, "1d 1h"}, {864000, "10d 0h"},
    };
    for (const auto& [seconds, expected] : timer)
        EXPECT_EQ(RUtils::formatTimer(seconds), expected) << seconds;

    EXPECT_EQ(RUtils::formatTimerHours(3661, "{0:00}:{1:00}:{2:00}"), "01:01:01");
    // Hours are the top unit here and do not roll over into days: 360000 / 3600 = 100.
    EXPECT_EQ(RUtils::formatTimerHours(360000, "{0:00}:{1:00}:{2:00}"), "100:00:00");
    EXPECT_EQ(RUtils::formatTimerHours(-5, "{0:00}:{1:00}:{2:00}"), "00:00:00");
    EXPECT_EQ(RUtils::formatTimerHours(5, "{0:00}h {1:00}m {2:00}s"), "00h 00m 05s");
    EXPECT_EQ(RUtils::formatTimerMins(125, "{0:00}:{1:00}"), "02:05");
    EXPECT_EQ(RUtils::formatTimerMins(3600, "{0:00}:{1:00}"), "60:00");
    EXPECT_EQ(RUtils::formatTimerMins(-1, "{0:00}:{1:00}"), "00:00");
}

TEST(RUtils, GetFloatCutsTowardZero) {
    EXPECT_FLOAT_EQ(RUtils::getFloat1(1.99f), 1.9f);
    EXPECT_FLOAT_EQ(RUtils::getFloat1(-1.99f), -1.9f);
    EXPECT_FLOAT_EQ(RUtils::getFloat2(0.129f), 0.12f);
    EXPECT_FLOAT_EQ(RUtils::getFloat2(-0.129f), -0.12f);
    EXPECT_FLOAT_EQ(RUtils::getFloat3(2.0009f), 2.0f);
    EXPECT_FLOAT_EQ(RUtils::getFloat3(12.34567f), 12.345f);
}

TEST(RUtils, CutStringCountsCharacters) {
    EXPECT_EQ(RUtils::cutString("abcdefghij", 8), "abcde...");
    EXPECT_EQ(RUtils::cutString("abcdefgh", 8), "abcdefgh");
    EXPECT_EQ(RUtils::cutString("", 0), "");
    // Ten characters in twelve bytes. The limit of 8 includes the three dots, so five characters
    // stay. The literal is split because the hex escape would otherwise swallow the letter a after
    // it.
    EXPECT_EQ(RUtils::cutString("\xC3\xB1"
                                "and\xC3\xBA"
                                "es_xy",
                                8),
              "\xC3\xB1"
              "and\xC3\xBA...");
    // A limit shorter than the dots still gives all three of them, so the result can be longer
    // than the limit.
    EXPECT_EQ(RUtils::cutString("abcdef", 2), "...");
}

TEST(RUtils, TextsBuiltOnSeveralThreadsAtOnceNeverMix) {
    EXPECT_EQ(RUtils::formatString("{0}h {1}m", 1, 0), "1h 0m");
    EXPECT_EQ(RUtils::getString("Lv", 3, " x", 2.5, " ", 0.1f), "Lv3 x2.5 0.1");

    // Both builders are shared: texts made at the same time on several threads must not mix.
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so the counters need no lock; they are read only
    // after the joins.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 2000; ++i) {
                if (RUtils::formatString("{0}-{1}", t, i) != std::to_string(t) + "-" + std::to_string(i))
                    ++wrong[t];
                if (RUtils::getString(t, "/", i) != std::to_string(t) + "/" + std::to_string(i)) ++wrong[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(RUtils, UrlEscapingWritesSpacesAsPercent20) {
    EXPECT_EQ(RUtils::escapeStringToUrl("a b+c@d.com"), "a%20b%2Bc%40d.com");
    EXPECT_EQ(RUtils::escapeStringToUrl("-_.~AZaz09"), "-_.~AZaz09");
    EXPECT_EQ(RUtils::escapeStringToUrl("\xC3\xA9&="), "%C3%A9%26%3D");
}

TEST(RUtils, HexTextAndBytesConvertBothWaysAndBadHexIsLogged) {
    EXPECT_EQ(RUtils::toHexString({0x00, 0x0A, 0xFF}), "000AFF");
    EXPECT_EQ(RUtils::toHexString({}), "");

    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(RUtils::strToHexByte("0A ff"), (Bytes{0x0A, 0xFF}));
    // Digits are paired from the left, so an odd last digit becomes a byte of its own: AB, then
    // 0C.
    EXPECT_EQ(RUtils::strToHexByte("ABC"), (Bytes{0xAB, 0x0C}));
    EXPECT_EQ(RUtils::strToHexByte("F"), (Bytes{0x0F}));
    EXPECT_EQ(RUtils::strToHexByte(""), Bytes{});
    log::clearMessages();
    EXPECT_EQ(RUtils::strToHexByte("zz"), Bytes{});
    EXPECT_NE(log::lastMessages().find("not a hex text"), std::string::npos);

    const std::array<std::uint8_t, 8> expected{1, 2, 3, 4, 5, 6, 7, 8};
    // The most significant byte comes first.
    EXPECT_EQ(RUtils::ulongToByte(0x0102030405060708ull), expected);
}

}  // namespace
}  // namespace slots
