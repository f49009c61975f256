/*
 * Pins the exact text that numbers and templates turn into, from fixed inputs and without shared
 * state. Full templates go through formatArgs, which fills numbered placeholders and applies the
 * pattern after the colon. Later tests hand formatNumber a bare pattern, or give toText a value
 * with no pattern at all. The C++ type of an argument is part of what is tested, because float and
 * double, or 32-bit and 64-bit integers, can give different texts for what looks like the same
 * number.
 */
#include "shell/number_format.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "shell/composite_format.hpp"

namespace slots::text {
namespace {

// One table row. The argument at position n fills placeholder {n}, and an argument that no
// placeholder names is ignored: "{1}" with 1 and 2 gives "2".
struct Case {
    std::string composite;
    // The literal decides the type, so 2.5 and 1234567.0f are formatted as double and float.
    // Removing a suffix or a std::int64_t changes which conversion a row covers.
    std::vector<Arg> args;
    std::string expected;
};

// Every template and number format the game's texts use, with the values they are shown with.
TEST(TextFormat, TheGamesTemplatesFillInTheirNumbers) {
    // In a pattern, 0 forces a digit and # drops an unneeded zero, so 1234.5 ends in ".5" under
    // "#,##0.##" but 1.5 gives "1.50" under "#,##0.#0", where the final 0 forces the place before
    // it too. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A negative value that
    // rounds to zero loses its sign, as -0.4 does. A literal plus follows the minus sign, hence
    // "-+1,234". In "{0:0}%" the percent sign stands outside the braces and scales nothing, so
    // that row multiplies by 100 itself.
    const std::vector<Case> cases = {
        {"Unlock at level {0}", {12}, "Unlock at level 12"},
        {"rdm_item_status{0}{1}", {3, 0}, "rdm_item_status30"},
        {"{0:#,##0}", {0}, "0"},
        {"{0:#,##0}", {999}, "999"},
        {"{0:#,##0}", {std::int64_t{1234567}}, "1,234,567"},
        {"{0:#,##0}", {std::int64_t{-9876543210}}, "-9,876,543,210"},
        {"{0:#,##0}", {2.5}, "3"},
        {"{0:#,##0}", {-0.4}, "0"},
        {"{0:#,##0}", {1234567.0f}, "1,234,567"},
        {"{0:#,##0.##}", {1234.5}, "1,234.5"},
        {"{0:#,##0.##}", {0.125}, "0.13"},
        {"{0:#,##0.##}", {1.005}, "1.01"},
        {"{0:#,##0.##}", {1.0}, "1"},
        {"{0:#,##0.##}", {0.001}, "0"},
        {"{0:#,##0.##}", {-0.001}, "0"},
        {"{0:#,##0.##}", {1234567.891}, "1,234,567.89"},
        {"{0:+#,##0}", {1234}, "+1,234"},
        {"{0:+#,##0}", {-1234}, "-+1,234"},
        {"{0:+#,##0}", {0}, "+0"},
        {"{0:00}", {5}, "05"},
        {"{0:00}", {123}, "123"},
        {"{0:00}", {-5}, "-05"},
        {"{0:00}:{1:00}", {7, 30}, "07:30"},
        {"{0:00}:{1:00}:{2:00}", {0, 0, 0}, "00:00:00"},
        {"{0:00}:{1:00}:{2:00}.{3:00}", {1, 2, 3, 4}, "01:02:03.04"},
        {"{0:00}h {1:00}m {2:00}s", {23, 5, 9}, "23h 05m 09s"},
        {"{0:00}h {1:00}m {2:00}s", {100, 0, 0}, "100h 00m 00s"},
        {"{0:0,0}", {std::int64_t{1234567}}, "1,234,567"},
        {"{0:0,0}", {1000}, "1,000"},
        {"{0:0,0}", {5}, "05"},
        {"{0:0,0}", {0}, "00"},
        {"{0:0}", {45.6}, "46"},
        {"{0:0}", {0.5}, "1"},
        {"{0:0}", {-2.5}, "-3"},
        {"{0:0}%", {0.756f * 100.0f}, "76%"},
        {"AUTO SPIN {0}", {25}, "AUTO SPIN 25"},
        {"+{0}", {500}, "+500"},
        {"x{0}", {2}, "x2"},
        {"Lv. {0}", {7}, "Lv. 7"},
        {"{0}{1}", {std::string("Lv"), 3}, "Lv3"},
        {"{0}{1:#,##0.#0}", {std::string("$"), 1.5}, "$1.50"},
        {"{0}{1:#,##0.#0}", {std::string(""), 0.0}, "0.00"},
        {"{0}{1:#,##0.#0}", {std::string("$"), 1234.567}, "$1,234.57"},
        {"{0}{1:#,##0.#0}", {std::string("$"), 0.05}, "$0.05"},
        {"My cash <color=#FFDA28><size=56>{0:#,##0.#0}</size></color>USD",
         {12.3},
         "My cash <color=#FFDA28><size=56>12.30</size></color>USD"},
        {"${0:#,##0.##}", {50.0}, "$50"},
        {"${0:#,##0.##}", {1.5}, "$1.5"},
        {"${0:#,##0.#0} / ${1:#,##0.#0}", {12.5, 50.0}, "$12.50 / $50.00"},
        {"${0:#,##0.#0}", {1000.0}, "$1,000.00"},
        {"Collect <color=#A63B4D><size=38>${0:#,##0.##}</size></color> to redeem immediately without waiting",
         {9.99},
         "Collect <color=#A63B4D><size=38>$9.99</size></color> to redeem immediately without waiting"},
        {"Collect another <color=#FFD026>${0:#,##0.#0}</color> to exchange for gift cards!",
         {100.0},
         "Collect another <color=#FFD026>$100.00</color> to exchange for gift cards!"},
        {"+{0:#,##0.#0}<size=26>USD</size>", {0.25}, "+0.25<size=26>USD</size>"},
        {"x{0:#,##0.0}", {1.5}, "x1.5"},
        {"{0:#,##0.0}", {3.0}, "3.0"},
        {"{0:#,##0.0}", {12.25}, "12.3"},
        {"{0:#,##0.0}", {0.05}, "0.1"},
        {"{0}/{1}", {3, 12}, "3/12"},
        {"{0} / {1}", {40, 50}, "40 / 50"},
        {"{0}B", {std::string("1.5")}, "1.5B"},
        {"{0}d {1}h", {std::int64_t{1}, std::int64_t{0}}, "1d 0h"},
        {"{0}h {1}m", {1, 0}, "1h 0m"},
        {"{0}m {1}s", {0, 59}, "0m 59s"},
        {"{0}\nmins", {15}, "15\nmins"},
        {"Support Code\n<size=28><color=#34418F>{0}</color></size>",
         {std::string("AB12")},
         "Support Code\n<size=28><color=#34418F>AB12</color></size>"},
        {"<size=38><color=#FF5858>{0}</color></size> withdrew <size=38><color=#93FF42>${1}</color></size> at "
         "<size=38><color=#FFEA72>{2}</color></size>",
         {std::string("jo***@gmail.com"), std::string("1,000"), std::string("7:27 PM Nov 18, 2021")},
         "<size=38><color=#FF5858>jo***@gmail.com</color></size> withdrew "
         "<size=38><color=#93FF42>$1,000</color>"
         "</size> at <size=38><color=#FFEA72>7:27 PM Nov 18, 2021</color></size>"},
        {"showCollectWithEvent: eventName = {0}, currency = {1}, condition = {2}, canShow = {3}",
         {std::string("Slot1PP"), std::string("PayPal"), std::string("True"), std::string("False")},
         "showCollectWithEvent: eventName = Slot1PP, currency = PayPal, condition = True, canShow = False"},
        {"{0:X2}", {255}, "FF"},
        {"{0:X2}", {10}, "0A"},
        {"{0:F6}", {12.3456789}, "12.345679"},
        {"+{0} Balls", {3}, "+3 Balls"},
        {"+{0} Cards", {2}, "+2 Cards"},
        {"+{0} Extra Spins", {5}, "+5 Extra Spins"},
        {"+{0} Stamps", {1}, "+1 Stamps"},
        {"+{0} USD", {std::string("0.5")}, "+0.5 USD"},
        {"<size=38><color=#FF5858>{0}</color></size> redeemed <size=38><color=#93FF42>{1} "
         "coins</color></size> at <size=38><color=#FFEA72>{2}</color></size>",
         {std::string("ma***@mail.com"), std::string("10,000,000"), std::string("9:05 AM Jan 02, 2022")},
         "<size=38><color=#FF5858>ma***@mail.com</color></size> redeemed <size=38><color=#93FF42>10,000,000 "
         "coins</color></size> at <size=38><color=#FFEA72>9:05 AM Jan 02, 2022</color></size>"},
        {"Add <i><b><color=#F5E15C>WILD</color></b></i> symbol in your next {0} spins",
         {3},
         "Add <i><b><color=#F5E15C>WILD</color></b></i> symbol in your next 3 spins"},
        {"All orders have been sent out today and your order will be reset in 24h or you can watch {0} "
         "videos to apply directly without waiting",
         {20},
         "All orders have been sent out today and your order will be reset in 24h or you can watch 20 videos "
         "to apply directly without waiting"},
        {"All orders have been sent out today and your order will be reset in "
         "<color=#752380><size=44>{0}</size></color>",
         {std::string("71h 59m 59s")},
         "All orders have been sent out today and your order will be reset in <color=#752380><size=44>71h "
         "59m 59s</size></color>"},
        {"BALL LEFT: {0}", {0}, "BALL LEFT: 0"},
        {"Break {0} piggy banks", {2}, "Break 2 piggy banks"},
        {"Card left: {0}", {4}, "Card left: 4"},
        {"Could not resolve all Firebase dependencies: {0}",
         {std::string("Missing")},
         "Could not resolve all Firebase dependencies: Missing"},
        {"Day {0}", {7}, "Day 7"},
        {"Free spins left: {0}", {10}, "Free spins left: 10"},
        {"Reach Level {0}", {30}, "Reach Level 30"},
        {"Reach Lv{0}", {15}, "Reach Lv15"},
        {"Scratch {0} cards", {5}, "Scratch 5 cards"},
        {"Spin left: {0}", {9}, "Spin left: 9"},
        {"Spin more {0} times to activate piggy bank", {50}, "Spin more 50 times to activate piggy bank"},
        {"This gift card is ready, please input your {0} account",
         {std::string("Amazon")},
         "This gift card is ready, please input your Amazon account"},
        {"Time left: <color=#A63B4D><size=42>{0}</size></color>",
         {std::string("23h 59m 58s")},
         "Time left: <color=#A63B4D><size=42>23h 59m 58s</size></color>"},
        {"Watch <color=#A63B4D><size=46>{0}</size></color> videos to apply directly without waiting",
         {50},
         "Watch <color=#A63B4D><size=46>50</size></color> videos to apply directly without waiting"},
        {"Watch <color=#FFD132><size=38>{0}</size></color> videos to apply directly without waiting",
         {12},
         "Watch <color=#FFD132><size=38>12</size></color> videos to apply directly without waiting"},
        {"Watch {0} ad videos", {10}, "Watch 10 ad videos"},
        {"You Mush Watch <color=#A63B4D><size=44>{0}</size></color> videos to activate order",
         {50},
         "You Mush Watch <color=#A63B4D><size=44>50</size></color> videos to activate order"},
        {"You Mush Watch <color=#A63B4D><size=48>{0}</size></color> videos to activate order",
         {8},
         "You Mush Watch <color=#A63B4D><size=48>8</size></color> videos to activate order"},
        {"You have collected <color=#A63B4D><size=40>${0:#,##0.#0}</size></color>. Please confirm your "
         "PayPal account",
         {200.0},
         "You have collected <color=#A63B4D><size=40>$200.00</size></color>. Please confirm your PayPal "
         "account"},
        {"already_got_achiv_reward{0}", {2}, "already_got_achiv_reward2"},
        {"rdm_date_redeemed{0}{1}", {std::string("PayPal"), 1}, "rdm_date_redeemedPayPal1"},
        {"rdm_date_start_delivery{0}{1}", {std::string("Amazon"), 0}, "rdm_date_start_deliveryAmazon0"},
        {"rdm_date_start_order{0}{1}", {std::string("PayPal"), 2}, "rdm_date_start_orderPayPal2"},
        {"rdm_num_ads_on_delivery{0}{1}", {std::string("PayPal"), 0}, "rdm_num_ads_on_deliveryPayPal0"},
        {"rdm_num_ads_on_order{0}{1}", {std::string("Amazon"), 3}, "rdm_num_ads_on_orderAmazon3"},
        {"rdm_num_break_pb_on_delivery{0}{1}",
         {std::string("PayPal"), 1},
         "rdm_num_break_pb_on_deliveryPayPal1"},
        {"stamp_count{0}", {4}, "stamp_count4"},
        {"task_progress{0}{1}", {1, 2}, "task_progress12"},
        {"tr_last_claim_timestamp_{0}", {std::string("online")}, "tr_last_claim_timestamp_online"},
        {"tr_remaining_reward_count_{0}", {std::string("wheel")}, "tr_remaining_reward_count_wheel"},
        {"{0}", {42}, "42"},
        {"{0}%", {std::string("76")}, "76%"},
        {"{1}", {1, 2}, "2"},
        {"{0}K", {std::string("1.5")}, "1.5K"},
        {"{0}M", {std::string("2.25")}, "2.25M"},
        {"{0:0.000000}", {0.0123456789}, "0.012346"},
    };
    for (const auto& c : cases) {
        // Several rows share one template, so the printed composite narrows a failure down but the
        // expected text tells which row it was. EXPECT lets the remaining rows run after a
        // mismatch.
        EXPECT_EQ(formatArgs(c.composite, c.args), c.expected) << c.composite;
    }
}

// A float is rounded to 7 significant digits and a double to 15 before the places are cut, so the
// same literal can give different texts, and widening a float first gives a third.
TEST(TextFormat, FloatAndDoubleRoundFromTheirOwnPrecision) {
    // The double nearest to 2.675 lies slightly below it. Rounding to 15 digits first restores
    // 2.67500000000000, which then rounds up to 2.68; cutting the stored value directly would give
    // 2.67.
    EXPECT_EQ(formatNumber(2.675, "0.00"), "2.68");
    EXPECT_EQ(formatNumber(2.675f, "0.00"), "2.68");
    // Widening keeps the float's error, and 15 digits are enough to show it: 2.67499995231628
    // rounds down to 2.67. A float must therefore reach the formatter as a float.
    EXPECT_EQ(formatNumber(static_cast<double>(2.675f), "0.00"), "2.67");
    EXPECT_EQ(formatNumber(1.005f, "#,##0.##"), "1.01");
    // The widened value is about 1.00499999523, which rounds to 1.00, and the optional places then
    // vanish together with the point.
    EXPECT_EQ(formatNumber(static_cast<double>(1.005f), "#,##0.##"), "1");

    // Without a pattern the 7 and 15 digit limits do not apply. The text is the shortest one that
    // reads back as the same value in its own type, so 0.1f needs one digit while its widened form
    // needs seventeen.
    EXPECT_EQ(toText(0.1f), "0.1");
    EXPECT_EQ(toText(static_cast<double>(0.1f)), "0.10000000149011612");
    // Eight digits are written here, one more than the pattern formats would keep of a float.
    EXPECT_EQ(toText(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(toText(1.0 / 3.0), "0.3333333333333333");
}

TEST(TextFormat, PlainValuesWriteTheirShortestGeneralForm) {
    // The smallest 64-bit value is written as a subtraction because 9223372036854775808 does not
    // fit the signed type before the minus is applied. NaN and the infinities have no digits to
    // lay out, so a pattern such as "#,##0" leaves their names unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {toText(0.0), "0"},
        {toText(-1.5), "-1.5"},
        {toText(60.0), "60"},
        {toText(123456789012345.0), "123456789012345"},
        {toText(1e15), "1E+15"},
        {toText(0.0001), "0.0001"},
        {toText(0.00001), "1E-05"},
        {toText(12345678.0f), "12345678"},
        {toText(1e7f), "1E+07"},
        {toText(std::int64_t{-9223372036854775807 - 1}), "-9223372036854775808"},
        {format("{0}", std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {format("{0:#,##0}", -std::numeric_limits<double>::infinity()), "-Infinity"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(TextFormat, CustomNumberFormatsHonourGroupingScalingSectionsAndLiterals) {
    // Sections separated by semicolons serve positive, negative and zero values in that order. The
    // negative section gets no automatic sign, so -5 becomes "(5)". A percent sign inside the
    // pattern multiplies by 100: 0.256 is 25.6 and gives "26%". With only # before the point a
    // zero is not written, so 0.5 gives ".5" and 0.4 gives an empty text. "E+00" shows a plus and
    // pads the exponent to two digits, while "e0" shows only a minus. Quotes and the backslash
    // turn pattern characters into plain text. Rounding may carry into a new digit, as 99.995
    // does.
    const std::vector<std::tuple<double, std::string, std::string>> cases = {
        {1234567.0, "#,#", "1,234,567"},
        {1234567.0, "#,##0,", "1,235"},  // a comma before the point divides by a thousand
        {0.256, "0%", "26%"},
        {-5.0, "#,##0;(#,##0);zero", "(5)"},
        {0.0, "#,##0;(#,##0);zero", "zero"},
        {0.004, "0.00;(0.00);zero", "zero"},  // rounds to zero: the zero section is used
        {12345.0, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0e0", "1.2e-4"},
        {42.0, "'#'0 \\# \"pcs\"", "#42 # pcs"},
        {0.5, "#", "1"},
        {0.4, "#", ""},
        {0.5, "#.##", ".5"},
        {99.995, "0.00", "100.00"},
    };
    // The table stores doubles, so these rows exercise the 15 digit rounding and not the float
    // one.
    for (const auto& [value, fmt, expected] : cases) EXPECT_EQ(formatNumber(value, fmt), expected) << fmt;
}

// The number after the letter means different things: minimum digits for D, decimal places for N,
// F, P and E, significant digits for G.
TEST(TextFormat, StandardNumberFormatsFollowTheirLetterAndPrecision) {
    // Padding counts digits only, so the minus sign comes on top of the five.
    EXPECT_EQ(formatNumber(-42, "D5"), "-00042");
    // Hexadecimal shows the two's complement bits at the argument's own width: eight digits for an
    // int, sixteen for the 64-bit value below. The letter's case sets the case of the digits.
    EXPECT_EQ(formatNumber(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(formatNumber(std::int64_t{-1}, "x"), "ffffffffffffffff");
    EXPECT_EQ(formatNumber(1234567.891, "N2"), "1,234,567.89");
    EXPECT_EQ(formatNumber(-0.001, "F2"), "0.00");
    EXPECT_EQ(formatNumber(2.5, "F0"), "3");
    // P multiplies by 100 like the custom percent sign, but also puts a space before it.
    EXPECT_EQ(formatNumber(0.1234, "P1"), "12.3 %");
    // E writes at least three exponent digits where G below writes two. Its precision counts
    // decimals, so E2 and G3 both keep the digits 1.23.
    EXPECT_EQ(formatNumber(12345.678, "E2"), "1.23E+004");
    EXPECT_EQ(formatNumber(12345.678, "G3"), "1.23E+04");
    // Three digits before the point fit within the four allowed, so no exponent is used. In the
    // line above, five digits exceed three and force one.
    EXPECT_EQ(formatNumber(123.456, "G4"), "123.5");
}

}  // namespace
}  // namespace slots::text
