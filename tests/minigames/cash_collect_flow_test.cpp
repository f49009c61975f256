/*
 * Follows cash offers from the event that makes them, through the card and its buttons, to the
 * stored balance and the balance widget. An offer may credit its cash when the card is shown,
 * after an ad, or half at each point, and its completion callback must run exactly once whichever
 * way it ends. Tests call the button handlers directly and then run frames, since closing, ads and
 * counting take time. The balance and the cash switch are global, so tests that loop over cases
 * set them back each time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_adapter.hpp"
#include "ads/ad_manager.hpp"
#include "cash_test_env.hpp"
#include "platform/scene/button.hpp"
#include "platform/scene/text.hpp"
#include "redeem/cash_out_helper.hpp"
#include "redeem/currency_ui_director.hpp"
#include "redeem/redeem_currency_helper.hpp"
#include "shell/bus_events.hpp"
#include "shell/composite_format.hpp"

namespace slots {
namespace {

// What a player can tap on a card; the cases list these in the order they are played.
enum class Act { None, Collect, CollectAd, Close };

class CashCollectFlow : public testing::CashFixture {
protected:
    // Each completion adds to completed_. A test with two offers in flight gives the second its
    // own counter, so that the two can be told apart.
    void offer(const std::string& event, Currency currency = Currency::PayPal) {
        RedeemCurrencyHelper::showCollectWithEvent(currency, event, [this] { ++completed_; });
    }

    // Calls the handler whether or not its button is visible, so a test can also try taps that the
    // screen does not offer. With no card the assertion fails the test but returns only from here;
    // the caller carries on.
    void act(Act a) {
        PopupCardReward* open = card();
        ASSERT_NE(open, nullptr);
        switch (a) {
            case Act::Collect: open->onClickButtonCollect(); break;
            case Act::CollectAd: open->onClickButtonCollectAd(); break;
            case Act::Close: open->onClickButtonClose(); break;
            case Act::None: break;
        }
    }

    // Belongs to the fixture, so a test that loops over cases must set it back to zero itself.
    int completed_ = 0;
};

TEST_F(CashCollectFlow, EachChoiceCreditsOnceAndCompletesOnce) {
    struct Case {
        const char* name;
        bool cashOn;
        const char* event;
        bool adsAvailable;
        std::vector<Act> acts;
        bool cardShown;
        // The balance right after the offer, before any frame has run.
        float creditedWhenShown;
        // The whole balance once the card is gone, not an addition to the amount above: a double
        // offer goes from 0.5 to 1.
        float creditedAtEnd;
    };
    // A direct offer credits 1 at once and its button only closes the card. An ad offer credits 1
    // after the ad, and a double one 0.5 at once and 0.5 after the ad. Repeated taps and a missing
    // ad must not add to that.
    const std::vector<Case> cases = {
        {"switch off", false, "EvDirect", true, {}, false, 0, 0},
        {"event not configured", true, "EvNone", true, {}, false, 0, 0},
        {"direct, collected", true, "EvDirect", true, {Act::Collect}, true, 1, 1},
        {"direct, collect tapped twice", true, "EvDirect", true, {Act::Collect, Act::Collect}, true, 1, 1},
        {"ad, watched", true, "EvAd", true, {Act::CollectAd}, true, 0, 1},
        {"ad, closed without the ad", true, "EvAd", true, {Act::Close}, true, 0, 0},
        {"ad, no ad to watch, then closed", true, "EvAd", false, {Act::CollectAd, Act::Close}, true, 0, 0},
        {"ad, plain collect does nothing", true, "EvAd", true, {Act::Collect, Act::Close}, true, 0, 0},
        {"double, watched", true, "EvDouble", true, {Act::CollectAd}, true, 0.5f, 1},
        {"double, watched twice over", true, "EvDouble", true, {Act::CollectAd, Act::CollectAd}, true, 0.5f, 1},
        {"double, closed without the ad", true, "EvDouble", true, {Act::Close}, true, 0.5f, 0.5f},
        {"nopop", true, "EvNopop", true, {}, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Adding the balance's own negative brings it to zero, so the expected amounts can be
        // written as totals.
        RedeemApi::addCashWithType(CoinRuleType::Fixed, -RedeemApi::getCash("PayPal"), "PayPal");
        // Turns cash off for this case alone; reInit() at the end of the loop turns it on again
        // for the next.
        if (!c.cashOn) RedeemHelper::resetForTests();
        setAdsAvailable(c.adsAvailable);
        completed_ = 0;

        offer(c.event);
        EXPECT_EQ(card() != nullptr, c.cardShown);
        EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), c.creditedWhenShown);
        // An offer that shows no card has nothing to wait for and completes inside the call.
        EXPECT_EQ(completed_, c.cardShown ? 0 : 1) << "completes once the card has closed";
        for (Act a : c.acts) {
            // Later taps are skipped once there is no card. The pause between taps is only 0.1
            // seconds, so a second tap follows close on the first.
            if (card() != nullptr) act(a);
            run(0.1);
        }
        run(5);
        EXPECT_EQ(card(), nullptr);
        EXPECT_EQ(completed_, 1);
        EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), c.creditedAtEnd);
        if (!c.cashOn) RedeemHelper::reInit();
    }
}

TEST_F(CashCollectFlow, SecondOfferWhileACardIsOpenCompletesAtOnce) {
    struct Case {
        const char* event;
        float creditedSilently;
    };
    // A refused second card still pays what its offer credits without an ad: nothing, 1 or 0.5.
    // The first offer is an ad one and has credited nothing yet, so the balance holds the second
    // offer's part alone.
    for (const Case c : {Case{"EvAd", 0}, Case{"EvDirect", 1}, Case{"EvDouble", 0.5f}}) {
        SCOPED_TRACE(c.event);
        RedeemApi::addCashWithType(CoinRuleType::Fixed, -RedeemApi::getCash("PayPal"), "PayPal");
        offer("EvAd");
        PopupCardReward* first = card();
        ASSERT_NE(first, nullptr);
        int secondDone = 0;
        // A counter of its own shows that this offer completes inside the call while the first is
        // still waiting on its card.
        RedeemCurrencyHelper::showCollectWithEvent(Currency::PayPal, c.event, [&] { ++secondDone; });
        EXPECT_EQ(secondDone, 1);
        EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), c.creditedSilently);
        EXPECT_EQ(card(), first);
        EXPECT_EQ(first->condition(), PickCondition::Ad) << "the open card keeps its own offer";
        act(Act::Close);
        run(5);
        EXPECT_EQ(completed_, 1);
        completed_ = 0;
    }
}

// An offer that arrives while the last card is still closing (an auto spin's next cash symbol) gets
// a card of its own, and both offers complete exactly once.
TEST_F(CashCollectFlow, OfferDuringTheCloseOfTheLastCardGetsItsOwnCard) {
    offer("EvDirect");
    act(Act::Collect);
    // Only 0.1 seconds after the tap, so the first card is still on its way out when the next
    // offer comes.
    run(0.1);
    int secondDone = 0;
    RedeemCurrencyHelper::showCollectWithEvent(Currency::PayPal, "EvAd", [&] { ++secondDone; });
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->condition(), PickCondition::Ad);
    // This second finishes the first card's close. Only the first offer may complete here; had the
    // two shared a card or a callback, the second would complete too or its card would be gone.
    run(1);
    EXPECT_EQ(completed_, 1);
    EXPECT_EQ(secondDone, 0);
    EXPECT_NE(card(), nullptr);
    act(Act::CollectAd);
    run(2);
    EXPECT_EQ(completed_, 1);
    EXPECT_EQ(secondDone, 1);
    // 1 from the direct offer when it was shown and 1 from the second after its ad.
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 2);
}

TEST_F(CashCollectFlow, CardCallsCollectAtMostOnceAndClosedExactlyOnce) {
    struct Case {
        const char* name;
        PickCondition condition;
        std::vector<Act> acts;
        int collects;
    };
    const std::vector<Case> cases = {
        {"plain collect, tapped again, then close", PickCondition::Direct, {Act::Collect, Act::Collect, Act::Close}, 1},
        {"ad watched, then close", PickCondition::Ad, {Act::CollectAd, Act::Close, Act::CollectAd}, 1},
        {"close, then collect", PickCondition::DoubleRule, {Act::Close, Act::CollectAd, Act::Collect}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int collects = 0;
        int closed = 0;
        // The card is shown without an offer event behind it, so only the callbacks are counted
        // and no balance is involved. They refer to locals of this loop, so the card has to be
        // finished with them before the case ends.
        CashCardOffer cardOffer{0.5f, Currency::Amazon, c.condition, [&](Vec2) { ++collects; }, [&] { ++closed; }};
        ASSERT_TRUE(RedeemCurrencyHelper::cashCard().show(cardOffer));
        PopupCardReward* open = card();
        ASSERT_NE(open, nullptr);
        // The taps follow each other with no frame between them, the hardest case for a card that
        // must act on the first alone. They go to the pointer kept from before, because a tap may
        // already have put the card on its way out.
        for (Act a : c.acts) {
            switch (a) {
                case Act::Collect: open->onClickButtonCollect(); break;
                case Act::CollectAd: open->onClickButtonCollectAd(); break;
                case Act::Close: open->onClickButtonClose(); break;
                case Act::None: break;
            }
        }
        run(2);
        EXPECT_EQ(collects, c.collects);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(RedeemCurrencyHelper::cashCard().isShown());
    }
}

// A card closed without its ad shows an interstitial first. The card leaves the screen before the
// ad covers it and does not show again when the ad ends; the offer completes after the ad.
TEST_F(CashCollectFlow, ADeclinedCardIsGoneBeforeTheInterstitialAndDoesNotComeBack) {
    // Always has an ad ready, and keeps it on the screen until the test calls finish(), so the
    // time while the ad covers the game can be examined.
    struct Interstitial final : AdAdapter {
        bool isInterstitialReady() override { return true; }
        void showInterstitial() override { ++shows; }
        void finish() { reportInterstitial(AdStatus::Closed); }
        int shows = 0;
    };
    auto ad = std::make_shared<Interstitial>();
    // Just one service gets this adapter and the others get none, so every interstitial goes
    // through it. The factory has to be in place before startupInit() runs.
    AdManager::setAdapterFactory(
        [ad](AdService service) -> std::shared_ptr<AdAdapter> { return service == AdService::QuilloSDK ? ad : nullptr; });
    AdManager::startupInit();
    run(1.1);

    offer("EvAd");
    PopupCardReward* open = card();
    ASSERT_NE(open, nullptr);
    // Past the three seconds after which the close button appears, so this is a tap a player could
    // make.
    run(3.5);
    act(Act::Close);
    // No frame has run since the tap: the ad has started and the card is hidden within the same
    // call.
    EXPECT_EQ(ad->shows, 1);
    EXPECT_FALSE(open->content()->visibleInTree()) << "gone before the ad covers the screen";
    run(2);
    EXPECT_EQ(completed_, 0) << "the flow waits for the ad";
    ad->finish();
    // Looks at each frame for a second and a half, because a card that flashed up for a single
    // frame would be missed by a check at the end.
    for (int frame = 0; frame < 90; ++frame) {
        run(1.0 / 60.0);
        EXPECT_FALSE(open->content()->visibleInTree()) << "not back after the ad, at frame " << frame;
    }
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(completed_, 1);
    EXPECT_FLOAT_EQ(RedeemApi::getCash("PayPal"), 0);

    // Hiding the declined card must not carry over to the next one.
    offer("EvAd");
    ASSERT_NE(card(), nullptr);
    EXPECT_TRUE(card()->content()->visibleInTree()) << "the next offer's card shows";
    act(Act::CollectAd);
    run(2);
}

TEST_F(CashCollectFlow, AdCardOffersItsCloseButtonOnlyAfterThreeSeconds) {
    offer("EvDouble");
    PopupCardReward* open = card();
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->buttonCollect().visible());
    EXPECT_TRUE(open->buttonCollectAd().visible());
    EXPECT_FALSE(open->buttonClose().visible());
    // 2.9 seconds is just before the button's time, and the next 0.2 bring it to 3.1, just after.
    run(2.9);
    EXPECT_FALSE(open->buttonClose().visible());
    run(0.2);
    EXPECT_TRUE(open->buttonClose().visible());
    EXPECT_TRUE(open->onBackPress() == false);
    EXPECT_NE(card(), nullptr) << "the back key does not close the card";
}

TEST_F(CashCollectFlow, ACardNamesItsRewardAndShowsGiftCardProgressOnlyForCashStillToEarn) {
    // 120 and the 1 credited when the card is shown make 121, which leaves 379 of the 500 to
    // collect.
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 120, "PayPal");
    offer("EvDirect");
    PopupCardReward* open = card();
    ASSERT_NE(open, nullptr);
    run(2);
    EXPECT_EQ(open->textAmount().text(), "+1.00<size=26>USD</size>");
    EXPECT_EQ(open->textTitle().text(), "<b>Cash reward!</b>");
    EXPECT_TRUE(open->progress().visible());
    EXPECT_EQ(open->textProgress().text(), "$121.00 / $500.00");
    EXPECT_EQ(open->textCollectMore().text(),
              "Collect another <color=#FFD026>$379.00</color> to exchange for gift cards!");
    act(Act::Collect);
    run(1);

    // Phone pieces come in a card of their own kind.
    ASSERT_TRUE(RedeemCurrencyHelper::cashCard().show(CashCardOffer{2, Currency::IPhone13, PickCondition::Direct, {}, {}}));
    // This offer has empty callbacks, so the card must also be able to collect and close with
    // nobody to tell.
    ASSERT_NE(card(), nullptr);
    run(2);
    EXPECT_EQ(card()->textTitle().text(), "<b>Phone pieces!</b>");
    EXPECT_EQ(card()->textAmount().text(), "x2.0");
    EXPECT_FALSE(card()->progress().visible());
    act(Act::Collect);
    run(1);

    // A first item that is already on its way hides the progress.
    CashOutHelper::setRedeemItemStatus(Currency::PayPal, 0, RedeemItemStatus::Delivery);
    offer("EvDirect");
    ASSERT_NE(card(), nullptr);
    EXPECT_FALSE(card()->progress().visible());
    act(Act::Collect);
    run(1);
}

TEST_F(CashCollectFlow, CardsOfOneAmountShowTheSameProgressWhateverTheyCredited) {
    RedeemApi::addCashWithType(CoinRuleType::Fixed, 120, "PayPal");
    // The ad offer has credited nothing when its card is shown and the direct one has already
    // credited its 1, yet both cards must count the reward in. Starting from 120 the first shows
    // 121, and after it is collected the second shows 122.
    for (const auto& [event, collect] : {std::pair{"EvAd", Act::CollectAd}, std::pair{"EvDirect", Act::Collect}}) {
        SCOPED_TRACE(event);
        // Read before the offer, because a direct one changes the balance as soon as it is made.
        const float before = RedeemApi::getCash("PayPal");
        offer(event);
        ASSERT_NE(card(), nullptr);
        EXPECT_EQ(card()->textProgress().text(), text::format("${0:#,##0.#0} / $500.00", before + 1.0f));
        act(collect);
        run(3);
    }
}

// One rule for every offer: the widget shows the stored balance, less what an open card still
// holds, and counts the reward in once, from where it stood, when the card is done with it.
TEST_F(CashCollectFlow, TheBalanceWidgetNeverShowsARewardEarlyNorDropsBack) {
    struct Case {
        const char* event;
        Act act;
        float reward;
    };
    // The balance runs on from case to case: 0 to 1, to 2, to 2.5, to 3.5. The second and third
    // start from a balance that the widget has already counted up to.
    const Case cases[] = {
        {"EvDirect", Act::Collect, 1.0f},
        {"EvDouble", Act::CollectAd, 1.0f},
        {"EvDouble", Act::Close, 0.5f},
        {"EvAd", Act::CollectAd, 1.0f},
    };
    CurrencyUIDirectorPP widget;
    widget.update(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + (c.act == Act::Close ? " closed" : " collected"));
        const float before = RedeemApi::getCash("PayPal");
        const auto shown = [&] { return widget.textValueUI()->text(); };
        const auto money = [](float v) { return text::format("<size=30>$</size>{0:#,##0.#0}", v); };
        offer(c.event);
        run(3.5);
        // Makes the widget read the balance again while the card still holds part of it. In the
        // first case 1 is stored and 1 is held, so it must go on showing 0.
        widget.refresh();
        EXPECT_EQ(shown(), money(before)) << "the card's reward is not in the widget while the card is open";
        act(c.act);
        // The number the widget shows, "<size=30>$</size>1,234.50" read as 1234.5.
        const auto number = [&] {
            std::string digits;
            // Starts after the last '>' to drop the size tags, and leaves out the commas, since
            // std::stof would stop at the first one and read 1,234.50 as 1.
            for (char ch : shown().substr(shown().rfind('>') + 1)) {
                if (ch != ',') digits += ch;
            }
            return std::stof(digits);
        };
        float last = before;
        // Four seconds, one frame at a time, so a drop is caught even if the number recovers by
        // the end. The small tolerance is for float rounding.
        for (int frame = 0; frame < 240; ++frame) {
            run(1.0 / 60.0);
            EXPECT_GE(number() + 1e-4f, last) << "never back down, at frame " << frame;
            last = number();
        }
        EXPECT_EQ(shown(), money(before + c.reward));
        // With the card done nothing is held back any more, so the shown and the stored balance
        // agree.
        EXPECT_FLOAT_EQ(RedeemCurrencyHelper::shownBalance(Currency::PayPal), RedeemApi::getCash("PayPal"));
    }
}

TEST_F(CashCollectFlow, DoubleClosedWithoutTheAdCountsTheHalfUpAfterTheClose) {
    CurrencyUIDirectorPP widget;
    widget.setVisible(true);
    widget.update(0);
    // The widget has to be the current instance, since what follows depends on the card's cash
    // reaching this one.
    ASSERT_EQ(InstanceStack<CurrencyUIDirectorPP>::instance(), &widget);
    offer("EvDouble");
    run(3.5);
    act(Act::Close);
    // The close is over and the offer complete, but the counting has not begun to show yet; 1.2
    // seconds later the half has been counted up.
    run(0.6);
    EXPECT_EQ(completed_, 1);
    EXPECT_EQ(widget.textValueUI()->text(), "<size=30>$</size>0.00") << "counting starts from the old balance";
    run(1.2);
    EXPECT_EQ(widget.textValueUI()->text(), "<size=30>$</size>0.50");
}

TEST_F(CashCollectFlow, CollectedCashFliesIntoTheBalanceWidget) {
    CurrencyUIDirectorPP widget;
    widget.update(0);
    offer("EvDouble");
    act(Act::CollectAd);
    // Early enough to catch the icons in the air. Three seconds later they have landed, and the
    // widget shows both halves of the double offer, 0.5 + 0.5.
    run(0.3);
    EXPECT_GT(widget.flyingIcons(), 0);
    run(3);
    EXPECT_EQ(widget.flyingIcons(), 0);
    EXPECT_EQ(widget.textValueUI()->text(), "<size=30>$</size>1.00");
}

TEST_F(CashCollectFlow, SwitchFollowsTheServiceAndAnnouncesChanges) {
    // Registers itself on construction, after the fixture's set-up, so it counts only what this
    // test causes.
    struct Counter final : Listener<RedeemStatusChangedEvent> {
        Counter() { EventManager::addListener<RedeemStatusChangedEvent>(*this); }
        void onEvent(const RedeemStatusChangedEvent&) override { ++heard; }
        int heard = 0;
    } counter;
    EXPECT_TRUE(RedeemHelper::isRdmEnabled());
    RedeemHelper::reInit();
    EXPECT_EQ(counter.heard, 0) << "no change, no announcement";
    // Without the service the switch goes off at the next reInit(), and that one change is
    // announced once.
    RedeemSdk::destroy();
    RedeemHelper::reInit();
    EXPECT_FALSE(RedeemHelper::isRdmEnabled());
    EXPECT_EQ(counter.heard, 1);
}

}  // namespace
}  // namespace slots
