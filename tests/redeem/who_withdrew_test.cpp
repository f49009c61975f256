#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "redeem/server_time_helper.hpp"
#include "redeem/who_withdrew_helper.hpp"
#include "redeem_test_env.hpp"

namespace slots {
namespace {

class WhoWithdrewTest : public ::testing::Test {
  protected:
    testing::RedeemTestEnv env_;
};

// Returns epoch seconds, or -1 when the text departs from the format, which the callers' lower
// bounds then reject.
std::int64_t secondsOf(const std::string& text) {
    // "h:mm tt MMM dd, yyyy" in UTC, e.g. "7:27 PM Nov 18, 2021".
    int hour = 0;
    int minute = 0;
    int day = 0;
    int year = 0;
    char half[3] = {};
    char month[4] = {};
    int used = 0;
    // %n stores the characters consumed and does not count as a field, so six is a full match and
    // the length check refuses trailing text. The space test after the colon forces two-digit
    // minutes: "7:5 PM" fails. The widths %2s and %3s leave room for the terminator in the
    // buffers.
    if (std::sscanf(text.c_str(), "%d:%2d %2s %3s %2d, %4d%n", &hour, &minute, half, month, &day, &year,
                    &used) != 6 ||
        used != static_cast<int>(text.size()) || text.find(':') > 2 || text[text.find(':') + 3] != ' ') {
        return -1;
    }
    static const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto m = std::find(months.begin(), months.end(), std::string(month));
    const std::string tt(half);
    if (m == months.end() || (tt != "AM" && tt != "PM") || hour < 1 || hour > 12) return -1;
    // The remainder turns 12 into 0, so 12 AM is hour 0, 12 PM is 12 and 7 PM is 19.
    const int h24 = hour % 12 + (tt == "PM" ? 12 : 0);
    const auto date =
        std::chrono::sys_days{std::chrono::year{year} / static_cast<int>(m - months.begin() + 1) / day};
    return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count() + h24 * 3600 +
           minute * 60;
}

TEST_F(WhoWithdrewTest, TimesFallOneToTenDaysBeforeTheFallbackMoment) {
    for (int i = 0; i < 300; ++i) {
        const std::string text = WhoWithdrewHelper::getRandomWithdrawTime();
        const std::int64_t t = secondsOf(text);
        ASSERT_GT(t, 0) << text;
        // Minutes are shown, so allow the minute the moment falls in.
        EXPECT_LE(t, WhoWithdrewHelper::kFallbackNow - 86400) << text;
        EXPECT_GE(t + 60, WhoWithdrewHelper::kFallbackNow - 10 * 86400) << text;
    }
}

TEST_F(WhoWithdrewTest, TimesFollowTheServerClockOnceKnown) {
    // This is 2026-12-23 18:20 UTC, so the times must fall between 18:20 on the 13th and 18:20 on
    // the 22nd, less the dropped seconds.
    ServerTimeHelper::onServerTime(1798050000);
    for (int i = 0; i < 50; ++i) {
        const std::int64_t t = secondsOf(WhoWithdrewHelper::getRandomWithdrawTime());
        EXPECT_LE(t, 1798050000 - 86400);
        EXPECT_GE(t + 60, 1798050000 - 10 * 86400);
    }
}

TEST_F(WhoWithdrewTest, LineTextFollowsTheCashSwitch) {
    const std::string cash = WhoWithdrewHelper::lineText(true);
    EXPECT_NE(cash.find(" withdrew <size=38><color=#93FF42>$1,000</color></size> at "), std::string::npos)
        << cash;
    const std::string coins = WhoWithdrewHelper::lineText(false);
    EXPECT_NE(coins.find(" redeemed <size=38><color=#93FF42>10,000,000 coins</color></size> at "),
              std::string::npos)
        << coins;
    bool knownAccount = false;
    // The account is drawn at random, so the line may open with any entry of the list.
    for (const auto& email : WhoWithdrewHelper::listEmail()) {
        knownAccount = knownAccount || cash.starts_with("<size=38><color=#FF5858>" + email + "</color>");
    }
    EXPECT_TRUE(knownAccount) << cash;
}

TEST_F(WhoWithdrewTest, AccountListHasOneHundredFiftyDistinctAddresses) {
    const auto& list = WhoWithdrewHelper::listEmail();
    EXPECT_EQ(list.size(), 150u);
    // A set drops duplicates, so its size matches only if the addresses differ.
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), 150u);
    for (const auto& email : list) EXPECT_NE(email.find('@'), std::string::npos) << email;
}

TEST_F(WhoWithdrewTest, ALineCrossesUntilItsEndHasPassedTheExit) {
    EXPECT_FLOAT_EQ(WithdrawMarquee::endX(300), -876);
    EXPECT_FLOAT_EQ(WithdrawMarquee::travelSeconds(576, 300), (576 + 876) / 200.0f);
}

}  // namespace
}  // namespace slots
