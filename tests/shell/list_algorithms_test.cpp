/*
 * Tests the list helpers with exact results where the outcome is fixed, and with tallies or sorted
 * comparisons where it is random. Tests that draw create their own Random from a constant, so they
 * share no state and can run in any order. range supplies both the input and the sorted content
 * expected after elements have been moved or taken.
 */
#include "shell/list_algorithms.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

namespace slots {
namespace {

// Holds 0 to n - 1 in ascending order. n must not be negative, since the cast would turn it into a
// huge size.
std::vector<int> range(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST(ListAlgorithms, ShuffleDrawsEveryOrderEvenly) {
    Random random(11);
    std::map<std::vector<int>, int> seen;
    constexpr int kRuns = 6000;
    for (int i = 0; i < kRuns; ++i) {
        auto list = range(3);
        ListAlgorithms::shuffle(list, random);
        ++seen[list];
    }
    // Three elements have 3! = 6 orders. A shuffle that moved every element would reach only two
    // of them, {1, 2, 0} and {2, 0, 1}.
    ASSERT_EQ(seen.size(), 6u);  // an element may also stay in place
    // An even share is 6000 / 6 = 1000, so a count may lie between 850 and 1150.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, kRuns / 6, 150);
}

TEST(ListAlgorithms, ShuffleGridMovesCellsAcrossRows) {
    Random random(5);
    int movedToOtherRow = 0;
    for (int run = 0; run < 200; ++run) {
        std::vector<std::vector<int>> grid = {{0, 1, 2}, {3, 4, 5}};
        ListAlgorithms::shuffleGrid(grid, random);
        std::vector<int> all;
        for (const auto& row : grid) all.insert(all.end(), row.begin(), row.end());
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all, range(6));
        // Values from 3 up started in the second row. An even shuffle puts one in this corner in
        // about 100 of 200 runs, while shuffling within rows would leave the tally at 0.
        if (grid[0][0] >= 3) ++movedToOtherRow;
    }
    EXPECT_GT(movedToOtherRow, 50);
}

TEST(ListAlgorithms, ADrawnElementIsAnyOfThemAndATakenOneLeavesTheList) {
    Random random(3);
    std::vector<int> drawn(4, 0);
    const auto list = range(4);
    // The values equal their positions, so a drawn value can index its own counter. Each expects
    // about 100 hits.
    for (int i = 0; i < 400; ++i) ++drawn[static_cast<std::size_t>(ListAlgorithms::sampleOne(list, random))];
    for (int count : drawn) EXPECT_GT(count, 50);
    EXPECT_EQ(ListAlgorithms::sampleOne(std::vector<std::string>{}, random), "");

    auto pool = range(5);
    std::vector<int> taken;
    while (!pool.empty()) taken.push_back(ListAlgorithms::takeOne(pool, random));
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, range(5));
    // An empty list yields the type's default value. 0 was also a real element of this pool, so a
    // caller has to test for emptiness to tell the two apart.
    EXPECT_EQ(ListAlgorithms::takeOne(pool, random), 0);

    std::vector<std::string> names = {"a", "b", "c"};
    EXPECT_EQ(ListAlgorithms::takeOne(names, 1), "b");
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
    // Two names remain, so index 2 is one past the end: the default comes back and nothing is
    // removed.
    EXPECT_EQ(ListAlgorithms::takeOne(names, 2), "");
    EXPECT_EQ(names.size(), 2u);
}

TEST(ListAlgorithms, SliceIncludesBothEnds) {
    // Each row is start, end, expected. An end of -1 means the last element and a larger end is
    // cut to it, so 4..10 gives {4, 5}. A start beyond the end or the list gives nothing.
    const std::vector<std::tuple<int, int, std::vector<int>>> cases = {
        {1, 3, {1, 2, 3}}, {2, -1, {2, 3, 4, 5}}, {0, 0, {0}}, {4, 10, {4, 5}}, {3, 1, {}}, {7, -1, {}},
    };
    const auto list = range(6);
    for (const auto& [start, end, expected] : cases) {
        EXPECT_EQ(ListAlgorithms::slice(list, start, end), expected) << start << ".." << end;
    }
    EXPECT_TRUE(ListAlgorithms::slice(std::vector<int>{}, 0, -1).empty());
}

TEST(ListAlgorithms, SampleDrawsDistinctElementsAndAtLeastOne) {
    Random random(9);
    const auto list = range(5);
    // The count is held between 1 and the list's size: -3 draws one element and 10 draws five.
    const std::vector<std::pair<int, std::size_t>> cases = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}, {5, 5}, {10, 5}};
    for (const auto& [count, size] : cases) {
        auto picked = ListAlgorithms::sample(list, count, random);
        ASSERT_EQ(picked.size(), size) << count;
        // Sorting brings duplicates side by side for adjacent_find, and std::includes requires
        // sorted ranges.
        std::sort(picked.begin(), picked.end());
        EXPECT_EQ(std::adjacent_find(picked.begin(), picked.end()), picked.end());
        EXPECT_TRUE(std::includes(list.begin(), list.end(), picked.begin(), picked.end()));
    }
    EXPECT_TRUE(ListAlgorithms::sample(std::vector<int>{}, 0, random).empty());
    EXPECT_EQ(list, range(5));
}

TEST(ListAlgorithms, FilteredIndicesPointOnlyAtMatchingElementsOrAreMinusOne) {
    Random random(1);
    const std::vector<int> list = {5, 8, 3, 8, 1};
    const auto isEight = [](int v) { return v == 8; };
    std::vector<int> hits(list.size(), 0);
    for (int i = 0; i < 200; ++i) {
        const int index = ListAlgorithms::getRandomItemIndexFromFilter(list, isEight, random);
        ASSERT_TRUE(index == 1 || index == 3) << index;
        ++hits[static_cast<std::size_t>(index)];
    }
    EXPECT_GT(hits[1], 50);
    EXPECT_GT(hits[3], 50);
    EXPECT_EQ(ListAlgorithms::getRandomItemIndexFromFilter(
                  list, [](int v) { return v > 100; }, random),
              -1);
    EXPECT_EQ(ListAlgorithms::getFirstItemIndexFromFilter(list, isEight), 1);
    EXPECT_EQ(ListAlgorithms::getFirstItemIndexFromFilter(list, [](int v) { return v > 100; }), -1);
    EXPECT_EQ(ListAlgorithms::filter(list, [](int v) { return v > 4; }), (std::vector<int>{5, 8, 8}));
}

TEST(ListAlgorithms, AddingUniqueSkipsWhatIsThereAndAddingToAMapReplaces) {
    std::vector<std::string> list = {"a"};
    ListAlgorithms::addUnique(list, std::string("a"));
    ListAlgorithms::addUnique(list, std::string("b"));
    // The second "c" must be compared with the list as already extended, not as it was before the
    // call.
    ListAlgorithms::addAllUnique(list, {"b", "c", "c", "a", "d"});
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c", "d"}));

    std::map<std::string, int> map = {{"x", 1}};
    ListAlgorithms::addOrReplace(map, "x", 2);
    ListAlgorithms::addOrReplace(map, "y", 3);
    EXPECT_EQ(map, (std::map<std::string, int>{{"x", 2}, {"y", 3}}));
}

}  // namespace
}  // namespace slots
