/*
 * Tests the life of a jackpot amount and the search that wins it. An amount is loaded from the
 * protected store, raised to its start or cut to what the journaled spins allow, grown by spins,
 * and written back and announced when it changes. The window tests count symbols without any
 * store. The last test compares the computed odds with a count over every stop combination.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>

#include "platform/store/memory_preferences.hpp"
#include "slot/jackpot.hpp"
#include "slot/spin_journal.hpp"
#include "slot/slot_math.hpp"
#include "slot/wild_features.hpp"
#include "slot_fixtures.hpp"

namespace slots {
namespace {

// The symbol and the symbol count keep their defaults, which the window tests below rely on.
JackPotData data(std::int64_t start, JackPotIncType type, std::int64_t inc) {
    JackPotData d;
    d.jpName = "Grand";
    d.startAmount = start;
    d.incType = type;
    d.incValue = inc;
    return d;
}

TEST(JackPotGrowth, EachSpinAddsAConstantOrAPercentageAndNeverShrinks) {
    struct Case {
        std::int64_t start;
        JackPotIncType type;
        std::int64_t inc;
        std::int64_t afterOneSpin;
    };
    // Three percent of 1000 adds 30, while three percent of 50 is 1.5 and adds only 1, since the
    // fraction is dropped. A negative increment leaves the amount at 10.
    for (const Case& c : {Case{1000, JackPotIncType::Const, 7, 1007}, Case{1000, JackPotIncType::Percent, 3, 1030},
                          Case{50, JackPotIncType::Percent, 3, 51}, Case{10, JackPotIncType::Const, -4, 10}}) {
        // With no store the jackpot still loads, at its start amount, and grows in memory.
        JackPot jp(data(c.start, c.type, c.inc), "m", nullptr);
        jp.load();
        jp.increase();
        EXPECT_EQ(jp.amount(), c.afterOneSpin) << c.start << " " << c.inc;
    }
}

// A store with `spins` spins journaled, as the game's protected store has.
std::unique_ptr<MemoryProtectedPreferences> storeAfterSpins(std::int64_t spins) {
    // The caller owns the store and hands the jackpot a plain pointer, so the store is declared
    // first in each test and outlives it.
    auto store = std::make_unique<MemoryProtectedPreferences>();
    store->setLong(SpinJournal::kSeqKey, spins);
    return store;
}

TEST(JackPotStore, LoadsRaisesToStartAndWritesBack) {
    const std::string key = "mysterious_vq_slot_jackpot_Grand";
    struct Case {
        const char* stored;
        std::int64_t loaded;
        const char* written;
    };
    // Spaces around a number are accepted, and the text stays as it was because the amount did not
    // change. A value below the start, or one that is no positive number, becomes 1000 and
    // replaces the stored text.
    for (const Case& c : {Case{" 1500 ", 1500, " 1500 "}, Case{"200", 1000, "1000"}, Case{"lots", 1000, "1000"},
                          Case{"", 1000, "1000"}, Case{"-5", 1000, "1000"}}) {
        // At 1 coin a spin, 10,000 spins allow up to 1000 + 10,000 = 11,000, so the upper bound
        // does not touch the 1500 case.
        auto store = storeAfterSpins(10'000);
        store->setString(key, c.stored);
        JackPot jp(data(1000, JackPotIncType::Const, 1), "mysterious", store.get());
        // The start value of -1 matches no expected amount, so the check below fails if the event
        // is never raised.
        std::int64_t loadEvent = -1;
        jp.loadEvent = [&](std::int64_t a) { loadEvent = a; };
        jp.load();
        EXPECT_EQ(jp.amount(), c.loaded) << c.stored;
        EXPECT_EQ(loadEvent, c.loaded);
        EXPECT_EQ(store->getString(key), c.written) << c.stored;
    }
}

// An amount no play could have grown (a forged one) reads as the most the journaled spins allow,
// and is written back so; the sum never wraps, however near the end of 64 bits it is.
TEST(JackPotStore, AnAmountAboveWhatTheSpinsCanGrowReadsAsTheirMost) {
    const std::string key = "olympic_vq_slot_jackpot_Grand";
    struct Case {
        JackPotIncType type;
        std::int64_t inc;
        std::int64_t spins;
        const char* stored;
        std::int64_t loaded;
    };
    // The most is the start plus spins times one increment, with a percentage taken from the start
    // and not compounded: 3% of 10,000 is 300, and ten spins allow 13,000. An amount under the
    // bound, such as 19,000 against 20,000, is kept. In the last case the product itself passes 64
    // bits, so the bound stops at the largest value.
    for (const Case& c : {Case{JackPotIncType::Const, 250, 40, "999999999999999", 10'000 + 250 * 40},
                          Case{JackPotIncType::Const, 250, 40, "19000", 19'000},
                          Case{JackPotIncType::Percent, 3, 10, "9223372036854775807", 10'000 + 300 * 10},
                          Case{JackPotIncType::Const, 0, 5, "20000", 10'000},
                          Case{JackPotIncType::Const, 1'000'000'000'000, 1LL << 40, "9223372036854775807",
                               std::numeric_limits<std::int64_t>::max()}}) {
        SCOPED_TRACE(c.stored);
        auto store = storeAfterSpins(c.spins);
        store->setString(key, c.stored);
        JackPot jp(data(10'000, c.type, c.inc), "olympic", store.get());
        jp.load();
        EXPECT_EQ(jp.amount(), c.loaded);
        EXPECT_EQ(store->getString(key), std::to_string(c.loaded));
        // In the last case the amount is already the largest 64-bit value, so one more increment
        // would turn negative if it were simply added.
        jp.increase();
        EXPECT_GE(jp.amount(), c.loaded) << "growth never wraps";
    }
}

// Earlier versions kept the amount unsealed in the plain store: it moves over once, bounded like any
// loaded amount, and the plain copy goes.
TEST(JackPotStore, AnAmountKeptInThePlainStoreMovesToTheProtectedOne) {
    const std::string key = "mysterious_vq_slot_jackpot_Grand";
    struct Case {
        const char* plain;
        std::int64_t loaded;
    };
    // A hundred spins at 1 coin set the bound at 1100: 1050 moves over unchanged, the huge amount
    // is cut, and text that is no number gives the start. The plain key is removed in each case.
    for (const Case& c : {Case{"1050", 1050}, Case{"999999999999999", 1000 + 100}, Case{"junk", 1000}}) {
        SCOPED_TRACE(c.plain);
        auto store = storeAfterSpins(100);
        MemoryPreferences plain;
        plain.setString(key, c.plain);
        JackPot jp(data(1000, JackPotIncType::Const, 1), "mysterious", store.get(), &plain);
        jp.load();
        EXPECT_EQ(jp.amount(), c.loaded);
        EXPECT_EQ(store->getString(key), std::to_string(c.loaded));
        EXPECT_FALSE(plain.hasKey(key));
    }
    // Once moved, the plain store no longer counts, even when something writes there again.
    auto store = storeAfterSpins(100);
    // Both amounts lie within the bound of 1100, so the loaded value tells which store was read.
    store->setString(key, "1020");
    MemoryPreferences plain;
    plain.setString(key, "1090");
    JackPot jp(data(1000, JackPotIncType::Const, 1), "mysterious", store.get(), &plain);
    jp.load();
    EXPECT_EQ(jp.amount(), 1020);
    EXPECT_FALSE(plain.hasKey(key));
}

TEST(JackPotStore, ChangesAreSavedBroadcastAndResetToStart) {
    // With no spins journaled the bound on loading is the start itself, yet the amount grows to
    // 1050 below: the bound applies to loading, not to growth.
    auto store = storeAfterSpins(0);
    JackPot jp(data(1000, JackPotIncType::Const, 25), "olympic", store.get());
    jp.load();
    std::vector<std::int64_t> broadcasts;
    jp.changeJackpotEvent = [&](const std::string& machine, const std::string& name, std::int64_t amount) {
        EXPECT_EQ(machine, "olympic");
        EXPECT_EQ(name, "Grand");
        broadcasts.push_back(amount);
    };
    jp.increase();
    jp.increase();
    EXPECT_EQ(store->getString("olympic_vq_slot_jackpot_Grand"), "1050");
    EXPECT_EQ(JackPot::getJackpotAmount(*store, "olympic", "Grand", 10), 1050);
    // A jackpot with nothing stored reads as the start amount passed in last.
    EXPECT_EQ(JackPot::getJackpotAmount(*store, "olympic", "Minor", 10), 10);
    // Setting 0 gives the start amount, because the amount never falls below it. Setting 1000
    // afterwards changes nothing, so only three broadcasts are expected.
    jp.setCount(0);
    EXPECT_EQ(jp.amount(), 1000);
    jp.setCount(1000);
    EXPECT_EQ(broadcasts, (std::vector<std::int64_t>{1025, 1050, 1000})) << "an unchanged amount is not announced";
    jp.add(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(jp.amount(), std::numeric_limits<std::int64_t>::max()) << "a sum beyond 64 bits stays at the most";
}

TEST(JackPotWin, PaysOnTheExactCountOfItsSymbolOrOfTheFirstSymbolMet) {
    // Symbol 0 is a wild and does not help a jackpot.
    const Window seven = testing::windowFrom({{5, 5, 5}, {5, 5, 1}, {5, 5, 0}, {2, 2, 2}, {2, 2, 2}});
    // Eight fives are one too many, and the five twos are too few, so this window wins nothing.
    const Window eight = testing::windowFrom({{5, 5, 5}, {5, 5, 5}, {5, 5, 0}, {2, 2, 2}, {2, 2, 1}});
    const Window both = testing::windowFrom({{2, 5, 5}, {5, 5, 5}, {5, 5, 2}, {2, 2, 2}, {2, 2, 3}});
    struct Case {
        const Window* window;
        int symbol;
        bool wins;
        int firstReel;
    };
    // A symbol of -1 accepts any symbol. The window with seven fives holds only six twos, so it
    // has a single candidate.
    for (const Case& c : {Case{&seven, 5, true, 0}, Case{&eight, 5, false, 0}, Case{&seven, -1, true, 0},
                          Case{&both, -1, true, 0}, Case{&both, 2, true, 0}, Case{&seven, 3, false, 0}}) {
        JackPotData d = data(1, JackPotIncType::Const, 1);
        d.jpSymbolId = c.symbol;
        JackPot jp(d, "m", nullptr);
        jp.searchWin(*c.window);
        EXPECT_EQ(jp.haveWin(), c.wins) << c.symbol;
        if (c.wins) {
            EXPECT_EQ(jp.winSymbols->front().reel, c.firstReel);
        }
    }
    // Any-symbol jackpot where 2 and 5 both fill seven cells: 2 is met first (top of the first reel).
    JackPot any(data(1, JackPotIncType::Const, 1), "m", nullptr);
    any.searchWin(both);
    ASSERT_TRUE(any.haveWin());
    // The first 5 lies one cell lower, at {0, 1}, so the top cell shows that 2 was chosen.
    EXPECT_EQ(any.winSymbols->front(), (Cell{0, 0}));
    // The jackpot still holds the win found above, so a search while it is inactive must also
    // clear that.
    any.active = false;
    any.searchWin(both);
    EXPECT_FALSE(any.haveWin());
}

}  // namespace
}  // namespace slots


namespace slots {
namespace {

// The odds printed for designers are what the jackpot search finds over every stop combination.
TEST(JackPotOdds, MatchTheSearchOverEveryCombination) {
    Json doc = testing::smallMachineJson();
    doc["jackPots"] = Json::parse(R"([{"jpName": "P4", "jp_symbol_id": 2, "symbolsCount": 2},
                                      {"jpName": "Any6", "symbolsCount": 6}, {"jpName": "Any3", "symbolsCount": 3}])");
    for (const char* feature : {"none", "expanding"}) {
        doc["wildFeature"] = feature;
        const Machine m = testing::machineFrom(doc);
        const auto odds = jackpotOdds(m);
        ASSERT_EQ(odds.size(), 3u);
        std::vector<double> hits(3, 0.0);
        std::vector<int> stops(3);
        double combos = 0;
        ExpandingWildFeature expanding(m);
        // The limits are the strip lengths of the small machine, 6 × 7 × 8 = 336 combinations;
        // they must follow any change to its strips.
        for (stops[0] = 0; stops[0] < 6; ++stops[0]) {
            for (stops[1] = 0; stops[1] < 7; ++stops[1]) {
                for (stops[2] = 0; stops[2] < 8; ++stops[2]) {
                    Window w = windowAt(m, stops);
                    if (m.wildFeature == WildFeatureKind::Expanding) expanding.endSpinEventHandler(w);
                    for (std::size_t j = 0; j < 3; ++j) {
                        // A new jackpot for each window keeps an earlier win from being counted
                        // again.
                        JackPot jp(m.jackPots[j], "test", nullptr);
                        jp.searchWin(w);
                        hits[j] += jp.haveWin() ? 1 : 0;
                    }
                    // One feature object serves all the combinations, so each end of spin is
                    // paired with a start of spin before the next window.
                    if (m.wildFeature == WildFeatureKind::Expanding) expanding.startSpinEventHandler(w);
                    ++combos;
                }
            }
        }
        EXPECT_TRUE(odds[0].exact);
        EXPECT_NEAR(odds[0].probability, hits[0] / combos, 1e-12) << feature;
        EXPECT_TRUE(odds[1].exact) << "six of nine cells: only one symbol can fill them";
        EXPECT_NEAR(odds[1].probability, hits[1] / combos, 1e-12) << feature;
        // Several symbols can each fill three of nine cells in the same window, so this figure is
        // an upper bound and may only be at or above the counted share.
        EXPECT_FALSE(odds[2].exact);
        EXPECT_GE(odds[2].probability + 1e-12, hits[2] / combos) << feature;
    }
}

}  // namespace
}  // namespace slots
