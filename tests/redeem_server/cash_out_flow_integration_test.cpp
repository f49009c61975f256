/*
 * Runs the cash-out code against a real DevServerProcess and checks both sides: the balance and
 * item state the game holds, and the rows the server wrote to its SQLite file. The tests start a
 * server, call openService to bring the game's redeem service up against it, add cash, submit, and
 * pump frames until the callback arrives. Everything on the game side happens while frames are
 * pumped, so a result can't be read straight after a submit. The HTTP client, scheduler, tweens
 * and redeem state are process-wide, which is why the fixture sets them up and clears them around
 * each test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devserver_process.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/frame_loop.hpp"
#include "platform/core/tweens.hpp"
#include "platform/net/http_client.hpp"
#include "platform/scene/input_field.hpp"
#include "platform/scene/stage.hpp"
#include "platform/scene/text.hpp"
#include "redeem/cash_out_24h.hpp"
#include "redeem/cash_out_order.hpp"
#include "redeem/cash_out_row.hpp"
#include "redeem/cash_out_screens.hpp"
#include "redeem/popup_cash_out.hpp"
#include "redeem/popup_input_email.hpp"
#include "redeem/popup_order_request.hpp"
#include "redeem/redeem_api.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "redeem/redeem_helper.hpp"
#include "redeem/redeem_store.hpp"
#include "redeem/redeem_test_env.hpp"
#include "redeem/unsettled_cash_outs.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/canvas_global.hpp"

namespace slots {
namespace {

using namespace std::chrono_literals;
using testing::DevServerProcess;
using testing::kTestKey;
using testing::RedeemTestEnv;

// The cash-out orders against the real local reward server: what the player submits is what the
// server records, and only the server's acceptance debits the balance.
class CashOutFlowIntegration : public ::testing::Test {
protected:
    // The members are already built when this body runs, so env_.dataDir can be used for the
    // database path. The wall clock starts at a fixed local time; a test that needs hours to pass
    // moves it by hand, and the 20 h step below lands at 05:00 the next day.
    CashOutFlowIntegration() {
        installHttpClient(makeCurlHttpClient());
        RedeemBase::setTimeouts(1500ms, 1500ms);
        db_ = env_.dataDir / "cashouts.db";
        clock_->setLocal(2026, 12, 23, 9, 0, 0);
    }
    // These globals outlive a fixture, so whatever one test leaves in them would run in the next.
    // The body runs before the members are destroyed, so env_ and clock_ still exist while the
    // queues are emptied.
    ~CashOutFlowIntegration() override {
        CashOutScreens::showPopupCashOutPP = nullptr;
        CashOutScreens::showPopupCashOutAM = nullptr;
        scheduler().clear();
        tweens().killAll();
        BackPressHandler::clear();
        RedeemHelper::resetForTests();
    }

    // The condition is tested before the deadline, so one that already holds returns true without
    // a poll. The limit uses steady_clock because the wall clock is under manual control here and
    // would not move by itself.
    static bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            httpClient().poll();
            // Each round gives the game a quarter second of its own time for about 5 ms of real
            // time, so scheduled waits pass roughly fifty times faster while network timeouts
            // still run in real time.
            frameLoop().step(0.25);
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // The address is set before the SDK is created and initialised, so that the first requests
    // already go to this server. The helper returns void because the ASSERT macros leave through a
    // bare return.
    void openService(const DevServerProcess& server) {
        RedeemTestEnv::pointAt(server.baseUrl());
        RedeemSdk::create();
        RedeemApi::init({"slots", "android", "idfa", "0.1.0", "device-7", "organic", "com.luckyreels.slots"}, nullptr,
                        nullptr);
        // Waiting for any status but Initializing, and not for Open itself, lets a service that
        // ends up closed fail at once in the next check and not after the full 30 s.
        ASSERT_TRUE(pumpUntil([] { return RedeemApi::getRedeemStatus() != RedeemStatus::Initializing; }));
        ASSERT_EQ(RedeemApi::getRedeemStatus(), RedeemStatus::Open);
        RedeemHelper::reInit();
    }

    // Each recorded cash-out as "currency item value account".
    std::vector<std::string> records() const {
        // The file is opened read-only and without the create flag, so looking at the records
        // can't make a database. A file or table that doesn't exist yet gives an empty list.
        std::vector<std::string> rows;
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(db_.string().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(handle, "SELECT currency, item_name, item_value, account FROM cashouts", -1, &stmt,
                                   nullptr) == SQLITE_OK) {
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    std::string row;
                    for (int c = 0; c < 4; ++c) {
                        if (c > 0) row += " ";
                        row += reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    }
                    rows.push_back(row);
                }
            }
            // Finalizing a null statement does nothing, so this also covers a failed prepare.
            sqlite3_finalize(stmt);
        }
        // SQLite can hand back a handle even when opening fails, so the close stands outside the
        // success branch.
        sqlite3_close(handle);
        return rows;
    }

    // Submits a PayPal item and pumps until its callback has run. The result has three states:
    // true for accepted, false for refused, and empty when no callback came within the limit; an
    // empty one equals neither true nor false in the callers' comparisons.
    std::optional<bool> submitItem(int index) {
        std::optional<bool> accepted;
        CashOutOrder::submit(*RedeemApi::getRedeemItemByIndex("PayPal", static_cast<std::size_t>(index)), Currency::PayPal,
                             index, "player@example.com", [&](bool ok) { accepted = ok; });
        // The callback writes to a local by reference, so the wait has to end before this function
        // returns.
        EXPECT_TRUE(pumpUntil([&] { return accepted.has_value(); }));
        return accepted;
    }

    RedeemTestEnv env_;
    // Assigned from env_, and shared by the servers of one test, so records() sees the rows of all
    // of them.
    std::filesystem::path db_;
    ScopedManualWallClock clock_;
};

TEST_F(CashOutFlowIntegration, SubmittedOrderIsRecordedAndWalksToItsCongratulation) {
    DevServerProcess server({}, db_, kTestKey);
    openService(server);
    // Item 1 costs 500, so the 650 added here must leave 150 after the order.
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 650, "PayPal");
    ASSERT_EQ(submitItem(1), true);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 150);
    ASSERT_EQ(records().size(), 1u);
    // The row is joined with spaces and the item's name contains one: currency "PayPal", name
    // "PayPal 500", value "500".
    EXPECT_TRUE(records()[0].starts_with("PayPal PayPal 500 500")) << records()[0];
    EXPECT_TRUE(records()[0].ends_with("player@example.com")) << records()[0];

    const RedeemItem& item = *RedeemApi::getRedeemItemByIndex("PayPal", 1);
    EXPECT_EQ(CashOutOrder::evaluate(item, Currency::PayPal, 1).required, 120);
    // The ads reach the required 120 and the clock moves 20 h before the item is evaluated again,
    // this time as PreOrder.
    for (int i = 0; i < 120; ++i) RedeemApi::incShowAdNumber();
    clock_->advance(20h);
    EXPECT_EQ(CashOutOrder::evaluate(item, Currency::PayPal, 1).panel, RedeemItemStatus::PreOrder);
    // The order request comes after 50 further ads, counted on top of the 120 of the delivery
    // phase.
    for (int i = 0; i < 50; ++i) RedeemApi::incShowAdNumber();
    EXPECT_TRUE(CashOutOrder::requestOrder(Currency::PayPal, 1));
    EXPECT_EQ(CashOutOrder::evaluate(item, Currency::PayPal, 1).panel, RedeemItemStatus::Congrats);
    EXPECT_EQ(records().size(), 1u) << "the phases after the request never send again";
}

TEST_F(CashOutFlowIntegration, OrderTheServerRefusesLeavesTheItemRedeemable) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        float balance;
    };
    // Three ways to be turned down: the server refuses by flag, the balance of 120 is below the
    // item's 500, or the answer can't be read. The last two columns are the server's flags and the
    // starting balance.
    for (const Case& c : {Case{"paused", {"--refuse-cashout"}, 650}, Case{"balance too low", {}, 120},
                          Case{"garbled answer", {"--garbage"}, 650}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing: the SDK is torn down and the stored preferences are
        // wiped, so no balance or item state from the case before can affect this one.
        RedeemSdk::destroy();
        protectedPrefs().deleteAll();
        DevServerProcess server(c.flags, db_, kTestKey);
        openService(server);
        RedeemApi::addCashWithType(CoinRuleType::Fixed, c.balance, "PayPal");
        // False, and not empty, means the callback ran and reported the refusal; a wait that timed
        // out would fail here.
        EXPECT_EQ(submitItem(1), false);
        EXPECT_EQ(CashOutHelper::getRedeemItemStatus(Currency::PayPal, 1), RedeemItemStatus::Redeem);
        EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), c.balance);
    }
    // The three servers wrote to the same database, so one check after the loop covers them all.
    EXPECT_TRUE(records().empty());
}

// The server records the cash-out but its answer is lost: the game gives up at its timeout and shows
// the item redeemable again. At the next start it asks again under the same request id, the server
// answers with its first answer, and the cash-out is debited once and recorded once.
TEST_F(CashOutFlowIntegration, ACashOutWhoseAnswerWasLostIsDebitedOnceAtTheNextStart) {
    DevServerProcess server({"--drop-cashout-answers", "1"}, db_, kTestKey);
    openService(server);
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 650, "PayPal");
    // The wait inside submitItem outlasts the game's 1.5 s timeout, so the lost answer comes back
    // as false.
    EXPECT_EQ(submitItem(1), false);
    ASSERT_EQ(records().size(), 1u) << "the server took it";
    EXPECT_EQ(CashOutHelper::getRedeemItemStatus(Currency::PayPal, 1), RedeemItemStatus::Redeem);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 650);

    // Destroying the SDK and opening the service again plays the restart. The preferences are
    // deliberately not wiped here, since the unsettled cash-out must survive. The hooks go in
    // before the service opens.
    RedeemSdk::destroy();
    RedeemHelper::installHooks();
    openService(server);
    ASSERT_TRUE(pumpUntil([] { return UnsettledCashOuts::all().empty(); }));
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 150);
    EXPECT_EQ(CashOutHelper::getRedeemItemStatus(Currency::PayPal, 1), RedeemItemStatus::Delivery);
    EXPECT_EQ(records().size(), 1u) << "asked again, not recorded again";
    // The ids share one string; a second settlement of the same cash-out would show up as a second
    // comma.
    const std::string reviewIds = RedeemStore::getString(RedeemAchievementManager::kReviewId);
    EXPECT_EQ(std::count(reviewIds.begin(), reviewIds.end(), ','), 1) << reviewIds;

    // The 150 left and these 500 make 650 again, enough for item 0.
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 500, "PayPal");
    EXPECT_EQ(submitItem(0), true) << "later cash-outs go through as usual";
    EXPECT_EQ(records().size(), 2u);
}

TEST_F(CashOutFlowIntegration, WholeBalanceCashOutIsRecordedAsAllAmount) {
    DevServerProcess server({}, db_, kTestKey);
    openService(server);
    // 312.5 has an exact float form, so the recorded text can be compared digit for digit.
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 312.5f, "PayPal");
    CashOutHelper::set24hRedeemEmail("pp@example.com");
    std::optional<bool> accepted;
    // No amount is passed: the submit takes the whole balance, which is why the cash must end at 0
    // and the record must read 312.5.
    CashOut24h::submit([&](bool ok) { accepted = ok; });
    ASSERT_TRUE(pumpUntil([&] { return accepted.has_value(); }));
    ASSERT_EQ(accepted, true);
    EXPECT_EQ(CashOutHelper::get24hStatus(), Redeem24hStatus::Pending);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 0);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_TRUE(records()[0].starts_with("PayPal AllAmount 312.5")) << records()[0];
}

// The player's road on the game's own popups: collect Amazon cash from a game event until the first
// item is reached, cash it out, watch the delivery ads, request the order.
TEST_F(CashOutFlowIntegration, PlayerCollectsCashesOutAndRequestsTheOrderOnThePopups) {
    DevServerProcess server({}, db_, kTestKey);
    openService(server);
    // The canvas is built on the stage's overlay layer, so the stage is declared first and
    // destroyed last.
    Stage stage;
    CanvasGlobal canvas(stage.overlayLayer());
    PopupCashOut::install();
    // Steps network, frame loop and stage together at 60 frames a second without sleeping, so
    // frames(1.2) is about 72 steps. pumpUntil leaves the stage alone, so popup animations need
    // this one.
    auto frames = [&](double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            httpClient().poll();
            frameLoop().step(1.0 / 60.0);
            stage.advance(1.0f / 60.0f);
        }
    };

    int offers = 0;
    // Offers add up until the first item's 100 is reached; the cap of 5000 turns a collection that
    // stops growing into a failure and not an endless loop. The callback must run exactly once,
    // before the call returns.
    while (RedeemCurrencyHelper::cashAM() < 100 && offers < 5000) {
        int done = 0;
        RedeemCurrencyHelper::showCollectWithEvent(Currency::Amazon, "FreeAM", [&] { ++done; });
        ASSERT_EQ(done, 1);
        ++offers;
    }
    ASSERT_GE(RedeemCurrencyHelper::cashAM(), 100) << "after " << offers << " offers";
    // The last offer may overshoot 100, so later checks compare with the amount really collected.
    const float collected = RedeemCurrencyHelper::cashAM();

    showPopupCashOutAM();
    auto* list = dynamic_cast<PopupCashOut*>(canvas.cached(PopupCashOut::kTypeName));
    ASSERT_NE(list, nullptr);
    auto* row = dynamic_cast<CashOutRow*>(list->contentLayout().children().front().get());
    ASSERT_NE(row, nullptr);
    row->onClickButtonRedeem();
    auto* entry = dynamic_cast<PopupInputEmail*>(canvas.cached(PopupInputEmail::kTypeName));
    ASSERT_NE(entry, nullptr);
    entry->inputEmail().setText("gift@example.com");
    entry->inputConfirmEmail().setText("gift@example.com");
    entry->onClickButtonGo();
    ASSERT_TRUE(pumpUntil([&] { return RedeemCurrencyHelper::cashAM() < collected; }));
    // The balance has already dropped; this second lets the popups and the row catch up on the
    // stage.
    frames(1);
    EXPECT_NEAR(RedeemCurrencyHelper::cashAM(), collected - 100, 0.001);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_TRUE(records()[0].starts_with("Amazon Amazon 100 100")) << records()[0];
    EXPECT_TRUE(row->statusDelivery().visible());
    // This Amazon item asks for 80 delivery ads, where the PayPal item in the first test asks for
    // 120.
    EXPECT_EQ(row->textAdCount().text(), "0/80");

    for (int i = 0; i < 80; ++i) RedeemApi::incShowAdNumber();
    showPopupCashOutAM();
    // The row is fetched again after the popup is shown a second time, because the old pointer
    // need not belong to the current list.
    row = dynamic_cast<CashOutRow*>(list->contentLayout().children().front().get());
    ASSERT_TRUE(row->statusPreOrder().visible());
    for (int i = 0; i < 50; ++i) RedeemApi::incShowAdNumber();
    row->onClickButtonRequestOrder();
    auto* order = dynamic_cast<PopupOrderRequest*>(canvas.cached(PopupOrderRequest::kTypeName));
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(order->canRequest());
    order->onClickButtonRequest();
    frames(1.2);
    EXPECT_TRUE(row->statusCongrats().visible());
    EXPECT_EQ(records().size(), 1u);
}

}  // namespace
}  // namespace slots
