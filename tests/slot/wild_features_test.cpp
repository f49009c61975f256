/*
 * Checks the features that read or change a landed window, and the holding of reels. The expanding
 * wild works as a pair of calls: the end-of-spin handler changes the window, and the start-of-spin
 * handler must get the same window to undo it. Holds are driven by clicks, whose order decides
 * which reel is released at the limit.
 */
#include <gtest/gtest.h>

#include "slot/wild_features.hpp"
#include "slot_fixtures.hpp"

namespace slots {
namespace {

TEST(WildFeature, TracksWildTilesAndTheirDistinctReels) {
    const Machine m = testing::machineFrom(testing::smallMachineJson());
    WildFeature f(m);
    Window w = testing::windowFrom({{2, 0, 3}, {0, 2, 0}, {3, 3, 3}});
    f.endSpinEventHandler(w);
    // A cell is {reel, row}. Reel 1 shows two wilds yet is listed once among the reels below.
    EXPECT_EQ(f.wildSymbols, (std::vector<Cell>{{0, 1}, {1, 0}, {1, 2}}));
    EXPECT_EQ(f.wildReels, (std::vector<int>{0, 1}));
}

TEST(ExpandingWild, WildReelsTurnWildAndComeBackAtTheNextSpin) {
    const Machine m = testing::machineFrom(testing::smallMachineJson());
    ExpandingWildFeature f(m);
    const Window landed = testing::windowFrom({{2, 3, 4}, {0, 2, 0}, {3, 0, 4}});
    Window w = landed;
    f.endSpinEventHandler(w);
    EXPECT_EQ(f.ewObjects, (std::vector<int>{1, 2})) << "two wilds on one reel make one overlay";
    for (int r = 1; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(w.at(r, c), 0);
    }
    EXPECT_EQ(w.at(0, 0), 2);
    // This must be the window that was expanded, since the hidden symbols are written back into
    // it.
    f.startSpinEventHandler(w);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(w.at(r, c), landed.at(r, c));
    }
    EXPECT_TRUE(f.dict.empty());
    EXPECT_TRUE(f.ewObjects.empty());
}

TEST(HoldFeature, OldestHoldGivesWayAtTheLimit) {
    HoldSettings s;
    s.present = true;
    s.maxHold = 2;
    // Entry n - 1 is for n held reels: one reel gives 2, two reels give the 0.
    s.betMultiplier = {2, 0, 4, 5};
    HoldFeature hold(s, 5);
    std::vector<int> announced;
    hold.changeBetMultiplierEvent = [&](int m) { announced.push_back(m); };
    hold.click(0, true);
    EXPECT_EQ(hold.getMultiplier(), 2);
    hold.click(1, true);
    EXPECT_EQ(hold.getMultiplier(), 1) << "a multiplier of 0 counts as 1";
    hold.click(2, true);
    EXPECT_EQ(hold.getHoldReels(), (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(hold.pressed, (std::vector<int>{1, 2}));
    hold.click(1, false);
    EXPECT_EQ(hold.getHoldReels(), (std::vector<bool>{false, false, true, false, false}));
    // One call for each of the four clicks. The third repeats 1, because releasing reel 0 in
    // favour of reel 2 leaves two reels held.
    EXPECT_EQ(announced, (std::vector<int>{2, 1, 1, 2}));
}

TEST(HoldFeature, FourOrMoreHeldReelsUseTheLastMultiplier) {
    HoldSettings s;
    s.maxHold = 5;
    s.betMultiplier = {2, 3, 4, 6};
    HoldFeature hold(s, 5);
    for (int i = 0; i < 5; ++i) hold.click(i, true);
    // Five held reels would ask for a fifth entry; the table has four, so the last one, 6,
    // applies.
    EXPECT_EQ(hold.multiplier, 6);
}

}  // namespace
}  // namespace slots
