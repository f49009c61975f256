/*
 * Follows the 24-hour cash-out from its entry screen through the request to the end of the order,
 * with scripted server answers and a wall clock moved by hand. The status goes from Redeem to
 * Pending, Processing, Successful and Disappeared. evaluate() not only reports the row but also
 * moves the stored order on when its ads or its time allow. restart() drops what is held in
 * memory, so whatever is still right afterwards came from the stores. Waits follow the device
 * clock until a server time is known.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cash_service.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/store/preferences.hpp"
#include "redeem/cash_out_24h.hpp"
#include "redeem/cash_out_screens.hpp"
#include "redeem/server_time_helper.hpp"

namespace slots {
namespace {

using namespace std::chrono_literals;
using testing::CashOutAnswer;

class CashOut24hFlow : public ::testing::Test {
protected:
    // Members are set up in declaration order, so env_ is ready before the scripted client is
    // installed.
    CashOut24hFlow() : http_(testing::installScriptedHttp()) {}

    void SetUp() override {
        clock_->setLocal(2026, 12, 23, 10, 0, 0);
        RedeemHelper::resetForTests();
        testing::openCashService(http_);
        // The screens are replaced by recorders that capture this fixture, so TearDown has to
        // clear them before it goes away.
        CashOutScreens::showPopupCashOutPP = [this] { opened_.push_back("cash-out PayPal"); };
        CashOutScreens::showPopupRedeem24h = [this] { opened_.push_back("24h redeem"); };
        CashOutScreens::showPopupCashOut24h = [this] { opened_.push_back("24h confirm"); };
    }
    void TearDown() override {
        CashOutScreens::showPopupCashOutPP = nullptr;
        CashOutScreens::showPopupRedeem24h = nullptr;
        CashOutScreens::showPopupCashOut24h = nullptr;
        RedeemHelper::resetForTests();
    }

    static void watchAds(int n) {
        for (int i = 0; i < n; ++i) RedeemApi::incShowAdNumber();
    }
    // The API can only add, so the difference is added: going from 321.5 to 40 adds -281.5.
    static void setBalance(float value) {
        RedeemApi::addCashWithType(CoinRuleType::Fixed, value - RedeemApi::getCash("PayPal"), "PayPal");
    }
    // Server time arrives (seconds since the epoch).
    static void learnServerTime(int seconds) { ServerTimeHelper::onServerTime(seconds); }

    // Forgets the SDK, the learned server time and the helper's state, then opens the service
    // again. The stores and the clock are kept, as they would be on a real device.
    void restart() {
        RedeemSdk::destroy();
        ServerTimeHelper::reset();
        RedeemHelper::resetForTests();
        testing::openCashService(http_);
    }

    // The result stays empty if the callback never ran, so comparing it with false tells a refusal
    // from silence. The callback writes to a local, so the answer is given before returning.
    std::optional<bool> submit(CashOutAnswer answer) {
        std::optional<bool> accepted;
        CashOut24h::submit([&](bool ok) { accepted = ok; });
        testing::answerCashOut(http_, answer);
        return accepted;
    }

    testing::RedeemTestEnv env_;
    ScriptedHttpClient& http_;
    ScopedManualWallClock clock_;
    std::vector<std::string> opened_;
};

TEST_F(CashOut24hFlow, EntryOpensWhatTheStatusAndTheWaitAllow) {
    struct Case {
        const char* name;
        bool account;
        float balance;
        std::chrono::seconds sinceFirstLook;
        Redeem24hStatus status;
        const char* expected;
    };
    // With an account, either a large enough balance or a finished wait opens the confirm screen,
    // and exactly 24 hours counts as finished. Without an account neither helps. Once an order is
    // pending or gone, the PayPal screen opens whatever the balance.
    const std::vector<Case> cases = {
        {"no account, rich", false, 900, 0s, Redeem24hStatus::Redeem, "24h redeem"},
        {"no account, wait over", false, 0, 25h, Redeem24hStatus::Redeem, "24h redeem"},
        {"account, balance reaches the first item", true, 500, 0s, Redeem24hStatus::Redeem, "24h confirm"},
        {"account, poor, 23 hours", true, 10, 23h, Redeem24hStatus::Redeem, "24h redeem"},
        {"account, poor, 24 hours", true, 10, 24h, Redeem24hStatus::Redeem, "24h confirm"},
        {"pending", true, 0, 0s, Redeem24hStatus::Pending, "cash-out PayPal"},
        {"gone", false, 0, 0s, Redeem24hStatus::Disappeared, "cash-out PayPal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the start date and the email gives each case a new wait and no account,
        // whatever the case before left behind.
        protectedPrefs().deleteKey(CashOutHelper::kDateStart24hRedeemed);
        protectedPrefs().deleteKey(CashOutHelper::k24hRedeemEmail);
        if (c.account) CashOutHelper::set24hRedeemEmail("me@example.com");
        CashOutHelper::set24hStatus(c.status);
        setBalance(c.balance);
        EXPECT_EQ(CashOut24h::timeLeft(), 86400) << "the first look starts the wait";
        clock_->advance(c.sinceFirstLook);
        opened_.clear();
        CashOut24h::openEntry();
        EXPECT_EQ(opened_, std::vector<std::string>{c.expected});
    }
}

TEST_F(CashOut24hFlow, ServerTimeDecidesTheWaitOnceItIsKnown) {
    learnServerTime(1798020000);
    EXPECT_EQ(CashOut24h::timeLeft(), 86400);
    clock_->advance(48h);  // the device clock jumps; the server's does not
    // An hour of frames moves the learned server time on by an hour, so 82800 seconds are left
    // despite the device clock's jump.
    frameLoop().runFor(3600);
    EXPECT_EQ(CashOut24h::timeLeft(), 86400 - 3600);

    restart();
    // This comes to -86400: the device clock's two days count in full, and the time left is not
    // cut off at zero.
    EXPECT_EQ(CashOut24h::timeLeft(), 86400 - 48 * 3600) << "without server time the device clock decides";
    // One hour and then 23 more since the first look make exactly 24, so nothing is left.
    learnServerTime(1798020000 + 3600 + 23 * 3600);
    EXPECT_EQ(CashOut24h::timeLeft(), 0);
}

TEST_F(CashOut24hFlow, RequestThatDidNotGoThroughChangesNothing) {
    CashOutHelper::set24hRedeemEmail("me@example.com");
    setBalance(321.5f);
    // Both failures report false and keep the status and the balance, which lets the same balance
    // be sent again in the next round.
    for (CashOutAnswer answer : {CashOutAnswer::Refused, CashOutAnswer::NoNetwork}) {
        EXPECT_EQ(submit(answer), false);
        EXPECT_EQ(CashOutHelper::get24hStatus(), Redeem24hStatus::Redeem);
        EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 321.5f);
    }
    EXPECT_EQ(submit(CashOutAnswer::Accepted), true);
    EXPECT_EQ(CashOutHelper::get24hStatus(), Redeem24hStatus::Pending);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 0);
    // The amount is kept with the order because the balance itself is emptied on acceptance.
    EXPECT_FLOAT_EQ(CashOutHelper::getAmountCashOut24h(), 321.5f);
}

TEST_F(CashOut24hFlow, AWholeBalanceRequestCutOffStartsPendingWhenItsLateAcceptanceComes) {
    CashOutHelper::set24hRedeemEmail("me@example.com");
    setBalance(321.5f);
    // Sent without a callback and left unanswered, so only what was stored can tie the later
    // answer to this order.
    CashOut24h::submit(nullptr);
    restart();  // killed while the server decided
    // Installed before the answer arrives, so that the late acceptance has something to handle it.
    RedeemHelper::installHooks();
    EXPECT_EQ(CashOutHelper::get24hStatus(), Redeem24hStatus::Redeem);
    testing::answerCashOut(http_, CashOutAnswer::Accepted);
    EXPECT_EQ(CashOutHelper::get24hStatus(), Redeem24hStatus::Pending);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 0);
    EXPECT_FLOAT_EQ(CashOutHelper::getAmountCashOut24h(), 321.5f);
}

TEST_F(CashOut24hFlow, AnOrderMovesFromPendingToProcessingToSuccessfulOneDayWindowAtATime) {
    CashOutHelper::set24hRedeemEmail("me@example.com");
    setBalance(40);
    // Ads watched before the order must not count towards it, which is why watched is 0 below.
    watchAds(7);
    ASSERT_EQ(submit(CashOutAnswer::Accepted), true);

    CashOut24hRowState r = CashOut24h::evaluate();
    EXPECT_EQ(r.panel, Redeem24hStatus::Pending);
    EXPECT_EQ(r.required, 3) << "the first PayPal item's ad condition";
    EXPECT_EQ(r.watched, 0);
    EXPECT_EQ(r.secondsLeft, 86400);

    // Two of the three ads are not enough when the window ends, so a new one starts and the two
    // are lost.
    watchAds(2);
    clock_->advance(24h);
    restart();
    r = CashOut24h::evaluate();
    EXPECT_EQ(r.panel, Redeem24hStatus::Pending);
    EXPECT_EQ(r.watched, 0) << "a new window starts with nothing watched";
    EXPECT_EQ(r.secondsLeft, 86400);

    // The third ad meets the condition, and the same evaluate() call already reports the next
    // stage with its own count of 80.
    watchAds(3);
    r = CashOut24h::evaluate();
    EXPECT_EQ(r.panel, Redeem24hStatus::Processing);
    EXPECT_EQ(r.required, 80);
    watchAds(79);
    // 23 of the 24 hours are gone and one ad is missing; the restart must keep both the 79 and the
    // 3600 seconds left.
    clock_->advance(23h);
    restart();
    r = CashOut24h::evaluate();
    EXPECT_EQ(r.panel, Redeem24hStatus::Processing);
    EXPECT_EQ(r.watched, 79);
    EXPECT_EQ(r.secondsLeft, 3600);
    watchAds(1);
    EXPECT_EQ(CashOut24h::evaluate().panel, Redeem24hStatus::Successful);

    // Exactly 15 days after success the row still shows; one second more removes it.
    clock_->advance(15 * 24h);
    restart();
    EXPECT_EQ(CashOut24h::evaluate().panel, Redeem24hStatus::Successful);
    clock_->advance(1s);
    EXPECT_EQ(CashOut24h::evaluate().panel, Redeem24hStatus::Disappeared);
    // Asked again, the order stays gone and does not start over.
    EXPECT_EQ(CashOut24h::evaluate().panel, Redeem24hStatus::Disappeared);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 0);
}

TEST_F(CashOut24hFlow, ProcessingWindowThatRunsOutStartsAgain) {
    CashOutHelper::set24hStatus(Redeem24hStatus::Processing);
    CashOutHelper::setDateStartProcessing24h(CashOutHelper::now());
    // The ad count at the start is the baseline: watched is the current count minus this one.
    CashOutHelper::setNumAdsOn24hProcessing(RedeemApi::getShowAdNumber());
    watchAds(60);
    clock_->advance(24h);
    CashOut24hRowState r = CashOut24h::evaluate();
    EXPECT_EQ(r.panel, Redeem24hStatus::Processing);
    // The 60 ads fell short of 80 within the window, so the new window takes a new baseline.
    EXPECT_EQ(r.watched, 0);
    watchAds(79);
    EXPECT_EQ(CashOut24h::evaluate().panel, Redeem24hStatus::Processing);
    // Three hours back would leave 27 hours, so the time left is held at one full window.
    clock_->advance(-3h);
    EXPECT_EQ(CashOut24h::evaluate().secondsLeft, 86400) << "a clock set back does not stretch the window";
    // The 79 ads still count after the clock change, so this one makes 80.
    watchAds(1);
    EXPECT_EQ(CashOut24h::evaluate().panel, Redeem24hStatus::Successful);
}

}  // namespace
}  // namespace slots
