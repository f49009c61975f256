/*
 * Takes cash-outs through their screens from the first tap to the congratulation: a single item by
 * way of delivery and order request, and the whole PayPal balance by way of a 24-hour wait. Tests
 * tap handlers, set the wall clock, count ads as watched and answer the cash-out request
 * themselves. What a row shows comes from the stored status, the ads and the time, so a screen is
 * often opened again to pick up a change. Sent requests are counted to show that repeated taps
 * never order twice.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "cash_test_env.hpp"
#include "platform/core/clock.hpp"
#include "platform/scene/input_field.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/text.hpp"
#include "redeem/cash_out_24h.hpp"
#include "redeem/cash_out_row.hpp"
#include "redeem/cash_out_screens.hpp"
#include "redeem/currency_ui_director.hpp"
#include "redeem/item_cash_out_24h.hpp"
#include "redeem/popup_cash_out.hpp"
#include "redeem/popup_input_email.hpp"
#include "redeem/popup_input_email_24h.hpp"
#include "redeem/popup_order_request.hpp"
#include "redeem/popup_redeem_24h.hpp"
#include "shell/toast.hpp"

namespace slots {
namespace {

using namespace std::chrono_literals;
using testing::CashOutAnswer;

class CashOutPopupsFlow : public testing::CashFixture {
protected:
    // The base goes first, as the screens need its stores and canvas. The clock then gets a fixed
    // start, so that every countdown begins from a known time.
    void SetUp() override {
        CashFixture::SetUp();
        clock_->setLocal(2026, 12, 23, 10, 0, 0);
        PopupCashOut::install();
        install24hCashOutScreens();
    }
    // The screen hooks are global, so they are emptied before the base takes down what they would
    // open.
    void TearDown() override {
        CashOutScreens::showPopupCashOutPP = nullptr;
        CashOutScreens::showPopupCashOutAM = nullptr;
        CashOutScreens::showPopupRedeem24h = nullptr;
        CashOutScreens::showPopupCashOut24h = nullptr;
        CashFixture::TearDown();
    }

    // Null unless the popup is cached and in the Open state, so it also serves to check that one
    // has closed.
    template <class P>
    P* open() const {
        auto* popup = dynamic_cast<P*>(canvas_->cached(P::kTypeName));
        return popup != nullptr && popup->state() == Popup::State::Open ? popup : nullptr;
    }
    // The cash-out popup must be open. Hidden rows are included, and the pointers hold only until
    // the list is built again, so tests ask for a row anew after opening the screen.
    std::vector<Node*> rows() const {
        std::vector<Node*> out;
        for (const auto& child : open<PopupCashOut>()->contentLayout().children()) out.push_back(child.get());
        return out;
    }
    // Counts positions in the list, not item numbers. It gives null for the whole-balance order,
    // which is another kind of row, and throws when there is no such position.
    CashOutRow* row(std::size_t i) const { return dynamic_cast<CashOutRow*>(rows().at(i)); }
    // Looks through everything sent since the test began, answered or not, and recognises a
    // cash-out by the end of its address.
    std::size_t cashOutRequests() const {
        std::size_t n = 0;
        for (const auto& sent : http_.history()) n += sent.request.url.ends_with("/submitV2_1") ? 1 : 0;
        return n;
    }
    std::string toast() const { return canvas_->toast().textMessage().text(); }
    // Raises the ad count directly, without showing an ad. Rows and popups already on the screen
    // need their data set again to show it.
    static void watchAds(int n) {
        for (int i = 0; i < n; ++i) RedeemApi::incShowAdNumber();
    }

    ScopedManualWallClock clock_;
};

TEST_F(CashOutPopupsFlow, AnAmazonItemGoesFromRedeemToCongratulation) {
    showPopupCashOutAM();
    ASSERT_NE(open<PopupCashOut>(), nullptr);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_TRUE(row(0)->statusRedeem().visible());
    EXPECT_EQ(row(0)->textFillAmount().text(), "$0.00 / $10.00");
    row(0)->onClickButtonRedeem();
    EXPECT_EQ(toast(), "Not enough money");
    EXPECT_EQ(open<PopupInputEmail>(), nullptr);

    RedeemApi::addCashWithType(CoinRuleType::Fixed, 12.5f, "Amazon");
    // The row is given its item again so that it takes in the new balance of 12.50, enough for the
    // 10.00 item.
    row(0)->setData(*RedeemApi::getRedeemItemByIndex("Amazon", 0), Currency::Amazon, 0);
    row(0)->onClickButtonRedeem();
    auto* entry = open<PopupInputEmail>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->textAsk().text(), "This gift card is ready, please input your Amazon account");
    entry->inputEmail().setText("me@example.com");
    entry->inputConfirmEmail().setText("me@example.co");
    entry->onClickButtonGo();
    EXPECT_EQ(toast(), "The confirmation account is not correct");
    entry->inputConfirmEmail().setText("me@example.com");
    entry->onClickButtonGo();
    // A second tap before the popup has closed; the request count at the end shows that it sent
    // nothing more.
    entry->onClickButtonGo();
    run(1.2);
    EXPECT_EQ(open<PopupInputEmail>(), nullptr);
    EXPECT_TRUE(row(0)->statusDelivery().visible()) << "the row follows the popup's close";
    answerSubmit(true);
    // 12.50 - 10.00, with the request answered.
    EXPECT_FLOAT_EQ(RedeemApi::getCash("Amazon"), 2.5f);
    EXPECT_EQ(open<PopupCashOut>()->textMyCash().text(), "My cash <color=#FFDA28><size=56>2.50</size></color> USD");
    EXPECT_EQ(row(0)->textAdCount().text(), "0/100");
    EXPECT_EQ(row(0)->textDeliveryTimeLeft().text(), "24:00:00");
    run(2);
    EXPECT_EQ(row(0)->textDeliveryTimeLeft().text(), "23:59:58");

    // Fills the row's count of 100, which moves the item on from delivery to the order request
    // when the screen is opened again.
    watchAds(100);
    showPopupCashOutAM();
    ASSERT_TRUE(row(0)->statusPreOrder().visible());
    row(0)->onClickButtonRequestOrder();
    auto* request = open<PopupOrderRequest>();
    ASSERT_NE(request, nullptr);
    // The countdown text is filled in by a frame, so at least one has to run before it is read.
    run(0.1);
    EXPECT_EQ(request->textIntro().text(),
              "All orders have been sent out today and your order will be reset in "
              "<color=#752380><size=44>72h 00m 00s</size></color>");
    // One short of the 50 needed. The 100 ads watched during delivery do not count here: this step
    // starts again from zero.
    watchAds(49);
    request->setData(*RedeemApi::getRedeemItemByIndex("Amazon", 0), Currency::Amazon, 0);
    request->onClickButtonRequest();
    EXPECT_EQ(toast(), "All orders have been sent out today\nWatch 50 videos to apply directly without waiting");
    watchAds(1);
    request->setData(*RedeemApi::getRedeemItemByIndex("Amazon", 0), Currency::Amazon, 0);
    EXPECT_EQ(request->textFillAmount().text(), "50 / 50");
    request->onClickButtonRequest();
    run(1.2);
    EXPECT_TRUE(row(0)->statusCongrats().visible());
    EXPECT_EQ(cashOutRequests(), 1u) << "one cash-out, never a second";
}

TEST_F(CashOutPopupsFlow, RefusedRequestShowsTheToastAndTheRowIsRedeemableAgain) {
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 20, "Amazon");
    showPopupCashOutAM();
    row(0)->onClickButtonRedeem();
    auto* entry = open<PopupInputEmail>();
    ASSERT_NE(entry, nullptr);
    entry->inputEmail().setText("me@example.com");
    entry->inputConfirmEmail().setText("me@example.com");
    entry->onClickButtonGo();
    run(1.2);
    // The reason in the answer is added straight after the fixed text, with no space between them.
    answerSubmit(false, "Account under review");
    EXPECT_EQ(toast(), "Redeem failed: review is not pass right now.Account under review");
    // The refusal gives the item back its redeem button and leaves the 20 untouched, so the player
    // can try again.
    showPopupCashOutAM();
    EXPECT_TRUE(row(0)->statusRedeem().visible());
    EXPECT_FLOAT_EQ(RedeemApi::getCash("Amazon"), 20);
}

TEST_F(CashOutPopupsFlow, DeliveryThatRunsOutOnScreenFallsBackToRedeem) {
    // Starts the delivery directly, without the account popup or a request.
    CashOutHelper::setDataOnRedeemAnItem(Currency::Amazon, 0);
    clock_->advance(24h - 3s);
    showPopupCashOutAM();
    ASSERT_TRUE(row(0)->statusDelivery().visible());
    EXPECT_EQ(row(0)->textDeliveryTimeLeft().text(), "00:00:03");
    // The clock goes one second past the end, and the frames then take the countdown through its
    // last three seconds. With no ads watched the item returns to redeem; it does not go on to the
    // order request.
    clock_->advance(4s);
    run(3.5);
    EXPECT_TRUE(row(0)->statusRedeem().visible());
    EXPECT_EQ(CashOutHelper::getRedeemItemStatus(Currency::Amazon, 0), RedeemItemStatus::Redeem);
}

TEST_F(CashOutPopupsFlow, PayPalListHasNoRowForTheFirstItemAndLeadsWithTheWholeBalanceOrder) {
    showPopupCashOutPP();
    ASSERT_EQ(rows().size(), 1u);
    // The only row is item 1, so a row's place in the list and its item number differ.
    EXPECT_EQ(row(0)->index(), 1);

    CashOutHelper::set24hStatus(Redeem24hStatus::Pending);
    showPopupCashOutPP();
    ASSERT_EQ(rows().size(), 2u);
    auto* first = dynamic_cast<ItemCashOut24h*>(rows()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->statusPending().visible());
    EXPECT_EQ(first->textNumAds().text(), "0 / 3");
    // The bar starts slightly filled, at 0.02, even with none of the 3 ads watched.
    EXPECT_FLOAT_EQ(first->progress(), 0.02f);
}

TEST_F(CashOutPopupsFlow, RowGoneForGoodLeavesNoGap) {
    showPopupCashOutPP();
    // The place of the item's row when nothing stands above it, to compare with later.
    const float top = rows().at(0)->position().y;
    CashOutHelper::set24hStatus(Redeem24hStatus::Successful);
    CashOutHelper::setDateStartSuccessful24h(CashOutHelper::now());
    // One second past fifteen days, after which the congratulation is no longer shown. Its row
    // stays in the list as a hidden one, so the list still has two.
    clock_->advance(15 * 24h + 1s);
    showPopupCashOutPP();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_FALSE(rows()[0]->visible()) << "the congratulation is over";
    EXPECT_FLOAT_EQ(rows()[1]->position().y, top) << "the item's row moves up into its place";
}

TEST_F(CashOutPopupsFlow, WholeBalanceCashOutFromTheWaitToSuccess) {
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 42, "PayPal");
    CurrencyUIDirectorPP widget;
    widget.onClickButtonCashOutPP();
    auto* wait = open<PopupRedeem24h>();
    ASSERT_NE(wait, nullptr) << "no account yet";
    EXPECT_TRUE(wait->nodeFillAccountRebind().positive()->visible());
    // One short run of frames fills in the countdown, which still shows the full 24 hours.
    run(0.1);
    EXPECT_EQ(wait->textTimeLeft().text(), "Time left: <color=#A63B4D><size=42>24h 00m 00s</size></color>");
    wait->onClickButtonFillAccount();
    auto* account = open<PopupInputEmail24h>();
    ASSERT_NE(account, nullptr);
    account->inputEmail().setText("pp@example.com");
    account->inputConfirmEmail().setText("pp@example.com");
    account->onClickButtonConfirm();
    run(1);
    EXPECT_NE(open<PopupRedeem24h>(), nullptr) << "still waiting: the balance is below the first item";
    EXPECT_EQ(wait->textEmail().text(), "pp@example.com");

    // Leaves about two seconds of the wait and opens the popup again, so that its end is reached
    // while it is on the screen. That end must close it and bring up the confirmation by itself.
    clock_->advance(24h - 2s);
    showPopupRedeem24h();
    clock_->advance(3s);  // the device clock moves with the frames
    run(3.5);
    EXPECT_EQ(open<PopupRedeem24h>(), nullptr);
    auto* confirm = open<Popup24hCashOut>();
    ASSERT_NE(confirm, nullptr) << "the wait is over";
    EXPECT_EQ(confirm->textAccount().text(), "pp@example.com");
    confirm->onClickButtonCashOut();
    // The second tap comes before the answer and must not send another request, which the count at
    // the end confirms.
    confirm->onClickButtonCashOut();
    run(1);
    answerSubmit(true);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 0);
    EXPECT_EQ(CashOutHelper::get24hStatus(), Redeem24hStatus::Pending);
    ASSERT_NE(open<PopupCashOut>(), nullptr);
    auto* order = dynamic_cast<ItemCashOut24h*>(rows().at(0));
    ASSERT_NE(order, nullptr);
    // The three ads of the pending step, then 80 for processing. The same row pointer is used
    // throughout, so the row has to change its state in place; a list built again between taps
    // would leave it dangling.
    for (int i = 0; i < 3; ++i) order->onClickButtonWatchAdPending();
    EXPECT_TRUE(order->statusProcessing().visible());
    for (int i = 0; i < 80; ++i) order->onClickButtonWatchAdProcessing();
    EXPECT_TRUE(order->statusCongrats().visible());
    EXPECT_EQ(CashOutHelper::get24hStatus(), Redeem24hStatus::Successful);
    EXPECT_EQ(cashOutRequests(), 1u);
}

}  // namespace
}  // namespace slots
