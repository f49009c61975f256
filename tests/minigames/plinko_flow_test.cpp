/*
 * Tests the Plinko popup, from how its cells are drawn to how a game is paid. A drop adds peg
 * bonuses and the cell's coins to a running total inside the popup; the player's stock of balls
 * and coins changes only when Take closes the game. The tests therefore compare two sets of
 * numbers, the popup's own (ballLeft, totalWin, landings) and those kept by MiniGameHelper and
 * CoinHelper. Since drops are gated by animations, the amount of time run between taps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "minigame_test_env.hpp"
#include "minigames/plinko_ball_trail.hpp"
#include "minigames/popup_mini_plinko.hpp"
#include "platform/core/random.hpp"
#include "shell/composite_format.hpp"

namespace slots {
namespace {

// Draws many boards from a fixed seed. Codes below zero are cash cells, -1 for PayPal and -2 for
// Amazon, so with cash on 9 - 2 - 1 = 6 cells are left for coins. Collecting those in a set
// exposes repeats, as a repeated amount would make the set smaller.
TEST(PlinkoCells, CellsHoldDistinctAmountsAndWithCashTwoPayPalAndOneAmazonCell) {
    Random random(11);
    const std::set<std::int64_t> table(PopupMiniPlinko::listRewardAmount().begin(),
                                       PopupMiniPlinko::listRewardAmount().end());
    for (bool cashOn : {true, false}) {
        SCOPED_TRACE(cashOn);
        std::vector<int> amazonAt(9, 0);
        for (int round = 0; round < 900; ++round) {
            const std::vector<std::int64_t> codes = PopupMiniPlinko::drawCellCodes(9, cashOn, random);
            ASSERT_EQ(codes.size(), 9u);
            EXPECT_EQ(std::count(codes.begin(), codes.end(), -1), cashOn ? 2 : 0);
            EXPECT_EQ(std::count(codes.begin(), codes.end(), -2), cashOn ? 1 : 0);
            std::set<std::int64_t> coins;
            for (std::size_t i = 0; i < codes.size(); ++i) {
                if (codes[i] == -2) ++amazonAt[i];
                if (codes[i] < 0) continue;
                EXPECT_TRUE(table.count(codes[i]) == 1) << codes[i];
                coins.insert(codes[i]);
            }
            EXPECT_EQ(coins.size(), cashOn ? 6u : 9u) << "no amount twice";
        }
        if (cashOn) {
            // An even spread is 900 / 9 = 100 per position; the limit of 50 leaves ample room for
            // chance yet catches a cell that stays put.
            for (int n : amazonAt) EXPECT_GT(n, 50) << "the Amazon cell moves around (about 100 of 900 each)";
        }
    }
}

// Runs without cash, as the base fixture sets it, so cells here pay coins.
class PlinkoFlow : public testing::MiniGameFixture {
  protected:
    PopupMiniPlinko& open(int balls) {
        // updatePlinkoKeys takes a change, not a new amount. With 2 balls in stock, open(5) adds
        // 3, so the count is exact even when a test opens the popup twice.
        MiniGameHelper::updatePlinkoKeys(balls - MiniGameHelper::plinkoKeys());
        PopupMiniPlinko* popup = showPopupMiniPlinko();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Drops one ball and runs until it has landed and the total has counted up.
    void dropAndLand(PopupMiniPlinko& plinko) {
        const std::size_t before = plinko.landings().size();
        plinko.onTouchToReleaseBall();
        // Polls in steps of 0.05 s for at most 20 s, so a stuck ball fails the check below instead
        // of looping forever.
        for (int i = 0; i < 400 && plinko.landings().size() == before; ++i) run(0.05);
        ASSERT_EQ(plinko.landings().size(), before + 1) << "the ball reached no cell";
        run(2.5);
    }
    static std::int64_t cellCoins(const PopupMiniPlinko& plinko, int cell) {
        // A cash cell's negative code counts as 0 coins, as it adds nothing to the total.
        return std::max<std::int64_t>(0, plinko.listRewardCell()[static_cast<std::size_t>(cell)].coins);
    }
};

TEST_F(PlinkoFlow, ADropPaysItsPegBonusesAndItsCell) {
    PopupMiniPlinko& plinko = open(5);
    EXPECT_EQ(plinko.ballLeftText().text(), "BALL LEFT: 5");
    plinko.onTouchToReleaseBall();
    EXPECT_EQ(plinko.ballLeft(), 5) << "the first ball settles in the holder for half a second";

    run(1.3);
    dropAndLand(plinko);
    EXPECT_EQ(plinko.ballLeft(), 4);
    const std::int64_t pegPart = plinko.totalWin() - cellCoins(plinko, plinko.landings().back());
    // 100 for the first peg, 200 for the second, ...: 100 * n(n+1)/2 for n hits.
    int n = 0;
    while (100 * n * (n + 1) / 2 < pegPart) ++n;
    // The bonus part must be one of the sums 100, 300, 600, 1,000 and so on. A part of 1,000 stops
    // at n = 4 and fits; 1,100 would stop at n = 5, whose sum is 1,500, and fail.
    EXPECT_GT(n, 0);
    EXPECT_EQ(100 * n * (n + 1) / 2, pegPart);
    EXPECT_EQ(plinko.totalText().text(), text::format("{0:#,##0}", plinko.totalWin()));
    EXPECT_EQ(MiniGameHelper::plinkoKeys(), 5) << "balls are used up only by Take";
}

TEST_F(PlinkoFlow, TapsDuringADropAreIgnored) {
    PopupMiniPlinko& plinko = open(5);
    // Waits out the half second in which the first ball settles, so the next tap counts.
    run(0.6);
    plinko.onTouchToReleaseBall();
    run(0.5);
    plinko.onTouchToReleaseBall();
    EXPECT_EQ(plinko.ballLeft(), 4) << "the flaps are not back yet";
    // Measured from the first drop, the taps come at about 0.5, 0.85 and 0.95 s, and only the last
    // one releases a ball.
    run(0.35);
    plinko.onTouchToReleaseBall();
    EXPECT_EQ(plinko.ballLeft(), 4) << "back, but not 0.1 s later";
    run(0.1);
    plinko.onTouchToReleaseBall();
    EXPECT_EQ(plinko.ballLeft(), 3);
}

TEST_F(PlinkoFlow, TakeUsesTheDroppedBallsAndPaysTheTotalOnce) {
    PopupMiniPlinko& plinko = open(5);
    // With no ball dropped there is nothing to take, so the popup stays open and gives a hint.
    plinko.onClickButtonTake();
    EXPECT_EQ(toastText(), "Tap the board to release the ball");
    EXPECT_EQ(plinko.state(), Popup::State::Open);

    run(0.6);
    dropAndLand(plinko);
    dropAndLand(plinko);
    const std::int64_t won = plinko.totalWin();
    const std::int64_t before = CoinHelper::coins();
    // Two balls were dropped, so the stock goes from 5 to 3. The second call must neither use two
    // more nor pay again.
    plinko.onClickButtonTake();
    plinko.onClickButtonTake();
    EXPECT_EQ(MiniGameHelper::plinkoKeys(), 3);
    EXPECT_EQ(CoinHelper::coins(), before) << "paid once the popup has closed";
    run(1);
    EXPECT_EQ(CoinHelper::coins() - before, won);
    run(5);
    EXPECT_EQ(CoinHelper::coins() - before, won);
}

TEST_F(PlinkoFlow, TakeWaitsForABallStillFalling) {
    PopupMiniPlinko& plinko = open(3);
    run(0.6);
    plinko.onTouchToReleaseBall();
    run(0.2);
    // Taking 0.2 s into the fall would settle the game before the ball's cell is known, so nothing
    // is used up and the popup stays open.
    plinko.onClickButtonTake();
    EXPECT_EQ(plinko.state(), Popup::State::Open);
    EXPECT_EQ(MiniGameHelper::plinkoKeys(), 3);
    EXPECT_EQ(toastText(), PopupMiniPlinko::kWaitForTheBall) << "the player is told why";
}

// The falling ball draws its trail; the one waiting in the holder has none.
TEST_F(PlinkoFlow, OnlyAFallingBallLeavesATrail) {
    PopupMiniPlinko& plinko = open(3);
    run(0.6);
    ASSERT_EQ(plinko.trails().size(), 1u);
    // The trails are held in key order: begin() is the first ball, and the last entry is the one
    // added after it.
    EXPECT_FALSE(plinko.trails().begin()->second->on());
    plinko.onTouchToReleaseBall();
    run(0.5);
    const PlinkoBallTrail* falling = plinko.trails().begin()->second;
    EXPECT_TRUE(falling->on());
    EXPECT_EQ(falling->dots(), PlinkoBallTrail::kDots);
    run(0.5);
    ASSERT_EQ(plinko.trails().size(), 2u) << "the next ball waits in the holder";
    EXPECT_FALSE(std::prev(plinko.trails().end())->second->on());
    for (int i = 0; i < 400 && plinko.landings().empty(); ++i) run(0.05);
    EXPECT_EQ(plinko.trails().size(), 1u) << "the landed ball's trail went with it";
}

TEST_F(PlinkoFlow, TryAgainStartsOverAndClosingOtherwiseUsesNothing) {
    PopupMiniPlinko& plinko = open(2);
    run(0.6);
    dropAndLand(plinko);
    dropAndLand(plinko);
    plinko.onTouchToReleaseBall();
    EXPECT_EQ(toastText(), "No ball left");
    // Starting over gives back both balls and clears the total without touching the stock or the
    // coins.
    plinko.onClickButtonTryAgain();
    EXPECT_EQ(plinko.ballLeft(), 2);
    EXPECT_EQ(plinko.totalWin(), 0);
    EXPECT_EQ(plinko.totalText().text(), "0");

    run(0.6);
    dropAndLand(plinko);
    const std::int64_t before = CoinHelper::coins();
    // Closing without Take forfeits the total just won, but the balls are kept as well.
    plinko.close();
    run(2);
    EXPECT_EQ(MiniGameHelper::plinkoKeys(), 2);
    EXPECT_EQ(CoinHelper::coins(), before);
}

TEST_F(PlinkoFlow, TheSameSeedPlaysTheSameGame) {
    struct Result {
        std::vector<int> landings;
        std::vector<std::int64_t> cells;
        std::int64_t total = 0;
    };
    auto play = [this] {
        // The seed is set before the popup opens, so both games start from the same random state.
        // The waits are the same too, which keeps the frames alike.
        gameRandom().reseed(2024);
        PopupMiniPlinko& plinko = open(3);
        run(1.7);
        dropAndLand(plinko);
        run(0.8);
        dropAndLand(plinko);
        // Landings and total are copied out before the popup is closed, so the results do not
        // depend on it afterwards.
        Result r{plinko.landings(), {}, plinko.totalWin()};
        for (const auto& cell : plinko.listRewardCell()) r.cells.push_back(cell.coins);
        plinko.close();
        run(1);
        return r;
    };
    const Result first = play();
    const Result second = play();
    EXPECT_EQ(first.landings, second.landings);
    EXPECT_EQ(first.cells, second.cells);
    EXPECT_EQ(first.total, second.total);
}

}  // namespace
}  // namespace slots
