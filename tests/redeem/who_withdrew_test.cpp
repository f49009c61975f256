#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "redeem/server_time_helper.hpp"
#include "redeem/who_withdrew_helper.hpp"
#include "redeem_test_env.hpp"
#include "shell/text_format.hpp"

namespace slots {
namespace {

class WhoWithdrewTest : public ::testing::Test {
  protected:
    testing::RedeemTestEnv env;
};

std::int64_t secondsOf(const std::string& text) {
    // "h:mm tt MMM dd, yyyy" in UTC, e.g. "7:27 PM Nov 18, 2021".
    static const std::regex form(R"((\d{1,2}):(\d{2}) (AM|PM) ([A-Z][a-z]{2}) (\d{2}), (\d{4}))");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return -1;
    static const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month =
        static_cast<int>(std::find(months.begin(), months.end(), m[4].str()) - months.begin()) + 1;
    int hour = std::stoi(m[1]) % 12 + (m[3] == "PM" ? 12 : 0);
    const auto day = std::chrono::sys_days{std::chrono::year{std::stoi(m[6])} / month / std::stoi(m[5])};
    return std::chrono::duration_cast<std::chrono::seconds>(day.time_since_epoch()).count() + hour * 3600 +
           std::stoi(m[2]) * 60;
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
    for (const auto& email : WhoWithdrewHelper::listEmail()) {
        knownAccount = knownAccount || cash.starts_with("<size=38><color=#FF5858>" + email + "</color>");
    }
    EXPECT_TRUE(knownAccount) << cash;
}

TEST_F(WhoWithdrewTest, AccountListHasOneHundredFiftyDistinctAddresses) {
    const auto& list = WhoWithdrewHelper::listEmail();
    EXPECT_EQ(list.size(), 150u);
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), 150u);
    for (const auto& email : list) EXPECT_NE(email.find('@'), std::string::npos) << email;
}

TEST_F(WhoWithdrewTest, MarqueeKeepsTheGapBehindTheLastLine) {
    WithdrawMarquee marquee;
    EXPECT_FLOAT_EQ(marquee.place(300), 576);
    EXPECT_FLOAT_EQ(marquee.place(900), 576 + 300 + 200);  // a long account makes a wide line
    EXPECT_FLOAT_EQ(marquee.place(100), 1076 + 900 + 200);
    marquee.moveLast(-50);
    EXPECT_FLOAT_EQ(marquee.place(400), -50 + 100 + 200);
    marquee.restart();
    EXPECT_FLOAT_EQ(marquee.place(400), 576);

    EXPECT_FLOAT_EQ(WithdrawMarquee::endX(300), -876);
    EXPECT_FLOAT_EQ(WithdrawMarquee::travelSeconds(576, 300), (576 + 876) / 200.0f);
}

}  // namespace
}  // namespace slots
