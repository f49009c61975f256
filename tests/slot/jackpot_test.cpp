/*
 * Tests how a jackpot grows, how its amount is stored, and which symbol windows win it. A JackPot
 * is made from its data, a machine name and a store, and a null store leaves growth and the win
 * search working alone. Load comes before Increase because it sets the starting amount, and
 * SearchWin keeps its result for HaveWin and WinSymbols to read. The last test searches every stop
 * combination of a small machine and compares the share of wins with jackpotOdds.
 */
#include <gtest/gtest.h>

#include <map>

#include "slot/jackpot.hpp"
#include "slot/slot_math.hpp"
#include "slot/wild_features.hpp"
#include "slot_fixtures.hpp"

namespace slots {
namespace {

// Just enough of a store for the jackpot keys.
class MemoryPrefs : public Preferences {
public:
    bool hasKey(std::string_view key) const override { return strings.count(std::string(key)) > 0; }
    // The int and float calls keep nothing: getters return the fallback and setters drop the
    // value. The jackpot's amount is stored as text, so the string calls are the ones that matter.
    int getInt(std::string_view, int fallback) const override { return fallback; }
    float getFloat(std::string_view, float fallback) const override { return fallback; }
    std::string getString(std::string_view key, std::string_view fallback) const override {
        const auto it = strings.find(std::string(key));
        return it == strings.end() ? std::string(fallback) : it->second;
    }
    void setInt(std::string_view, int) override {}
    void setFloat(std::string_view, float) override {}
    void setString(std::string_view key, std::string_view value) override { strings[std::string(key)] = value; }
    void deleteKey(std::string_view key) override { strings.erase(std::string(key)); }
    void deleteAll() override { strings.clear(); }
    bool save() override { return true; }

    // Public so that tests can plant raw text before Load and see exactly what was written back.
    std::map<std::string, std::string> strings;
};

// Fields not set here keep their defaults. The win tests depend on that for the count of seven
// symbols and, where no symbol is given, for a jackpot on any symbol.
JackPotData data(std::int64_t start, JackPotIncType type, std::int64_t inc) {
    JackPotData d;
    d.jpName = "Grand";
    d.startAmount = start;
    d.incType = type;
    d.incValue = inc;
    return d;
}

TEST(JackPotGrowth, ConstAndPercentIncrements) {
    struct Case {
        std::int64_t start;
        JackPotIncType type;
        std::int64_t inc;
        std::int64_t afterOneSpin;
    };
    // Percent growth drops the fraction: 3% of 50 is 1.5, so 50 becomes 51. A negative step does
    // not take the amount below its start, so 10 stays 10.
    for (const Case& c : {Case{1000, JackPotIncType::Const, 7, 1007}, Case{1000, JackPotIncType::Percent, 3, 1030},
                          Case{50, JackPotIncType::Percent, 3, 51}, Case{10, JackPotIncType::Const, -4, 10}}) {
        JackPot jp(data(c.start, c.type, c.inc), "m", nullptr);
        jp.Load();
        jp.Increase();
        EXPECT_EQ(jp.Amount(), c.afterOneSpin) << c.start << " " << c.inc;
    }
}

TEST(JackPotStore, LoadsRaisesToStartAndWritesBack) {
    MemoryPrefs store;
    // The key joins the machine's name and the jackpot's name around a fixed middle part, so
    // machines with a jackpot of the same name keep separate amounts.
    const std::string key = "mysterious_vq_slot_jackpot_Grand";
    struct Case {
        const char* stored;
        std::int64_t loaded;
        const char* written;
    };
    // A usable amount at or above the start is taken over and its text left untouched, spaces
    // included. Anything lower or unreadable becomes the start amount of 1000, and that is written
    // back at once.
    for (const Case& c : {Case{" 1500 ", 1500, " 1500 "}, Case{"200", 1000, "1000"}, Case{"lots", 1000, "1000"},
                          Case{"", 1000, "1000"}, Case{"-5", 1000, "1000"}}) {
        store.strings[key] = c.stored;
        JackPot jp(data(1000, JackPotIncType::Const, 1), "mysterious", &store);
        // Loaded amounts here are at least 1000, so -1 left in place would show that the event did
        // not fire.
        std::int64_t loadEvent = -1;
        // Set before Load, since Load is what fires it.
        jp.LoadEvent = [&](std::int64_t a) { loadEvent = a; };
        jp.Load();
        EXPECT_EQ(jp.Amount(), c.loaded) << c.stored;
        EXPECT_EQ(loadEvent, c.loaded);
        EXPECT_EQ(store.strings[key], c.written) << c.stored;
    }
}

TEST(JackPotStore, ChangesAreSavedBroadcastAndResetToStart) {
    MemoryPrefs store;
    JackPot jp(data(1000, JackPotIncType::Const, 25), "olympic", &store);
    jp.Load();
    std::vector<std::int64_t> broadcasts;
    // Attached after Load, so the list holds only later changes.
    jp.ChangeJackpotEvent = [&](const std::string& machine, const std::string& name, std::int64_t amount) {
        EXPECT_EQ(machine, "olympic");
        EXPECT_EQ(name, "Grand");
        broadcasts.push_back(amount);
    };
    jp.Increase();
    jp.Increase();
    EXPECT_EQ(store.strings["olympic_vq_slot_jackpot_Grand"], "1050");
    // Reads the stored text without a JackPot object. The next line has no stored amount for that
    // name and gets the fallback of 10.
    EXPECT_EQ(JackPot::GetJPAmount(store, "olympic", "Grand", 10), 1050);
    EXPECT_EQ(JackPot::GetJPAmount(store, "olympic", "Minor", 10), 10);
    // Zero is below the start, so the amount goes back to 1000. Setting 1000 again changes nothing
    // and sends no fourth broadcast.
    jp.SetCount(0);
    EXPECT_EQ(jp.Amount(), 1000);
    jp.SetCount(1000);
    EXPECT_EQ(broadcasts, (std::vector<std::int64_t>{1025, 1050, 1000})) << "an unchanged amount is not announced";
}

TEST(JackPotWin, ExactCountOfTheSymbolOrOfTheFirstSymbolMet) {
    // Symbol 0 is a wild and does not help a jackpot.
    const Window seven = testing::windowFrom({{5, 5, 5}, {5, 5, 1}, {5, 5, 0}, {2, 2, 2}, {2, 2, 2}});
    const Window eight = testing::windowFrom({{5, 5, 5}, {5, 5, 5}, {5, 5, 0}, {2, 2, 2}, {2, 2, 1}});
    const Window both = testing::windowFrom({{2, 5, 5}, {5, 5, 5}, {5, 5, 2}, {2, 2, 2}, {2, 2, 3}});
    struct Case {
        const Window* window;
        // -1 means any symbol may win.
        int symbol;
        bool wins;
        int firstReel;
    };
    for (const Case& c : {Case{&seven, 5, true, 0}, Case{&eight, 5, false, 0}, Case{&seven, -1, true, 0},
                          Case{&both, -1, true, 0}, Case{&both, 2, true, 0}, Case{&seven, 3, false, 0}}) {
        JackPotData d = data(1, JackPotIncType::Const, 1);
        d.jp_symbol_id = c.symbol;
        JackPot jp(d, "m", nullptr);
        jp.SearchWin(*c.window);
        EXPECT_EQ(jp.HaveWin(), c.wins) << c.symbol;
        if (c.wins) {
            EXPECT_EQ(jp.WinSymbols->front().reel, c.firstReel);
        }
    }
    // Any-symbol jackpot where 2 and 5 both fill seven cells: 2 is met first (top of the first reel).
    JackPot any(data(1, JackPotIncType::Const, 1), "m", nullptr);
    any.SearchWin(both);
    ASSERT_TRUE(any.HaveWin());
    EXPECT_EQ(any.WinSymbols->front(), (Cell{0, 0}));
    any.active = false;
    // The earlier win must not survive: searching with an inactive jackpot clears the result.
    any.SearchWin(both);
    EXPECT_FALSE(any.HaveWin());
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
    // The second pass lets wilds expand, which changes the windows and so the odds for the same
    // reels.
    for (const char* feature : {"none", "expanding"}) {
        doc["wildFeature"] = feature;
        const Machine m = testing::machineFrom(doc);
        const auto odds = jackpotOdds(m);
        ASSERT_EQ(odds.size(), 3u);
        std::vector<double> hits(3, 0.0);
        std::vector<int> stops(3);
        double combos = 0;
        ExpandingWildFeature expanding(m);
        // The limits 6, 7 and 8 must equal the reel lengths of the small machine. Together they
        // give 336 combinations, each counted once, so hits divided by combos is the true
        // probability.
        for (stops[0] = 0; stops[0] < 6; ++stops[0]) {
            for (stops[1] = 0; stops[1] < 7; ++stops[1]) {
                for (stops[2] = 0; stops[2] < 8; ++stops[2]) {
                    Window w = windowAt(m, stops);
                    // Expansion changes the window, so it has to happen before the search.
                    if (m.wildFeature == WildFeatureKind::Expanding) expanding.EndSpinEventHandler(w);
                    for (std::size_t j = 0; j < 3; ++j) {
                        // A new jackpot for each window, so no result carries over from the one
                        // before.
                        JackPot jp(m.jackPots[j], "test", nullptr);
                        jp.SearchWin(w);
                        hits[j] += jp.HaveWin() ? 1 : 0;
                    }
                    // Pairs with the end-of-spin call above, so the feature enters the next window
                    // as it would a new spin.
                    if (m.wildFeature == WildFeatureKind::Expanding) expanding.StartSpinEventHandler(w);
                    ++combos;
                }
            }
        }
        EXPECT_TRUE(odds[0].exact);
        EXPECT_NEAR(odds[0].probability, hits[0] / combos, 1e-12) << feature;
        EXPECT_TRUE(odds[1].exact) << "six of nine cells: only one symbol can fill them";
        EXPECT_NEAR(odds[1].probability, hits[1] / combos, 1e-12) << feature;
        // Two different symbols can each fill three of the nine cells in one window, so the odds
        // are not exact. They must then be no lower than the true share, and 1e-12 allows for
        // rounding.
        EXPECT_FALSE(odds[2].exact);
        EXPECT_GE(odds[2].probability + 1e-12, hits[2] / combos) << feature;
    }
}

}  // namespace
}  // namespace slots
