#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cash_service.hpp"
#include "platform/core/clock.hpp"
#include "platform/store/preferences.hpp"
#include "redeem/cash_out_order.hpp"
#include "shell/bus_events.hpp"
#include "shell/date_time_text.hpp"

namespace slots {
namespace {

using namespace std::chrono_literals;
using testing::CashOutAnswer;

struct RedeemedEvents final : Listener<RedeemEmailSuccessEvent> {
    RedeemedEvents() { EventManager::addListener<RedeemEmailSuccessEvent>(*this); }
    void onEvent(const RedeemEmailSuccessEvent& e) override { items.push_back(e.rdmItem); }
    std::vector<RedeemedItem> items;
};

class CashOutOrderFlow : public ::testing::Test {
protected:
    CashOutOrderFlow() : http_(testing::installScriptedHttp()) {}

    void SetUp() override {
        clock_->setLocal(2026, 12, 23, 10, 0, 0);
        RedeemHelper::resetForTests();
        testing::openCashService(http_);
        RedeemApi::addCashWithType(CoinRuleType::Fixed, 600, "PayPal");
    }
    void TearDown() override { RedeemHelper::resetForTests(); }

    const RedeemItem& item(int index = 0) const { return *RedeemApi::getRedeemItemByIndex("PayPal", index); }

    // Submits item `index` and answers the request as told; returns what `done` reported.
    std::optional<bool> submit(int index, CashOutAnswer answer) {
        std::optional<bool> accepted;
        CashOutOrder::submit(item(index), Currency::PayPal, index, "me@example.com",
                             [&](bool ok) { accepted = ok; });
        EXPECT_EQ(CashOutHelper::getRedeemItemStatus(Currency::PayPal, index), RedeemItemStatus::Delivery)
            << "the row shows delivery while the request is out";
        testing::answerCashOut(http_, answer);
        return accepted;
    }

    static void watchAds(int n) {
        for (int i = 0; i < n; ++i) RedeemApi::incShowAdNumber();
    }
    [[nodiscard]] static CashOutRowState row(int index = 0) {
        return CashOutOrder::evaluate(*RedeemApi::getRedeemItemByIndex("PayPal", index), Currency::PayPal, index);
    }
    // The game starts again: the service comes up from the store and the configuration.
    void restart() {
        RedeemSdk::destroy();
        RedeemHelper::resetForTests();
        testing::openCashService(http_);
    }

    testing::RedeemTestEnv env_;
    ScriptedHttpClient& http_;
    ScopedManualWallClock clock_;
};

TEST_F(CashOutOrderFlow, AcceptedOrderWalksEveryPhaseAndSurvivesRestarts) {
    RedeemedEvents redeemed;
    EXPECT_EQ(submit(0, CashOutAnswer::Accepted), true);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 100) << "the server's success debits the item";
    ASSERT_EQ(redeemed.items.size(), 1u);
    EXPECT_EQ(redeemed.items[0], (RedeemedItem{"PayPal", "PP 500", 500, 0}));

    const std::string stored =
        protectedPrefs().getString(CashOutHelper::itemKey(CashOutHelper::kDateStartDelivery, Currency::PayPal, 0));
    EXPECT_EQ(stored, text::formatDateTime(CashOutHelper::now())) << "ISO 8601 text, whatever the locale";
    ASSERT_EQ(stored.size(), 19u);
    EXPECT_EQ(stored[10], 'T');

    CashOutRowState r = row();
    EXPECT_EQ(r.panel, RedeemItemStatus::Delivery);
    EXPECT_EQ(r.required, 3);
    EXPECT_EQ(r.watched, 0);
    EXPECT_EQ(r.secondsLeft, 86400);
    watchAds(2);
    clock_->advance(5h);
    restart();
    r = row();
    EXPECT_EQ(r.panel, RedeemItemStatus::Delivery);
    EXPECT_EQ(r.watched, 2);
    EXPECT_EQ(r.secondsLeft, 19 * 3600);

    watchAds(1);
    r = row();
    EXPECT_EQ(r.panel, RedeemItemStatus::PreOrder) << "the third ad moves it on at the next look";
    EXPECT_EQ(r.secondsLeft, 3 * 86400) << "three days from that moment";
    restart();
    EXPECT_EQ(row().panel, RedeemItemStatus::PreOrder);
    watchAds(49);
    EXPECT_FALSE(CashOutOrder::requestOrder(Currency::PayPal, 0));
    EXPECT_EQ(row().watched, 49);
    watchAds(1);
    clock_->advance(2 * 24h);
    EXPECT_TRUE(CashOutOrder::requestOrder(Currency::PayPal, 0));
    EXPECT_EQ(row().panel, RedeemItemStatus::Congrats);

    clock_->advance(15 * 24h);
    restart();
    EXPECT_EQ(row().panel, RedeemItemStatus::Congrats) << "15 days old is still shown";
    clock_->advance(1s);
    EXPECT_EQ(row().panel, RedeemItemStatus::Disappeared);
    clock_->advance(-30 * 24h);
    EXPECT_EQ(row().panel, RedeemItemStatus::Disappeared) << "gone for good";
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 100);
}

TEST_F(CashOutOrderFlow, RequestThatDidNotGoThroughLeavesNoOrderAndDebitsNothing) {
    for (CashOutAnswer answer : {CashOutAnswer::Refused, CashOutAnswer::NoNetwork}) {
        SCOPED_TRACE(answer == CashOutAnswer::Refused ? "refused" : "no network");
        RedeemedEvents redeemed;
        EXPECT_EQ(submit(0, answer), false);
        EXPECT_EQ(CashOutHelper::getRedeemItemStatus(Currency::PayPal, 0), RedeemItemStatus::Redeem);
        for (auto key : {CashOutHelper::kDateStartDelivery, CashOutHelper::kNumAdsOnDelivery,
                         CashOutHelper::kNumBreakPbOnDelivery}) {
            EXPECT_FALSE(protectedPrefs().hasKey(CashOutHelper::itemKey(key, Currency::PayPal, 0))) << key;
        }
        EXPECT_EQ(row().panel, RedeemItemStatus::Redeem);
        EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 600);
        EXPECT_TRUE(redeemed.items.empty());
    }
    EXPECT_EQ(submit(0, CashOutAnswer::Accepted), true) << "the player can try again";
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 100);
}

// The answer to a cash-out cut off in an earlier run comes when the service opens again: the order
// is in delivery and debited once if the server took it, back to redeemable if it refused.
TEST_F(CashOutOrderFlow, ACutOffOrderIsSettledByTheAnswerAtTheNextStart) {
    struct Case {
        const char* name;
        bool answeredNoNetwork;  // the first try ended with a failure (else the game was killed)
        CashOutAnswer late;
        RedeemItemStatus status;
        float cash;
        std::size_t redeemedEvents;
    };
    const std::vector<Case> cases = {
        {"failed, then accepted", true, CashOutAnswer::Accepted, RedeemItemStatus::Delivery, 100, 1},
        {"failed, then refused", true, CashOutAnswer::Refused, RedeemItemStatus::Redeem, 600, 0},
        {"killed, then accepted", false, CashOutAnswer::Accepted, RedeemItemStatus::Delivery, 100, 0},
        {"killed, then refused", false, CashOutAnswer::Refused, RedeemItemStatus::Redeem, 600, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CashOutHelper::clearDataOnRedeemAnItem(Currency::PayPal, 0);
        if (c.answeredNoNetwork) {
            EXPECT_EQ(submit(0, CashOutAnswer::NoNetwork), false);
            EXPECT_EQ(CashOutHelper::getRedeemItemStatus(Currency::PayPal, 0), RedeemItemStatus::Redeem);
        } else {
            CashOutOrder::submit(item(0), Currency::PayPal, 0, "me@example.com", nullptr);
        }
        restart();
        RedeemHelper::installHooks();
        RedeemedEvents redeemed;
        testing::answerCashOut(http_, c.late);
        EXPECT_EQ(CashOutHelper::getRedeemItemStatus(Currency::PayPal, 0), c.status);
        EXPECT_EQ(row().panel, c.status);
        EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), c.cash);
        EXPECT_EQ(redeemed.items.size(), c.redeemedEvents)
            << "an open cash-out list hears of a late acceptance";
        RedeemApi::addCashWithType(CoinRuleType::Fixed, 600 - RedeemApi::getCash("PayPal"), "PayPal");
    }
}

TEST_F(CashOutOrderFlow, PhasesFallBackWhenTheirTimeRunsOut) {
    struct Case {
        const char* name;
        int adsInDelivery;  // watched before the first look; 3 or more moves to pre-order
        std::chrono::seconds waited;
        RedeemItemStatus expected;
    };
    const std::vector<Case> cases = {
        {"delivery, one day exactly", 0, 24h, RedeemItemStatus::Delivery},
        {"delivery, a second past the day", 0, 24h + 1s, RedeemItemStatus::Redeem},
        {"delivery ads watched, but too late", 3, 24h + 1s, RedeemItemStatus::Redeem},
        {"pre-order, three days exactly", -1, 72h, RedeemItemStatus::PreOrder},
        {"pre-order, a second past three days", -1, 72h + 1s, RedeemItemStatus::Redeem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CashOutHelper::setRedeemItemStatus(Currency::PayPal, 0, RedeemItemStatus::Redeem);
        CashOutHelper::setDataOnRedeemAnItem(Currency::PayPal, 0);
        if (c.adsInDelivery < 0) {
            watchAds(3);
            ASSERT_EQ(row().panel, RedeemItemStatus::PreOrder);
        } else {
            watchAds(c.adsInDelivery);
        }
        clock_->advance(c.waited);
        EXPECT_EQ(row().panel, c.expected);
        EXPECT_EQ(CashOutHelper::getRedeemItemStatus(Currency::PayPal, 0), c.expected);
    }
}

TEST_F(CashOutOrderFlow, ItemWithoutAnAdConditionAsksForAHundred) {
    CashOutHelper::setDataOnRedeemAnItem(Currency::PayPal, 1);
    EXPECT_EQ(row(1).required, 100);
    watchAds(99);
    EXPECT_EQ(row(1).panel, RedeemItemStatus::Delivery);
    watchAds(1);
    EXPECT_EQ(row(1).panel, RedeemItemStatus::PreOrder);
}

TEST_F(CashOutOrderFlow, ClockSetBackNeitherResetsNorStretchesAPhase) {
    CashOutHelper::setDataOnRedeemAnItem(Currency::PayPal, 0);
    clock_->advance(-5h);
    CashOutRowState r = row();
    EXPECT_EQ(r.panel, RedeemItemStatus::Delivery);
    EXPECT_EQ(r.secondsLeft, 86400) << "never more than the phase itself";
    clock_->advance(5h + 24h + 1s);
    EXPECT_EQ(row().panel, RedeemItemStatus::Redeem);
}

TEST_F(CashOutOrderFlow, MissingOrUnreadableDatesCountAsLongAgo) {
    for (const char* stored : {"", "not a date", "23/12/2026 10:00"}) {
        SCOPED_TRACE(stored);
        CashOutHelper::setRedeemItemStatus(Currency::PayPal, 0, RedeemItemStatus::Delivery);
        const std::string key = CashOutHelper::itemKey(CashOutHelper::kDateStartDelivery, Currency::PayPal, 0);
        if (*stored == '\0') {
            protectedPrefs().deleteKey(key);
        } else {
            protectedPrefs().setString(key, stored);
        }
        EXPECT_EQ(row().panel, RedeemItemStatus::Redeem);
    }
}

TEST_F(CashOutOrderFlow, AShortAccountOrAConfirmationThatDiffersIsRefused) {
    EXPECT_EQ(CashOutOrder::checkAccount("ab", "ab"), "Please input a valid account");
    EXPECT_EQ(CashOutOrder::checkAccount("abc@x.com", "abd@x.com"), "The confirmation account is not correct");
    EXPECT_EQ(CashOutOrder::checkAccount("abc", "abc"), std::nullopt);
}

// The tag of an unsettled cash-out comes back from the store: only the tags orders make name an
// order; numbers out of range, signs and other currencies name none.
TEST(CashOutOrderTag, OnlyTheTagsOrdersMakeNameAnOrder) {
    for (const Currency currency : {Currency::PayPal, Currency::Amazon, Currency::IPhone13}) {
        for (const int index : {0, 3, 2'000'000'000}) {
            const auto parsed = CashOutOrder::parseSettlementTag(CashOutOrder::settlementTag(currency, index));
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(parsed->currency, currency);
            EXPECT_EQ(parsed->index, index);
        }
    }
    for (const char* tag : {"order:99999999999:1", "order:3:99999999999", "order:3:-1", "order:-3:1", "order:+3:1",
                            "order:3:1x", "order:3: 1", "order:4:02", "order:03:1", "order:1:0", "order:7:0",
                            "order:3", "order::", "", "24h", "order:3:1:2"}) {
        EXPECT_FALSE(CashOutOrder::parseSettlementTag(tag).has_value()) << tag;
    }
}

}  // namespace
}  // namespace slots
