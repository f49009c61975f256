/*
 * Pins down how wins are found and valued, then holds the fast evaluator to the same answers. The
 * first tests give WinController a hand-made window, run searchWinSymbols() and read the wins and
 * totals the search left in the controller. The later ones draw or enumerate stops, build their
 * window with windowAt() and compare the controller's totals with those FastEvaluator gets from
 * the stops alone, on each search path. playChain() is in turn compared with the same chain played
 * spin by spin through evaluate().
 */
#include "slot/win_evaluator.hpp"

#include <gtest/gtest.h>

#include "slot/fast_evaluator.hpp"
#include "slot/wild_features.hpp"
#include "slot_fixtures.hpp"
#include "support/case_name.hpp"

namespace slots {
namespace {

// The symbol ids of smallMachineJson(), in the order of its symbols list.
constexpr int W = 0, S = 1, P = 2, K = 3, Q = 4;

// The outer index is the reel and the inner one the row, so a window written in a test reads as
// columns, not as rows.
Window window3(std::array<std::array<int, 3>, 3> topRowFirstPerReel) {
    Window w;
    w.reels = 3;
    for (int r = 0; r < 3; ++r) {
        w.rows[r] = 3;
        for (int c = 0; c < 3; ++c) w.id[r][c] = topRowFirstPerReel[r][c];
    }
    return w;
}

// Middle row of each reel is what line 1 reads; top and bottom are filled so no other line interferes.
Window middle(int a, int b, int c) {
    // The top row is K Q K and the bottom row Q K Q. The small machine has no pay row for two K or
    // two Q, so neither pays for its pair.
    return window3({{{K, a, Q}, {Q, b, K}, {K, c, Q}}});
}

struct LiveCase {
    const char* name;
    int a, b, c;
    int pay;        // of line 1
    int freeSpins;  // of line 1
    bool wins;
};

class LiveRule : public ::testing::TestWithParam<LiveCase> {};

TEST_P(LiveRule, TheMiddleLinePaysItsBestRow) {
    const LiveCase& c = GetParam();
    const Machine m = testing::machineFrom(testing::smallMachineJson());
    WinController wins(m);
    wins.setSelectedLinesCount(1);
    wins.searchWinSymbols(middle(c.a, c.b, c.c));
    const auto& win = wins.lineWin(0);
    ASSERT_EQ(win.has_value(), c.wins);
    if (!win) return;
    EXPECT_EQ(win->pay, c.pay);
    EXPECT_EQ(win->freeSpins, c.freeSpins);
}

// The first cell names the symbol, and its cells are counted along the line. P K P holds two P and
// takes the [2, 2] row for 1, K P P holds a single K and gets nothing for its pair of P, and W P P
// can only ask for the row of three wilds. Q W Q counts two Q, because Q refuses the wild.
INSTANTIATE_TEST_SUITE_P(Windows, LiveRule,
                         ::testing::Values(LiveCase{"three_p", P, P, P, 5, 0, true},
                                           LiveCase{"wild_stands_in", P, W, P, 5, 0, true},
                                           LiveCase{"cells_need_not_touch", P, K, P, 1, 0, true},
                                           LiveCase{"wild_first_only_wild_rows", W, P, P, 0, 0, false},
                                           LiveCase{"three_wilds", W, W, W, 20, 0, true},
                                           LiveCase{"refused_wild_does_not_count", Q, W, Q, 0, 0, false},
                                           LiveCase{"refusing_symbol_alone", Q, Q, Q, 4, 2, true},
                                           LiveCase{"first_cell_decides", K, P, P, 0, 0, false}),
                         testing::NamedCase{});

TEST(LiveRule, TieBreaksKeepTheFirstOfEqualRowsAndPreferMoreFreeSpinsOrPay) {
    Json doc = testing::smallMachineJson();
    const Json a = {{"line", {P, P, P}}, {"pay", 5}};
    const Json b = {{"line", {P, P, P}}, {"pay", 0}, {"freeSpins", 1}};
    struct Case {
        Json rows;
        int pay;
        int freeSpins;
    };
    // A later row takes over when it beats the current one in pay or in free spins. After a (5
    // coins, no free spins), b wins with 1 > 0 free spins; after b (no coins, 1 free spin), a wins
    // with 5 > 0 coins. So the later row is paid in both orders.
    for (const Case& c : {Case{Json::array({a, b}), 0, 1}, Case{Json::array({b, a}), 5, 0}}) {
        doc["payTable"] = c.rows;
        doc["useWild"] = false;
        doc.erase("wild_id");
        const Machine m = testing::machineFrom(doc);
        WinController wins(m);
        wins.searchWinSymbols(middle(P, P, P));
        ASSERT_TRUE(wins.lineWin(0));
        EXPECT_EQ(wins.lineWin(0)->pay, c.pay);
        EXPECT_EQ(wins.lineWin(0)->freeSpins, c.freeSpins);
    }
}

TEST(ScatterWin, PaysOnlyTheExactCountAndTheLastMatchingRow) {
    Json doc = testing::smallMachineJson();
    const Window three = window3({{{S, K, Q}, {Q, S, K}, {K, Q, S}}});
    struct Case {
        Json rows;
        int pay;
        bool wins;
    };
    // Three scatters do not fall back to a row for two, and of two rows for three the later one,
    // 7, is paid.
    const std::vector<Case> cases{
        {Json::parse(R"([{"scattersCount": 3, "pay": 10}, {"scattersCount": 4, "pay": 50}])"), 10, true},
        {Json::parse(R"([{"scattersCount": 2, "pay": 10}])"), 0, false},
        {Json::parse(R"([{"scattersCount": 3, "pay": 10}, {"scattersCount": 3, "pay": 7}])"), 7, true},
        {Json::parse(R"([{"scattersCount": 3, "pay": 10}])"), 0, false}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        doc["scatterPayTable"] = c.rows;
        Machine m = testing::machineFrom(doc);
        // The loader refuses a count of 0; a row edited to it after loading still never pays.
        if (i == 3) m.scatterPayTable[0].scattersCount = 0;
        WinController wins(m);
        wins.searchWinSymbols(three);
        EXPECT_EQ(wins.hasScatterWin(), c.wins) << c.rows.dump();
        EXPECT_EQ(wins.getScatterWinCoins(), c.pay) << c.rows.dump();
        // The scatter cells are reported only for a paid win, although three scatters show in each
        // case.
        EXPECT_EQ(wins.scatterWinSymbols.size(), c.wins ? 3u : 0u);
    }
}

// A line pays per line bet, a scatter per total bet: playing fewer lines makes neither worth more.
TEST(WinValue, ScatterPaysPerTotalBetOfTheLinesPlayed) {
    struct Case {
        int lines;
        int scatterMult;
        bool lineBetMultiplier;
        std::int64_t coins;
    };
    // The line pays 5 and the scatter 4 for each line played. Two lines at line bet 100 give (5 +
    // 8) x 100 = 1300, and a scatter multiplier of 3 raises the whole win, the line's part
    // included, to 3900. In the last row the line bet is not applied: 5 + 16 = 21.
    const std::vector<Case> cases{{1, 1, true, (5 + 4 * 1) * 100},
                                  {2, 1, true, (5 + 4 * 2) * 100},
                                  {4, 1, true, (5 + 4 * 4) * 100},
                                  {2, 3, true, (5 + 4 * 2) * 100 * 3},
                                  {4, 1, false, 5 + 4 * 4}};
    for (const Case& c : cases) {
        Json doc = testing::smallMachineJson();
        doc["payTable"] = Json::parse(R"([{"line": [2, 2, 2], "pay": 5}])");
        doc["scatterPayTable"] = Json{{{"scattersCount", 1}, {"pay", 4}, {"payMult", c.scatterMult}}};
        doc["useLineBetMultiplier"] = c.lineBetMultiplier;
        const Machine m = testing::machineFrom(doc);
        WinController wins(m);
        wins.setSelectedLinesCount(c.lines);
        // Line 1 (middle) shows P P P; one scatter at the top of the first reel; no other line wins.
        wins.searchWinSymbols(window3({{{S, P, K}, {Q, P, K}, {K, P, Q}}}));
        ASSERT_EQ(wins.getWinLinesCount(), 1);
        EXPECT_EQ(wins.winCoinsAtLineBet(100), c.coins) << c.lines << " lines, x" << c.scatterMult;
    }
}

TEST(WinValue, MultipliersApplyOnceToTheWholeWin) {
    Json doc = testing::smallMachineJson();
    doc["payTable"] = Json::parse(R"([{"line": [2, 2, 2], "pay": 5, "payMult": 2},
                                      {"line": [3, 3, 3], "pay": 3, "payMult": 3, "freeSpins": 1, "freeSpinsMult": 0}])");
    doc["scatterPayTable"] =
        Json::parse(R"([{"scattersCount": 1, "pay": 4}])");
    Machine m = testing::machineFrom(doc);
    // Ten free spins for one scatter would never run out on these strips, so the loader refuses them;
    // the rule is shown on the loaded machine.
    m.scatterPayTable[0].freeSpins = 2;
    m.scatterPayTable[0].freeSpinsMult = 5;
    WinController wins(m);
    // Line 2 (top) shows P P P, line 3 (bottom) K K K, one scatter in the middle.
    wins.searchWinSymbols(window3({{{P, S, K}, {P, Q, K}, {P, Q, K}}}));
    EXPECT_EQ(wins.getWinLinesCount(), 2);
    EXPECT_EQ(wins.getLineWinCoins(), 8);
    // The 8 line coins plus the scatter's 4, which is counted once here and not per line.
    EXPECT_EQ(wins.getWinCoins(), 12);
    // 2 x 3 from the two pay rows; the scatter row names no multiplier and changes nothing.
    EXPECT_EQ(wins.getPayMultiplier(), 6);
    EXPECT_EQ(wins.getWinSpins(), 3);
    // The K row's multiplier of 0 counts as 1; taken as 0 it would wipe out the 5 of the scatter
    // row.
    EXPECT_EQ(wins.getFreeSpinsMultiplier(), 5);
}

TEST(WinQueries, SymbolCountAsksTheLongestWinFirst) {
    const Machine m = testing::machineFrom(testing::smallMachineJson());
    WinController wins(m);
    wins.searchWinSymbols(middle(P, W, P));
    EXPECT_TRUE(wins.hasWinLineWithSymbolCount(P, 3));
    EXPECT_FALSE(wins.hasWinLineWithSymbolCount(P, 4));
    // K is in the window but in no winning line.
    EXPECT_FALSE(wins.hasWinLineWithSymbolCount(K, 1));
    wins.resetWin();
    EXPECT_EQ(wins.getWinLinesCount(), 0);
    EXPECT_FALSE(wins.hasWinLineWithSymbolCount(P, 1));
}

TEST(WinQueries, UnselectedLinesDoNotWin) {
    const Machine m = testing::machineFrom(testing::smallMachineJson());
    WinController wins(m);
    wins.setSelectedLinesCount(1);
    wins.searchWinSymbols(window3({{{P, K, Q}, {P, Q, K}, {P, K, Q}}}));
    EXPECT_EQ(wins.getWinLinesCount(), 0) << "only the top row wins and line 2 is not selected";
}

// A pay row, the three middle cells it is held against, and whether they match. An entry of -1
// asks nothing of its reel.
struct CalcCase {
    const char* name;
    std::array<int, 5> row;
    int a, b, c;
    bool wins;
};

class PositionalRule : public ::testing::TestWithParam<CalcCase> {};

TEST_P(PositionalRule, EveryNamedEntryMustMatch) {
    const CalcCase& c = GetParam();
    PayLine row;
    row.line = c.row;
    row.pay = 3;
    // In a LineDef the cells count from 0, so 1 is the middle row; the machine's JSON writes the
    // same row as 2.
    const LineDef line{1, {1, 1, 1}};
    // The function gets no machine, so it cannot know which symbol is wild and compares ids only.
    const auto win = getPayLineWinCalc(line, middle(c.a, c.b, c.c), row);
    EXPECT_EQ(win.has_value(), c.wins);
}

INSTANTIATE_TEST_SUITE_P(Rows, PositionalRule,
                         ::testing::Values(CalcCase{"exact", {P, P, P, -1, -1}, P, P, P, true},
                                           CalcCase{"any_entry", {P, -1, P, -1, -1}, P, K, P, true},
                                           CalcCase{
                                               "wild_is_not_a_stand_in", {P, P, P, -1, -1}, P, W, P, false},
                                           CalcCase{"named_wild", {P, W, P, -1, -1}, P, W, P, true},
                                           CalcCase{"gap_is_not_skipped", {P, P, P, -1, -1}, P, K, P, false}),
                         testing::NamedCase{});

// The fast evaluator must agree with the plain one on every shipped machine, on every path.
class FastPaths : public ::testing::TestWithParam<FastEvaluator::Path> {};

// GoogleTest builds the test name from this, so it must be letters, digits or underscores and
// differ for each path.
std::string pathName(const ::testing::TestParamInfo<FastEvaluator::Path>& info) {
    switch (info.param) {
        case FastEvaluator::Path::Plain: return "Plain";
        case FastEvaluator::Path::Vector128: return "Vector128";
        case FastEvaluator::Path::Vector256: return "Vector256";
        case FastEvaluator::Path::Ways: return "Ways";
    }
    return "Unknown";
}

// Each TEST_P of FastPaths runs on these four paths, including those defined further down, because
// GoogleTest joins suites and parameters at start-up.
INSTANTIATE_TEST_SUITE_P(Paths, FastPaths,
                         ::testing::Values(FastEvaluator::Path::Plain, FastEvaluator::Path::Vector128,
                                           FastEvaluator::Path::Vector256, FastEvaluator::Path::Ways),
                         pathName);

// A search keeps nothing of the spins before it: one controller searching spin after spin reports
// every line's cells, symbols and pay exactly as a fresh controller does for that spin alone.
TEST(LiveRule, ASearchKeepsNothingOfTheSpinBefore) {
    for (const char* name : testing::kShippedMachines) {
        const Machine m = testing::shippedMachine(name);
        WinController reused(m);
        Random random(7);
        std::vector<int> stops(m.reels.size());
        for (int i = 0; i < 300; ++i) {
            for (std::size_t r = 0; r < stops.size(); ++r) {
                stops[r] =
                    static_cast<int>(random.below(static_cast<std::uint32_t>(m.reels[r].symbOrder.size())));
            }
            const Window w = windowAt(m, stops);
            WinController fresh(m);
            fresh.searchWinSymbols(w);
            reused.searchWinSymbols(w);
            // The lists must be equal before the loop below, which reads the reused controller's
            // win for each of these lines without asking whether there is one.
            ASSERT_EQ(reused.getWinLines(), fresh.getWinLines()) << name << " spin " << i;
            ASSERT_EQ(reused.maxWinSymbolCount, fresh.maxWinSymbolCount) << name << " spin " << i;
            for (const int l : fresh.getWinLines()) {
                const WinData& a = *reused.lineWin(l);
                const WinData& b = *fresh.lineWin(l);
                ASSERT_EQ(a.symbols, b.symbols) << name << " spin " << i << " line " << l;
                ASSERT_EQ(a.symbIDs, b.symbIDs) << name << " spin " << i << " line " << l;
                ASSERT_EQ(a.pay, b.pay) << name << " spin " << i << " line " << l;
                ASSERT_EQ(a.freeSpins, b.freeSpins) << name << " spin " << i << " line " << l;
                ASSERT_EQ(a.winEvent, b.winEvent) << name << " spin " << i << " line " << l;
            }
        }
    }
}

TEST_P(FastPaths, AgreeWithTheReferenceSearch) {
    for (const char* name : testing::kShippedMachines) {
        const Machine m = testing::shippedMachine(name);
        const FastEvaluator fast(m, GetParam());
        WinController wins(m);
        Random random(42);
        std::vector<int> stops(m.reels.size());
        for (int i = 0; i < 3000; ++i) {
            for (std::size_t r = 0; r < stops.size(); ++r) {
                stops[r] =
                    static_cast<int>(random.below(static_cast<std::uint32_t>(m.reels[r].symbOrder.size())));
            }
            Window w = windowAt(m, stops);
            // The controller scores the window it is given, so the expansion has to be applied to
            // it first. The fast evaluator gets bare stops and must account for the expansion
            // itself. Nothing is restored, since window and feature are new for each spin.
            ExpandingWildFeature expanding(m);
            if (m.wildFeature == WildFeatureKind::Expanding) expanding.endSpinEventHandler(w);
            wins.searchWinSymbols(w);
            const SpinResult res = fast.evaluate(stops);
            bool line = false;
            bool scatter = false;
            ASSERT_EQ(res.anyWin(), wins.hasAnyWin(line, scatter)) << name;
            ASSERT_EQ(res.linePay, static_cast<std::uint32_t>(wins.getLineWinCoins())) << name;
            // The fast result already counts the scatter once per line, the controller's does not:
            // a scatter pay of 2 on 4 lines is 8 here.
            ASSERT_EQ(res.scatterPay, static_cast<std::uint32_t>(wins.getScatterWinCoins()) * m.lines.size()) << name;
            ASSERT_EQ(res.coins(), wins.winCoinsAtLineBet(1)) << name;
            ASSERT_EQ(res.freeSpins, static_cast<std::uint32_t>(wins.getWinSpins())) << name;
            ASSERT_EQ(res.winLines, static_cast<std::uint32_t>(wins.getWinLinesCount())) << name;
            ASSERT_EQ(res.payMult, wins.getPayMultiplier()) << name;
        }
    }
}

TEST_P(FastPaths, AgreeWithMultipliersAndRefusedWilds) {
    Json doc = testing::smallMachineJson();
    // Three P pay with x3 and two scatters with x2, so a stop that shows both must come out at x6
    // on both sides.
    doc["payTable"][0]["payMult"] = 3;
    doc["scatterPayTable"][0]["payMult"] = 2;
    const Machine m = testing::machineFrom(doc);
    const FastEvaluator fast(m, GetParam());
    testing::expectFastAgreesOnEveryStop(m, fast);
}

// The scatters are looked up per count: of two rows for the same count the later one pays, and a
// count no row names pays nothing.
TEST_P(FastPaths, AgreeOnScatterRowsForTheSameCount) {
    Json doc = testing::smallMachineJson();
    // Two scatters pay 7 and one free spin, not 2. Three scatters, one from each strip, fall into
    // the gap between the rows for 2 and 4.
    doc["scatterPayTable"] = Json::parse(R"([{"scattersCount": 2, "pay": 2}, {"scattersCount": 2, "pay": 7, "freeSpins": 1},
                                            {"scattersCount": 4, "pay": 30}])");
    const Machine m = testing::machineFrom(doc);
    const FastEvaluator fast(m, GetParam());
    testing::expectFastAgreesOnEveryStop(m, fast);
}

}  // namespace
}  // namespace slots

namespace slots {
namespace {

// More symbols than the vector path can index take the plain loop; it must agree just the same.
TEST(FastPathsPlain, ManySymbolMachinesAgreeToo) {
    Json doc = testing::smallMachineJson();
    for (int i = 5; i < 20; ++i) doc["symbols"].push_back(Json{{"name", "S" + std::to_string(i)}});
    // Still six stops, as expectFastAgreesOnEveryStop() needs. Symbol 19 is on this strip alone,
    // so the row for two of them pays only with the help of a wild.
    doc["reels"][0]["symbOrder"] = {2, 19, 3, 0, 18, 2};
    doc["payTable"].push_back(Json{{"line", {19, 19}}, {"pay", 9}});
    const Machine m = testing::machineFrom(doc);
    const FastEvaluator fast(m);
    EXPECT_FALSE(fast.vectorised());
    testing::expectFastAgreesOnEveryStop(m, fast);
}

}  // namespace
}  // namespace slots

namespace slots {
namespace {

// The simulation's own loop plays the same spins as evaluate() on the same draws, on every shipped
// machine (their line counts take the loop's one-block and every-path searches).
TEST_P(FastPaths, ChainsPlayWhatEvaluateScores) {
    for (const char* name : testing::kShippedMachines) {
        const Machine m = testing::shippedMachine(name);
        const FastEvaluator fast(m, GetParam());
        // Equal seeds give both sides the same draws. All 2000 chains share one run of draws, so a
        // playChain() that drew one number too many or too few would put the later chains out of
        // step.
        Random a(123);
        Random b(123);
        StopDraws drawsA(a);
        StopDraws drawsB(b);
        std::vector<int> stops(m.reels.size());
        for (int i = 0; i < 2000; ++i) {
            // The second argument caps the chain at 1000 spins; the loop below stops at the same
            // number, even with free spins left.
            const ChainResult chain = fast.playChain(drawsA, 1000);
            ChainResult expected;
            // pending counts the free spins still owed. The first spin is the paid one and takes
            // nothing from it. If it awards 2 and the next two spins award none, pending goes 2,
            // 1, 0 and the chain ends after 3 spins.
            std::int64_t pending = 0;
            do {
                if (expected.spins > 0) --pending;
                // The reels draw in order, one number each; another order would give other stops
                // from the same draws.
                for (std::size_t r = 0; r < stops.size(); ++r) {
                    stops[r] =
                        static_cast<int>(drawsB.below(static_cast<std::uint32_t>(m.reels[r].symbOrder.size())));
                }
                const SpinResult res = fast.evaluate(stops);
                expected.coins += res.coins();
                pending += res.spins();
                expected.hits += res.anyWin();
                ++expected.spins;
            } while (pending > 0 && expected.spins < 1000);
            ASSERT_EQ(chain.coins, expected.coins) << name;
            ASSERT_EQ(chain.spins, expected.spins) << name;
            ASSERT_EQ(chain.hits, expected.hits) << name;
        }
    }
}

}  // namespace
}  // namespace slots

namespace slots {
namespace {

// A line that stops short of the last reel compares only the cells it has.
TEST_P(FastPaths, AgreeOnLinesShorterThanTheReels) {
    Json doc = testing::smallMachineJson();
    doc["lines"] = Json::parse(R"([{"number": 1, "cells": [2, 2]}, {"number": 2, "cells": [1]},
                                   {"number": 3, "cells": [3, 1, 2]}])");
    // The other rows need at least two cells, so without this one the single-cell line could never
    // win.
    doc["payTable"].push_back(Json{{"line", {3}}, {"pay", 1}});
    const Machine m = testing::machineFrom(doc);
    const FastEvaluator fast(m, GetParam());
    testing::expectFastAgreesOnEveryStop(m, fast);
}

}  // namespace
}  // namespace slots
