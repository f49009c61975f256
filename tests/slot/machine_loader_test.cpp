/*
 * Tests what the machine loader accepts, corrects and refuses. The table of broken cases makes one
 * kind of mistake each in a valid machine and checks the message; the tests after it cover clamped
 * settings, normalised rows, the shipped files and the removal of symbols. The last test puts
 * random values into the shipped files and runs the engine on whatever still loads, so a rule
 * missing from the loader shows up as a failure there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "slot/fast_evaluator.hpp"
#include "slot/machine.hpp"
#include "slot/reel_motion.hpp"
#include "slot/slot_math.hpp"
#include "slot/win_evaluator.hpp"
#include "slot_fixtures.hpp"
#include "support/case_name.hpp"

namespace slots {
namespace {

using testing::smallMachineJson;

// The field where holds the JSON path the message must name, and rule a piece of its wording.
// Rewording a loader message means changing the text here as well.
struct BrokenCase {
    const char* name;
    std::function<void(Json&)> edit;
    const char* where;
    const char* rule;
};

class BrokenMachine : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMachine, IsRefusedNamingFilePathAndRule) {
    const BrokenCase& c = GetParam();
    Json doc = smallMachineJson();
    c.edit(doc);
    const MachineLoad load = parseMachine(doc.dump(), "machines/broken.json");
    ASSERT_FALSE(load);
    // Searching backwards from position 0 can match only at the very start, so the message has to
    // begin with the file name.
    EXPECT_EQ(load.error.rfind("machines/broken.json: ", 0), 0u) << load.error;
    EXPECT_NE(load.error.find(c.where), std::string::npos) << load.error;
    EXPECT_NE(load.error.find(c.rule), std::string::npos) << load.error;
}

// Paths in the messages count from 0, as JSON pointers do, even where the file's own values count
// from 1, such as the rows in a line's cells.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenMachine,
    ::testing::Values(
        BrokenCase{"empty_strip", [](Json& d) { d["reels"][1]["symbOrder"] = Json::array(); },
                   "/reels/1/symbOrder", "empty strip"},
        BrokenCase{"symbol_out_of_range", [](Json& d) { d["reels"][2]["symbOrder"][3] = 9; },
                   "/reels/2/symbOrder/3", "out of range"},
        BrokenCase{"pay_row_without_symbol", [](Json& d) { d["payTable"][1]["line"] = {-1, -1, -1}; },
                   "/payTable/1/line", "without a symbol"},
        BrokenCase{"pay_row_symbol_beyond_reels", [](Json& d) { d["payTable"][0]["line"] = {-1, -1, -1, 2}; },
                   "/payTable/0/line", "without a symbol"},
        BrokenCase{"pay_row_longer_than_five", [](Json& d) { d["payTable"][0]["line"] = {2, 2, 2, 2, 2, 2}; },
                   "/payTable/0/line", "longer than five"},
        BrokenCase{"line_longer_than_five", [](Json& d) { d["lines"][0]["cells"] = {1, 1, 1, 1, 1, 1}; },
                   "/lines/0/cells", "longer than five"},
        BrokenCase{"line_row_outside_window", [](Json& d) { d["lines"][2]["cells"][1] = 4; },
                   "/lines/2/cells/1", "outside the window"},
        BrokenCase{"negative_multiplier", [](Json& d) { d["payTable"][0]["payMult"] = -2; },
                   "/payTable/0/payMult", "negative"},
        BrokenCase{"negative_pay", [](Json& d) { d["scatterPayTable"][0]["pay"] = -1; },
                   "/scatterPayTable/0/pay", "negative"},
        BrokenCase{"wild_out_of_range", [](Json& d) { d["wild_id"] = 12; }, "/wild_id", "out of range"},
        BrokenCase{"missing_strip", [](Json& d) { d["reels"][0].erase("symbOrder"); }, "/reels/0/symbOrder",
                   "missing"},
        BrokenCase{"wrong_type", [](Json& d) { d["payTable"][0]["pay"] = "five"; }, "/payTable/0/pay",
                   "expected an integer"},
        BrokenCase{"strip_of_cash_symbols_only",
                   [](Json& d) {
                       // Symbols 3 and 4 get names that the game treats as cash symbols, so a
                       // strip of 3, 4 and 4 would have nothing left when they are taken off.
                       d["symbols"][3]["name"] = "PayPal";
                       d["symbols"][4]["name"] = "Amazon";
                       d["reels"][2]["symbOrder"] = {3, 4, 4};
                   },
                   "/reels/2/symbOrder", "empty once they are removed"},
        BrokenCase{"unknown_easing", [](Json& d) { d["reelSettings"] = {{"mainRotateType", "wobbly"}}; },
                   "/reelSettings/mainRotateType", "unknown easing"},
        // Two scatters show on about a third of the spins: a thousand free spins for them never end.
        BrokenCase{"free_spins_that_never_run_out", [](Json& d) { d["scatterPayTable"][0]["freeSpins"] = 1000; },
                   "/scatterPayTable/0/freeSpins", "would never run out"},
        BrokenCase{"free_spins_on_a_line_row", [](Json& d) { d["payTable"][3]["freeSpins"] = 1000; },
                   "/payTable/3/freeSpins", "would never run out"},
        BrokenCase{"largest_win_overflows_the_coins",
                   [](Json& d) {
                       // The added line and the two large multipliers together push the largest
                       // possible win past 64 bits. The message names the multiplier of the pay
                       // row, not the line or the scatter row.
                       d["lines"].push_back({{"number", 5}, {"cells", {1, 2, 1}}});
                       d["payTable"][4]["payMult"] = 100;
                       d["scatterPayTable"][1]["payMult"] = 90;
                   },
                   "/payTable/4/payMult", "too many for 64-bit coins"},
        BrokenCase{"scatter_count_of_zero", [](Json& d) { d["scatterPayTable"][1]["scattersCount"] = 0; },
                   "/scatterPayTable/1/scattersCount", "a count of 0 never pays"},
        BrokenCase{"scatter_count_beyond_the_window", [](Json& d) { d["scatterPayTable"][0]["scattersCount"] = 10; },
                   "/scatterPayTable/0/scattersCount", "the window has 9 cells"},
        BrokenCase{"pay_too_large_for_an_integer", [](Json& d) { d["payTable"][0]["pay"] = 1e20; },
                   "/payTable/0/pay", "too large for an integer"},
        BrokenCase{"pay_beyond_64_bits", [](Json& d) { d["scatterPayTable"][1]["pay"] = 18446744073709551615u; },
                   "/scatterPayTable/1/pay", "more than 100000"},
        BrokenCase{"wild_id_while_useWild_is_off", [](Json& d) { d["useWild"] = false; }, "/wild_id",
                   "the game would play without a wild"},
        BrokenCase{"scatter_id_while_useScatter_is_off", [](Json& d) { d["useScatter"] = false; }, "/scatter_id",
                   "the game would count no scatters"}),
    testing::NamedCase{});

TEST(MachineLoader, NotJsonIsRefused) {
    const MachineLoad load = parseMachine("{\"machineID\": ", "x.json");
    ASSERT_FALSE(load);
    // Text that cannot be parsed has no place to point to, so the path is the root.
    EXPECT_EQ(load.error, "x.json: /: not valid JSON");
}

TEST(MachineLoader, LookSettingsAreClampedNotRefused) {
    Json doc = smallMachineJson();
    // Each value lies above its limit and comes back as the limit: 4.0 as 1, 25 as 10 and 80 as
    // 20.
    doc["reelSettings"] = {{"inRotTime", 4.0}, {"outRotAngle", 25.0}, {"mainRotateTimeRandomize", 80}};
    doc["scatterPayTable"][0]["payMult"] = 0;
    const Machine m = testing::machineFrom(doc);
    EXPECT_FLOAT_EQ(m.reelSettings.inRotTime, 1.0f);
    EXPECT_FLOAT_EQ(m.reelSettings.outRotAngle, 10.0f);
    EXPECT_EQ(m.reelSettings.mainRotateTimeRandomize, 20);
    // A multiplier of 0 is read as 1, so the row keeps its pay; a negative one on a pay row is
    // refused in the table above.
    EXPECT_EQ(m.scatterPayTable[0].payMult, 1);
}

TEST(MachineLoader, ShortPayRowsAreNormalisedToFiveEntries) {
    const Machine m = testing::machineFrom(smallMachineJson());
    // Entries past the symbols of a row are filled with -1, which stands for a reel the row does
    // not ask about.
    EXPECT_EQ(m.payTable[3].line, (std::array<int, 5>{2, 2, -1, -1, -1}));
    EXPECT_EQ(m.lines[1].cells, (std::vector<int>{0, 0, 0})) << "rows are written 1-based, top first";
}

TEST(MachineLoader, EveryShippedMachineLoads) {
    for (const char* name : testing::kShippedMachines) {
        const Machine m = testing::shippedMachine(name);
        EXPECT_FALSE(m.payTableFull.empty()) << name;
    }
}

TEST(MachineLoader, FolderLoadSkipsBrokenFiles) {
    const auto machines = loadMachines(std::string(SLOTS_ASSETS_DIR) + "/machines");
    // The folder must give exactly as many machines as the list has names, so adding a machine
    // file means adding its name to the list too.
    EXPECT_EQ(machines.size(), std::size(testing::kShippedMachines));
}

TEST(SymbolRemoval, RemovesEveryOccurrenceButNeverEmptiesAStrip) {
    Json doc = smallMachineJson();
    doc["symbols"][3]["name"] = "PayPal";
    Machine m = testing::machineFrom(doc);
    // The strip is set after loading, because the loader refuses a strip made only of cash
    // symbols.
    m.reels[0].symbOrder = {3, 3};
    removeSymbolFromInAllReel(m, "PayPal");
    // One of the two symbols stays, since a reel needs at least one stop.
    EXPECT_EQ(m.reels[0].symbOrder.size(), 1u);
    // The other strips lose each occurrence, and the remaining symbols keep their order.
    EXPECT_EQ(m.reels[1].symbOrder, (std::vector<int>{0, 2, 4, 1, 2}));
    removeSymbolFromInAllReel(m, "Nothing");
    EXPECT_EQ(m.reels[1].symbOrder.size(), 5u);
}

}  // namespace
}  // namespace slots

namespace slots {
namespace {

// Whatever a designer's typo turns a value into, loading either refuses the file with a message or
// yields a machine every part of the engine can run.
TEST(MachineLoader, MangledFilesNeverBreakTheEngine) {
    // The mix covers negative, zero, plausible and oversized numbers and wrong types; 100001 is
    // one past the limit on pays.
    const Json values[] = {Json(-1), Json(0), Json(7), Json(255), Json(100001), Json(2147483647), Json(-7.5),
                           Json("x"), Json::array(), Json::array({-1, 0}), Json::object(), Json(nullptr), Json(true)};
    // The fixed seed makes a run repeatable. The engine draws below use the same generator, so a
    // change in how many numbers they take also changes the later edits.
    Random random(2024);
    int loaded = 0;
    int refused = 0;
    for (const char* name : testing::kShippedMachines) {
        Json original = Json::parse(std::ifstream(std::string(SLOTS_ASSETS_DIR) + "/machines/" + name + ".json"));
        // Flattening gives one object from path to leaf value, so a value at any depth can be
        // replaced by a single assignment.
        const Json flat = original.flatten();
        std::vector<std::string> paths;
        for (const auto& [path, value] : flat.items()) paths.push_back(path);
        for (int trial = 0; trial < 150; ++trial) {
            Json doc = flat;
            // The limit is drawn again at each check, so a trial makes one to three edits: the
            // first always, a second with a chance of 2/3, and a third after that with 1/3.
            for (int edit = 0; edit < 1 + static_cast<int>(random.below(3)); ++edit) {
                doc[paths[random.below(static_cast<std::uint32_t>(paths.size()))]] =
                    values[random.below(static_cast<std::uint32_t>(std::size(values)))];
            }
            Json mangled;
            try {
                // Rebuilding throws when a replaced value is an array or an object, and such a
                // trial counts neither as loaded nor as refused.
                mangled = doc.unflatten();
            } catch (const Json::exception&) {
                continue;
            }
            MachineLoad load = parseMachine(mangled.dump(), "mangled.json");
            if (!load) {
                // A refusal must still name a path, which starts with a slash right after the file
                // name.
                EXPECT_EQ(load.error.rfind("mangled.json: /", 0), 0u) << load.error;
                ++refused;
                continue;
            }
            ++loaded;
            const Machine& m = *load.machine;
            const FastEvaluator fast(m);
            WinController wins(m);
            SlotReels reels(m, random);
            RNG rng(m);
            rng.draw(random);
            const SpinResult res = fast.evaluate(rng.getRandomSymbols());
            wins.searchWinSymbols(windowAt(m, rng.getRandomSymbols()));
            // The searched window has not had its wilds expanded, so the two results are compared
            // only on machines without a wild feature.
            if (m.wildFeature == WildFeatureKind::None && m.payTableFull.size() < 5000) {
                EXPECT_EQ(res.linePay, static_cast<std::uint32_t>(wins.getLineWinCoins()));
            }
            reels.arrangeAWinRow("K", 5);
            reels.rotateSlots(rng.getRandomSymbols(), {}, [] {});
            reels.advance(1e12);  // a typo can make a spin last for ages, but it lands
            EXPECT_FALSE(reels.spinning());
            // Only the call matters: it must return on any machine that loads, whatever figure it
            // gives.
            static_cast<void>(exactReturn(m));
        }
    }
    // Both outcomes must occur, or the test could pass with a loader that refuses every file or
    // accepts every one.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace slots
