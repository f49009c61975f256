/*
 * Checks the bonus wheel's calculations without building a scene: what its 12 sectors are filled
 * with, where a stopped angle settles, and how far and how long a spin turns. Fixed seeds make the
 * draws repeat from run to run, so the statistical bounds give the same result each time.
 */
#include "minigames/bonus_wheel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace slots {
namespace {

TEST(BonusWheel, FillHoldsTheCashSectorsAndCoinsInRange) {
    Random random(7);
    for (bool cashOn : {true, false}) {
        SCOPED_TRACE(cashOn);
        std::vector<int> ppAt(BonusWheel::kNumItems, 0);
        for (int round = 0; round < 600; ++round) {
            const std::vector<int> codes = BonusWheel::fillCodes(cashOn, random);
            ASSERT_EQ(codes.size(), 12u);
            EXPECT_EQ(std::count(codes.begin(), codes.end(), BonusWheel::kPayPalRewardId), cashOn ? 4 : 0);
            EXPECT_EQ(std::count(codes.begin(), codes.end(), BonusWheel::kAmazonRewardId), cashOn ? 2 : 0);
            for (std::size_t i = 0; i < codes.size(); ++i) {
                if (codes[i] == BonusWheel::kPayPalRewardId) ++ppAt[i];
                // Codes of zero or more are coin amounts, from 60000 up to but not including
                // 800000; negative codes are left out of the range check.
                if (codes[i] >= 0) {
                    EXPECT_GE(codes[i], 60000);
                    EXPECT_LT(codes[i], 800000);
                }
            }
        }
        // Shuffled: every sector holds PayPal about a third of the time (200 of 600), none is stuck.
        for (int n : ppAt) {
            if (cashOn) {
                EXPECT_GT(n, 120);
                EXPECT_LT(n, 280);
            }
        }
    }
}

TEST(BonusWheel, SnapRoundsToTheBoundaryItSettlesOn) {
    struct Case {
        float angle;
        float target;
        int sector;
    };
    // A sector is 30 degrees wide and the wheel moves on once it is 9 degrees in. 2528.5 is 8.5
    // past 2520 (84 x 30), so it falls back, and 84 mod 12 is sector 0. Negative angles settle at
    // 0.
    const std::vector<Case> cases = {
        {8.9f, 0, 0},       {9.0f, 30, 1},      {2161.0f, 2160, 0}, {2189.0f, 2190, 1},
        {2528.5f, 2520, 0}, {2545.0f, 2550, 1}, {375.0f, 390, 1},   {359.0f, 360, 0},
        {-8.0f, 0, 0},      {-9.0f, 0, 0},      {-40.0f, 0, 0},     {-50.0f, 0, 0},
    };
    for (const auto& c : cases) {
        const BonusWheel::Snap snap = BonusWheel::snap(c.angle);
        EXPECT_FLOAT_EQ(snap.target, c.target) << c.angle;
        EXPECT_EQ(snap.sector, c.sector) << c.angle;
    }
}

TEST(BonusWheel, ASpinTurnsSixToEightTimesAtThreeHundredDegreesASecond) {
    Random random(3);
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float to = BonusWheel::spinTarget(90.0f, random);
        low = std::min(low, to - 90.0f);
        high = std::max(high, to - 90.0f);
        const double d = BonusWheel::spinDuration(90.0f, to);
        EXPECT_GE(d, 7.2 - 1e-6);
        EXPECT_LT(d, 9.6);
    }
    // 6 x 360 is 2160 and 8 x 360 - 1 is 2879, so at 300 degrees a second a spin lasts from 7.2 to
    // just under 9.6 seconds. The 20000 draws are enough to hit both ends exactly.
    EXPECT_EQ(low, 2160.0f);
    EXPECT_EQ(high, 2879.0f);
}

}  // namespace
}  // namespace slots
