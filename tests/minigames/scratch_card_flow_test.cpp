/*
 * Plays the scratch card popup with simulated pointer drags and direct calls, and checks strokes,
 * reveals, card use and payout. A card is scratched in order: the upper half has to reach its
 * reveal point before strokes on the lower half count, and finishing the lower half uses up a card
 * and adds the prize to a running total. That total is paid when the popup closes. Tests that need
 * a known amount set the prize after opening and before the reveal. The fixture keeps ads in
 * editor mode unless a test turns it off.
 */
#include <gtest/gtest.h>

#include "ads/ad_manager.hpp"
#include "minigame_test_env.hpp"
#include "minigames/mission_helper.hpp"
#include "minigames/popup_scratch_card.hpp"
#include "minigames/scratch_mask.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/scene/item_node.hpp"
#include "progress/popup_coin_reward.hpp"

namespace slots {
namespace {

// The bands include their lower bound: 0.1999 is still Amazon, while exactly 0.2 is PayPal and
// exactly 0.6 is Coin. With cash off the same kind of draw gives coins at 0.0, 0.5 and 0.99 alike.
TEST(ScratchPrize, TheDrawSplitsTwentyFortyFortyWithCashAndIsAlwaysCoinsWithout) {
    struct Case {
        double r;
        bool cashOn;
        Currency currency;
    };
    const std::vector<Case> cases = {
        {0.0, true, Currency::Amazon},    {0.1999, true, Currency::Amazon}, {0.2, true, Currency::PayPal},
        {0.5999, true, Currency::PayPal}, {0.6, true, Currency::Coin},      {0.99, true, Currency::Coin},
        {0.0, false, Currency::Coin},     {0.5, false, Currency::Coin},     {0.99, false, Currency::Coin},
    };
    for (const auto& c : cases) {
        const PopupScratchCard::Prize prize = PopupScratchCard::drawPrize(c.r, c.cashOn, 123456);
        EXPECT_EQ(prize.currency, c.currency) << c.r << " cash " << c.cashOn;
        // The coin amount passed in may come back only on a coin prize; a cash prize must carry 0,
        // or it would add to the coin total as well.
        EXPECT_EQ(prize.coins, c.currency == Currency::Coin ? 123456 : 0);
    }
}

class ScratchCardFlow : public testing::MiniGameFixture {
  protected:
    void SetUp() override {
        MiniGameFixture::SetUp();
        AdManager::reset();
        // In editor mode the button for more cards gets its card; with the mode off the same press
        // gives nothing.
        AdManager::setEditorMode(true);
    }
    // The ad manager's state is static and outlives the fixture, so it is put back here for
    // whichever test runs next.
    void TearDown() override {
        AdManager::reset();
        AdManager::setEditorMode(false);
        MiniGameFixture::TearDown();
    }
    PopupScratchCard& open() {
        PopupScratchCard* popup = showPopupScratchCard();
        EXPECT_NE(popup, nullptr);
        run(0.6);
        return *popup;
    }
    // One pointer drag through world points, as a finger makes it, ten moves a leg.
    void dragThrough(const std::vector<Vec2>& points) {
        // Needs at least one point. A single point skips the legs and becomes a press and release
        // on the spot.
        stage_.pointerDown(points.front());
        for (std::size_t leg = 1; leg < points.size(); ++leg) {
            const Vec2 a = points[leg - 1];
            const Vec2 b = points[leg];
            for (int i = 1; i <= 10; ++i) {
                // Step i stands at i tenths of the leg, so a 600 unit leg moves 60 at a time and
                // the tenth step lands on b, where the next leg sets off.
                stage_.pointerMove(a + (b - a) * (static_cast<float>(i) / 10.0f));
                // Time passes between moves as in real play: a leg lasts 10/64 s, about 0.16 s,
                // and the 13 legs of a scribble about 2 s.
                run(1.0 / 64.0);
            }
        }
        stage_.pointerUp(points.back());
    }
    // A pointer drag across the mask from one local point to another.
    void drag(ScratchMask& mask, Vec2 from, Vec2 to) { dragThrough({mask.toWorld(from), mask.toWorld(to)}); }
    // A zigzag over the whole of a half, row after row, in its world points.
    static std::vector<Vec2> scribble(const ScratchMask& mask) {
        std::vector<Vec2> points;
        // Seven rows, from -90 to 90 in steps of 30, give 14 points. Each row runs left to right,
        // so the drag returns along a slanted leg to the start of the next one.
        for (float y = -90; y <= 90; y += 30) {
            points.push_back(mask.toWorld({-320, y}));
            points.push_back(mask.toWorld({320, y}));
        }
        return points;
    }
    // A stroke along row `row` (0..2) of a half, across its whole width.
    void swipe(ScratchMask& mask, int row) {
        // Rows 0, 1 and 2 lie at y = -70, 0 and 70, far enough apart for each to open fresh mask
        // and count as its own stroke.
        const float y = -70.0f + 70.0f * static_cast<float>(row);
        drag(mask, {-300, y}, {300, y});
    }
    void scratchHalf(ScratchMask& mask) {
        for (int row = 0; row < 3; ++row) swipe(mask, row);
    }
    // Scratches the whole card open and runs until the next card is dealt.
    void scratchCard(PopupScratchCard& card) {
        scratchHalf(card.highMask());
        // The upper cover needs a little over 0.6 s to go, so the lower half is scratched with
        // that animation already over.
        run(0.8);
        scratchHalf(card.lowMask());
        run(4);
    }
};

TEST_F(ScratchCardFlow, TheMaskOpensWhereThePointerPassedAndCountsOnlyRealStrokes) {
    PopupScratchCard& card = open();
    ScratchMask& mask = card.highMask();
    // This drag is 60 units long against the 600 of a swipe. It opens the mask under it but earns
    // no point.
    drag(mask, {-300, 0}, {-240, 0});
    EXPECT_GT(mask.revealed(), 0.0f);
    EXPECT_EQ(card.highPoint(), 0) << "too short to count as a stroke";

    swipe(mask, 1);
    EXPECT_EQ(card.highPoint(), 1);
    const float afterOne = mask.revealed();
    EXPECT_LT(afterOne, 0.5f) << "only the path is open";
    swipe(mask, 1);
    EXPECT_EQ(card.highPoint(), 1) << "scratching what is already open counts for nothing";
    EXPECT_FLOAT_EQ(mask.revealed(), afterOne);
}

TEST_F(ScratchCardFlow, OneLongDragThatClearsTheUpperHalfOpensItAndGoesOnIntoTheLowerHalf) {
    PopupScratchCard& card = open();
    card.setPrize({Currency::Coin, 60000});
    // The scribble ends at the right edge of the upper half. The two points added below lead down
    // to the lower half's right edge and back across it, with no release in between, so one press
    // has to serve both masks.
    std::vector<Vec2> path = scribble(card.highMask());
    path.push_back(card.lowMask().toWorld({320, 0}));
    path.push_back(card.lowMask().toWorld({-320, 0}));
    dragThrough(path);
    EXPECT_EQ(card.highPoint(), PopupScratchCard::kRevealPoint) << "a half scratched away is open";
    EXPECT_GT(card.lowMask().revealed(), 0.0f) << "the same drag scratched on into the lower half";
    EXPECT_EQ(card.lowPoint(), 1);

    // The lower half goes on taking strokes, and a second scribble opens it too.
    dragThrough(scribble(card.lowMask()));
    EXPECT_EQ(card.lowPoint(), PopupScratchCard::kRevealPoint);
    run(4);
    EXPECT_EQ(card.revealedCards(), 1);
    EXPECT_EQ(card.totalWonCoins(), 60000);
}

TEST_F(ScratchCardFlow, TheLowerHalfWaitsForTheUpperAndAKeyIsUsedFirst) {
    // One key on top of the day's three free cards makes the four shown.
    MiniGameHelper::updateScratchKeys(1);
    PopupScratchCard& card = open();
    EXPECT_EQ(card.cardLeftText().text(), "Card left: 4");

    // The lower half is tried both ways, by pointer and by direct call, since the order has to
    // hold whichever way a stroke arrives.
    swipe(card.lowMask(), 0);
    swipe(card.lowMask(), 1);
    card.onScratchLowPart();
    EXPECT_EQ(card.lowPoint(), 0) << "the lower half needs the upper one open first";

    scratchHalf(card.highMask());
    EXPECT_EQ(card.highPoint(), 3);
    EXPECT_TRUE(card.isScratchingHighPart());
    for (int i = 0; i < 3; ++i) card.onScratchLowPart();
    EXPECT_EQ(card.lowPoint(), 3);
    // The upper cover takes a frame and 6 pieces of 0.1 s; the lower one starts 0.25 s after that.
    run(0.55);
    EXPECT_TRUE(card.isScratchingHighPart());
    run(0.1);
    EXPECT_FALSE(card.isScratchingHighPart());
    // Now 0.8 s in all. The upper cover ended just after 0.6 s, so the lower one is due just after
    // 0.85 s; at 0.95 s its first piece is gone.
    run(0.15);
    EXPECT_TRUE(card.lowMask().pieceVisible(0)) << "still waiting the extra 0.25 s";
    run(0.15);
    EXPECT_FALSE(card.lowMask().pieceVisible(0));
    EXPECT_EQ(MiniGameHelper::scratchKeys(), 1) << "not used until revealed";

    run(0.6);
    EXPECT_EQ(card.revealedCards(), 1);
    EXPECT_EQ(MiniGameHelper::scratchKeys(), 0);
    // The free cards still stand at 3, which shows that the key paid for this reveal.
    EXPECT_EQ(TimedRewardHelper::getRewardSnapshot(TimedRewardId::MegaScratch).rewardCount, 3);
    EXPECT_EQ(card.cardLeftText().text(), "Card left: 3");
}

TEST_F(ScratchCardFlow, CoinsOfEveryCardArePaidTogetherOnceClosed) {
    // Mission progress is static too, so it starts from nothing here and the two cards below must
    // bring it to exactly 2.
    MissionHelper::resetForTests();
    MissionHelper::init();
    PopupScratchCard& card = open();
    card.setPrize({Currency::Coin, 100000});
    scratchCard(card);
    card.setPrize({Currency::Coin, 250000});
    scratchCard(card);
    EXPECT_EQ(card.totalWonCoins(), 350000);
    EXPECT_EQ(card.totalText().text(), "350,000");
    EXPECT_EQ(MissionHelper::getTaskProgress(MissionType::ScratchCard, 0), 2);
    EXPECT_EQ(TimedRewardHelper::getRewardSnapshot(TimedRewardId::MegaScratch).rewardCount, 1);

    // Read before closing, because the payout comes with the close and the checks compare
    // differences.
    const std::int64_t before = CoinHelper::coins();
    card.close();
    run(1);
    auto* reward = dynamic_cast<PopupCoinReward*>(canvas_->cached(PopupCoinReward::kTypeName));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->coins(), 350000);
    EXPECT_EQ(CoinHelper::coins() - before, 350000);
    // Five more seconds with the reward popup up must not pay the sum a second time.
    run(5);
    EXPECT_EQ(CoinHelper::coins() - before, 350000);

    PopupScratchCard& again = open();
    EXPECT_EQ(again.totalWonCoins(), 0) << "a new opening starts afresh";
    EXPECT_EQ(again.cardLeftText().text(), "Card left: 1");
}

TEST_F(ScratchCardFlow, ACardBeingRevealedCannotBeClosed) {
    PopupScratchCard& card = open();
    card.setPrize({Currency::Coin, 70000});
    scratchHalf(card.highMask());
    run(0.8);
    scratchHalf(card.lowMask());
    EXPECT_TRUE(card.revealing());
    // The back press is reported as handled although the popup stays open.
    EXPECT_TRUE(card.onBackPress());
    EXPECT_EQ(card.state(), Popup::State::Open);
    run(4);
    EXPECT_FALSE(card.revealing());
    EXPECT_EQ(card.totalWonCoins(), 70000);
}

TEST_F(ScratchCardFlow, WithoutCardsStrokesAreIgnoredUntilAnAdAddsOne) {
    // Uses up the day's three free cards, and with no keys either nothing is left to scratch.
    for (int i = 0; i < 3; ++i) (void)TimedRewardHelper::countToNextReward(TimedRewardId::MegaScratch);
    PopupScratchCard& card = open();
    EXPECT_EQ(card.cardLeftText().text(), "Card left: 0");
    EXPECT_EQ(card.cardState().state(), std::optional<bool>(false));
    swipe(card.highMask(), 1);
    card.onScratchHighPart();
    EXPECT_EQ(card.highPoint(), 0);
    // The refused stroke leaves the cover untouched as well, not just the count.
    EXPECT_EQ(card.highMask().revealed(), 0.0f);

    AdManager::setEditorMode(false);
    card.onClickButtonMoreCard();
    EXPECT_EQ(card.cardLeft(), 0) << "no ad, no card";
    AdManager::setEditorMode(true);
    card.onClickButtonMoreCard();
    EXPECT_EQ(card.cardLeftText().text(), "Card left: 1");
    // A card from an ad is stored as a scratch key, so it is used before the free cards.
    EXPECT_EQ(MiniGameHelper::scratchKeys(), 1);
    swipe(card.highMask(), 1);
    EXPECT_EQ(card.highPoint(), 1);
}

TEST_F(ScratchCardFlow, ACardIsNotRevealedWithoutOneToUse) {
    (void)TimedRewardHelper::countToNextReward(TimedRewardId::MegaScratch);  // 2 left on the 10th
    PopupScratchCard& card = open();
    card.setPrize({Currency::Coin, 90000});
    for (int i = 0; i < 3; ++i) card.onScratchHighPart();
    run(0.8);
    card.onScratchLowPart();
    card.onScratchLowPart();
    // The clock moves between the second and third lower strokes, so the card that was there on
    // opening is missing at the moment of the reveal.
    clock_->setLocal(2026, 3, 9, 12, 0, 0);  // set back a day: no free cards now
    card.onScratchLowPart();
    run(4);
    EXPECT_EQ(card.revealedCards(), 0);
    EXPECT_EQ(card.totalWonCoins(), 0);
    EXPECT_EQ(card.cardLeftText().text(), "Card left: 0");

    clock_->setLocal(2026, 3, 10, 12, 5, 0);
    EXPECT_EQ(PopupScratchCard::cardsLeft(), 2) << "the 10th lost none of its cards";
    card.onClickButtonMoreCard();
    // The refused card kept its prize and its earlier strokes: one more call reveals it and pays
    // the 90,000 set at the start.
    card.onScratchLowPart();
    run(4);
    EXPECT_EQ(card.revealedCards(), 1);
    EXPECT_EQ(card.totalWonCoins(), 90000);
    EXPECT_EQ(MiniGameHelper::scratchKeys(), 0);
    EXPECT_EQ(PopupScratchCard::cardsLeft(), 2) << "the extra card was used, not the day's";
}

TEST_F(ScratchCardFlow, WithCashOffEveryCardIsACoinCardInRange) {
    PopupScratchCard& card = open();
    // Prizes are drawn at random, so many draws are checked against the range, which includes
    // 50,000 and excludes 400,000.
    for (int i = 0; i < 500; ++i) {
        card.setupReward();
        ASSERT_EQ(card.currentCurrency(), Currency::Coin);
        EXPECT_GE(card.currentCoins(), 50000);
        EXPECT_LT(card.currentCoins(), 400000);
    }
}

}  // namespace
}  // namespace slots
