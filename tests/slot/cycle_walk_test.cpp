/*
 * Checks the fast ways of counting a machine's results against the game's own search. Each
 * parameterized case edits the JSON of the small machine, loads it, and compares the totals of
 * walkCycle with those of bruteForceWalk. A separate test ends a walk early on a shipped machine,
 * and the last one compares FastEvaluator with the search on a machine whose lines are all
 * generated.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "slot/cycle_walk.hpp"
#include "slot/fast_evaluator.hpp"
#include "slot/win_evaluator.hpp"
#include "slot/window.hpp"
#include "brute_force_walk.hpp"
#include "slot_fixtures.hpp"
#include "support/case_name.hpp"

namespace slots {
namespace {

// The edit runs on the JSON before loading, so each variant must still pass the loader's rules.
struct WalkCase {
    const char* name;
    std::function<void(Json&)> edit;
};

class CycleWalkCase : public ::testing::TestWithParam<WalkCase> {};

TEST_P(CycleWalkCase, AgreesWithTheGamesSearchOnEveryCombination) {
    Json doc = testing::smallMachineJson();
    GetParam().edit(doc);
    const Machine m = testing::machineFrom(doc);
    const CycleWalk expected = testing::bruteForceWalk(m);
    // The second option, a deadline in the test further down, is left empty here, so the walk has
    // to finish.
    const CycleWalk walk = walkCycle(m, CycleWalkOptions{3, {}, {}});
    ASSERT_TRUE(walk.complete);
    EXPECT_EQ(walk.combinations, expected.combinations);
    EXPECT_EQ(walk.walked, expected.combinations);
    // The sums are compared inside EXPECT_TRUE, so a failure tells that they differ but does not
    // print the two values.
    EXPECT_TRUE(walk.coins == expected.coins);
    EXPECT_TRUE(walk.coins2 == expected.coins2);
    EXPECT_TRUE(walk.spins == expected.spins);
    EXPECT_TRUE(walk.coinsTimesSpins == expected.coinsTimesSpins);
    // The brute force keeps no split between line and scatter coins, so the split is checked
    // against the walk's own total.
    EXPECT_TRUE(walk.lineCoins + walk.scatterCoins == walk.coins);
    EXPECT_EQ(walk.hits, expected.hits);
    EXPECT_EQ(walk.paying, expected.paying);
    EXPECT_EQ(walk.triggers, expected.triggers);
    EXPECT_EQ(walk.wins, expected.wins);
    EXPECT_EQ(walk.maxCoins, expected.wins.rbegin()->first);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, CycleWalkCase,
    ::testing::Values(
        WalkCase{"plain", [](Json&) {}},
        WalkCase{"expanding_wild", [](Json& d) { d["wildFeature"] = "expanding"; }},
        WalkCase{"short_line", [](Json& d) { d["lines"].push_back(Json{{"number", 9}, {"cells", {1, 3}}}); }},
        WalkCase{"line_and_scatter_multipliers",
                 [](Json& d) {
                     d["payTable"][0]["payMult"] = 2;
                     d["payTable"][1]["payMult"] = 3;
                     d["payTable"][2]["freeSpinsMult"] = 2;
                     d["scatterPayTable"][1]["freeSpins"] = 1;
                     d["scatterPayTable"][1]["payMult"] = 4;
                 }},
        WalkCase{"wild_refused_by_a_row_and_wild_first",
                 [](Json& d) {
                     d["useWildInFirstPosition"] = true;
                     d["symbols"][2]["useWildSubstitute"] = false;
                 }},
        WalkCase{"all_lines_of_a_four_row_window",
                 [](Json& d) {
                     // Three reels of four rows give 4 × 4 × 4 = 64 generated lines, which replace
                     // the written ones.
                     for (auto& reel : d["reels"]) reel["windowSize"] = 4;
                     d.erase("lines");
                     d["createAllPossibleLines"] = true;
                     d["payTable"][2]["freeSpins"] = 0;
                 }},
        WalkCase{"two_reels",
                 [](Json& d) {
                     // With the third reel gone the lines need two cells each; rows are 1-based,
                     // so {3, 3} is the bottom row.
                     d["reels"].erase(2);
                     d["lines"] = Json::array({{{"number", 1}, {"cells", {1, 2}}}, {{"number", 2}, {"cells", {3, 3}}}});
                     d["scatterPayTable"][1]["scattersCount"] = 1;
                     d["scatterPayTable"][1]["freeSpins"] = 1;
                 }},
        WalkCase{"one_reel",
                 [](Json& d) {
                     // The third strip becomes the only reel. The line shrinks to its middle cell,
                     // and a pay row of one symbol gives that line something to pay.
                     d["reels"] = Json::array({d["reels"][2]});
                     d["lines"] = Json::array({{{"number", 1}, {"cells", {2}}}});
                     d["payTable"].push_back({{"line", {3}}, {"pay", 1}});
                     d["scatterPayTable"] = Json::array({{{"scattersCount", 1}, {"pay", 2}}});
                 }}),
    testing::NamedCase{});

TEST(CycleWalk, StopsAtItsDeadlineAndSaysSo) {
    const Machine m = testing::shippedMachine("mysterious");
    // A deadline of now has already been reached when the walk starts, so it must give up with
    // fewer combinations walked than the machine has. This needs a machine too large to finish
    // before the deadline is noticed.
    CycleWalkOptions options{2, std::chrono::steady_clock::now(), {}};
    const CycleWalk walk = walkCycle(m, options);
    EXPECT_FALSE(walk.complete);
    EXPECT_LT(walk.walked, walk.combinations);
    EXPECT_GT(estimateCycleSeconds(m, 2), 0.0);
}

}  // namespace
}  // namespace slots

namespace slots {
namespace {

// Machines whose lines are every path through the window count them by table; on every combination
// the table must give what the game's search gives, multipliers and refused wilds included.
TEST(WaysTable, AgreesWithTheGamesSearchOnEveryCombination) {
    Json doc = testing::smallMachineJson();
    // Two rows: eight lines, so that the multipliers of every line together still fit the coins.
    for (auto& reel : doc["reels"]) reel["windowSize"] = 2;
    doc.erase("lines");
    doc["createAllPossibleLines"] = true;
    doc["payTable"][0]["payMult"] = 2;
    doc["payTable"][2]["freeSpinsMult"] = 3;
    doc["payTable"][2]["freeSpins"] = 1;
    doc["scatterPayTable"][1]["payMult"] = 2;
    doc["scatterPayTable"][1]["freeSpins"] = 0;
    const Machine m = testing::machineFrom(doc);
    const FastEvaluator fast(m);
    // Without this check the evaluator could take another path, and the agreement below would say
    // nothing about the table.
    ASSERT_EQ(fast.path(), FastEvaluator::Path::Ways);
    testing::expectFastAgreesOnEveryStop(m, fast);
}

}  // namespace
}  // namespace slots
