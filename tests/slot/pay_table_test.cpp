/*
 * Checks how a pay table row is expanded and stored: its wild variants, the fields derived from
 * its entries, the full table built from both, the generated lines, symbol lookup and the JSON
 * round trip. The tests build on one small machine of five like reels and rows given as five
 * symbol ids, where -1 leaves a reel open. Parameterized cases hold the counts, and single tests
 * pin down order and copied fields.
 */
#include <gtest/gtest.h>

#include "slot/machine.hpp"
#include "slot_fixtures.hpp"
#include "support/case_name.hpp"

namespace slots {
namespace {

// Symbol ids are indexes into slotIcons, so S0 is the wild (wildId 0) and S4 is the one symbol
// that refuses substitution. Cases that need a refusing symbol use 4.
Machine fiveReels(bool wildFirst, bool useWild = true) {
    Machine m;
    for (int i = 0; i < 5; ++i) m.slotIcons.push_back(SlotIcon{"S" + std::to_string(i), true});
    m.slotIcons[4].useWildSubstitute = false;
    m.useWild = useWild;
    m.wildId = 0;
    m.useWildInFirstPosition = wildFirst;
    m.reels.resize(5, Reel{{1, 2, 3}});
    return m;
}

PayLine row(std::array<int, 5> line) {
    PayLine r;
    r.line = line;
    return r;
}

// The variants field is the number of rows getWildLines must return, without the row itself.
struct WildCase {
    const char* name;
    std::array<int, 5> line;
    bool wildFirst;
    bool useWild;
    std::size_t variants;
};

class WildVariants : public ::testing::TestWithParam<WildCase> {};

TEST_P(WildVariants, CountFollowsTheSubstitutablePositions) {
    const WildCase& c = GetParam();
    const Machine m = fiveReels(c.wildFirst, c.useWild);
    EXPECT_EQ(row(c.line).getWildLines(m).size(), c.variants);
}

// With n replaceable positions there are 2^n - 1 ways to put in at least one wild. Five 2s with
// the first position barred leave n = 4, so 15; with it allowed, n = 5 gives 31, and one fewer is
// expected. In the mixed row the first entry is barred and both 4s refuse, which leaves only the
// 3.
INSTANTIATE_TEST_SUITE_P(
    Rows, WildVariants,
    ::testing::Values(WildCase{"five_same", {2, 2, 2, 2, 2}, false, true, 15},
                      WildCase{"five_same_wild_first", {2, 2, 2, 2, 2}, true, true, 30},
                      WildCase{"three_of_five", {3, 3, 3, -1, -1}, false, true, 3},
                      WildCase{"refusing_symbol", {4, 4, 4, 4, 4}, false, true, 0},
                      WildCase{"mixed_only_allowing_positions", {2, 4, 3, 4, -1}, false, true, 1},
                      WildCase{"wild_entries_are_skipped", {2, 0, 2, -1, -1}, false, true, 1},
                      WildCase{"machine_without_wilds", {2, 2, 2, 2, 2}, false, false, 0}),
    testing::NamedCase{});

// The candidates are positions 1 and 2, read as binary digits: 01 puts the wild in position 2, 10
// in position 1, 11 in both.
TEST(WildVariants, EnumerationCountsInBinaryWithTheLastCandidateLowest) {
    const Machine m = fiveReels(false);
    const auto v = row({2, 2, 2, -1, -1}).getWildLines(m);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].line, (std::array<int, 5>{2, 2, 0, -1, -1}));
    EXPECT_EQ(v[1].line, (std::array<int, 5>{2, 0, 2, -1, -1}));
    EXPECT_EQ(v[2].line, (std::array<int, 5>{2, 0, 0, -1, -1}));
}

// The row's free spin multiplier of 4 comes back as 1 in the variant, while pay, free spins, pay
// multiplier and event carry over.
TEST(WildVariants, CopiesDropTheFreeSpinMultiplier) {
    const Machine m = fiveReels(false);
    PayLine r = row({2, 2, 2, -1, -1});
    r.pay = 7;
    r.freeSpins = 3;
    r.payMult = 2;
    r.freeSpinsMult = 4;
    r.lineEvent = "onWin";
    const auto v = r.getWildLines(m);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].pay, 7);
    EXPECT_EQ(v[0].freeSpins, 3);
    EXPECT_EQ(v[0].payMult, 2);
    EXPECT_EQ(v[0].freeSpinsMult, 1);
    EXPECT_EQ(v[0].lineEvent, "onWin");
}

struct DerivedCase {
    const char* name;
    std::array<int, 5> line;
    int reels;
    int symbolId;
    int symbolCount;
    bool substitute;
};

class DerivedFields : public ::testing::TestWithParam<DerivedCase> {};

TEST_P(DerivedFields, SymbolCountAndWildUseComeFromTheRowCutToTheReels) {
    const DerivedCase& c = GetParam();
    Machine m = fiveReels(false);
    m.reels.resize(static_cast<std::size_t>(c.reels));
    PayLine r = row(c.line);
    // The cut must come before the derivation: five 3s on three reels then count 3, not 5.
    r.clampLine(c.reels);
    r.setupPayLineData(m);
    EXPECT_EQ(r.symbolId, c.symbolId);
    EXPECT_EQ(r.symbolCount, c.symbolCount);
    EXPECT_EQ(r.useWildSubstitute, c.substitute);
    for (int i = c.reels; i < 5; ++i) EXPECT_EQ(r.line[i], -1);
}

// The symbol is the first entry that isn't -1, and the count takes in named entries past a gap, so
// 4, 4, -1, 4 counts 3. A row left with no named entry gets symbol -1 and count 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, DerivedFields,
    ::testing::Values(DerivedCase{"three_of_a_kind", {3, 3, 3, -1, -1}, 5, 3, 3, true},
                      DerivedCase{"five_entries_cut_to_three_reels", {3, 3, 3, 3, 3}, 3, 3, 3, true},
                      DerivedCase{"any_entry_first", {-1, 2, 2, 2, -1}, 5, 2, 3, true},
                      DerivedCase{"refusing_symbol_with_a_gap", {4, 4, -1, 4, -1}, 5, 4, 3, false},
                      DerivedCase{"named_entries_only_beyond_the_reels", {-1, -1, -1, 2, 2}, 3, -1, 0, true}),
    testing::NamedCase{});

TEST(FullPayTable, EachRowIsFollowedByItsWildVariants) {
    Machine m = fiveReels(false);
    m.payTable = {row({2, 2, 2, -1, -1}), row({3, 3, -1, -1, -1})};
    m.createFullPaytable();
    // Three 2s give the row plus three variants, two 3s the row plus one, so index 5 is the second
    // row's variant.
    ASSERT_EQ(m.payTableFull.size(), 4u + 2u);
    EXPECT_EQ(m.payTableFull[0].line, m.payTable[0].line);
    EXPECT_EQ(m.payTableFull[5].line, (std::array<int, 5>{3, 0, -1, -1, -1}));
    for (const PayLine& r : m.payTableFull) EXPECT_GT(r.symbolCount, 0);
    EXPECT_EQ(m.payTableFull[3].symbolId, 2) << "a variant keeps its row's symbol";
}

// A line's cells are its index written in base 3, so index 3 reads 0, 0, 0, 1, 0. Five reels of
// three cells make 3^5 = 243 lines, numbered from 1.
TEST(GeneratedLines, CountLikeAnOdometerWithTheLastReelFastest) {
    Machine m = fiveReels(false);
    m.createAllLines();
    ASSERT_EQ(m.lines.size(), 243u);
    EXPECT_EQ(m.lines[0].cells, (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(m.lines[1].cells, (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(m.lines[2].cells, (std::vector<int>{0, 0, 0, 0, 2}));
    EXPECT_EQ(m.lines[3].cells, (std::vector<int>{0, 0, 0, 1, 0}));
    EXPECT_EQ(m.lines.back().cells, (std::vector<int>{2, 2, 2, 2, 2}));
    EXPECT_EQ(m.lines.back().number, 243);
}

TEST(FindSymbol, FindsTheFirstSymbolOfExactlyThatNameOrMinusOne) {
    Machine m = fiveReels(false);
    // The duplicate name gets id 5, yet the lookup must still return 2.
    m.slotIcons.push_back(SlotIcon{"S2", true});
    EXPECT_EQ(m.findSymbolId("S2"), 2);
    EXPECT_EQ(m.findSymbolId("s2"), -1);
}

}  // namespace
}  // namespace slots

namespace slots {
namespace {

TEST(PayTableJson, ExportImportsBackAndBadTextKeepsTheTable) {
    Machine m = fiveReels(false);
    PayLine r = row({2, 2, 2, -1, -1});
    r.pay = 9;
    r.freeSpins = 2;
    m.payTable = {r};
    const std::string exported = m.paytableToJsonString();
    // A list with no rows is refused like malformed text, so it can't clear the table.
    for (const char* bad : {"", "not json", R"({"list": []})", R"({"rows": [1]})"}) {
        m.payTableJsonString = bad;
        m.setPayTableFromJson();
        ASSERT_EQ(m.payTable.size(), 1u) << bad;
        EXPECT_EQ(m.payTable[0].pay, 9);
    }
    // A good import replaces the whole table and fills short lines with -1. Its two rows also
    // ensure that the single row checked at the end comes from the exported text.
    m.payTableJsonString = R"({"list": [{"line": [3, 3], "pay": 4}, {"line": [2, 2, 2], "pay": 1}]})";
    m.setPayTableFromJson();
    ASSERT_EQ(m.payTable.size(), 2u);
    EXPECT_EQ(m.payTable[0].line, (std::array<int, 5>{3, 3, -1, -1, -1}));
    m.payTableJsonString = exported;
    m.setPayTableFromJson();
    ASSERT_EQ(m.payTable.size(), 1u);
    EXPECT_EQ(m.payTable[0].freeSpins, 2);
}

}  // namespace
}  // namespace slots
