/*
 * Plays win presentations against a recording target in simulated time and checks what is shown,
 * when, and which callbacks come. The fixture clears the shared scheduler and tweens, a test
 * starts a WinShowSequence on the recorder, and run() moves the scheduler on so that its waits
 * end. Calls to the target land in a log stamped with the time since SetUp, while callbacks write
 * to the test's own locals on the same clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scheduler.hpp"
#include "platform/core/tweens.hpp"
#include "slot/win_show.hpp"

namespace slots {
namespace {

// Writes down what the presentation shows, with the time it was asked.
class RecordingTiles : public WinShowTarget {
  public:
    // A pay of 0 leaves out the pay part, so the log tells a line with win text ("flash 0 pay 5")
    // from one without ("flash 3").
    void setLineFlashing(int line, bool on, int pay) override {
        note((on ? "flash " : "unflash ") + std::to_string(line) +
             (pay > 0 ? " pay " + std::to_string(pay) : ""));
    }
    void setLineVisible(int line, bool on) override { note((on ? "show " : "hide ") + std::to_string(line)); }
    void showTileEffect(const Cell& c, const std::string& tag) override {
        ++effects;
        note("tile " + std::to_string(c.reel) + "," + std::to_string(c.cell) + " " + tag);
    }
    // Cancelled effects leave no entry, so the expected logs say nothing about them.
    void cancelTileEffect(const Cell&) override {}

    void note(std::string what) {
        // to_string rounds to six decimals, which hides the tiny errors of summed steps, and the
        // cut to four characters then keeps two of them below 10 s: 0.5 is logged as "0.50".
        log.push_back(std::to_string(scheduler().now() - start).substr(0, 4) + " " + what);
    }
    double start = 0;
    std::vector<std::string> log;
    int effects = 0;
};

class WinShowFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        // Scheduler and tweens are global, so work left by an earlier test would fire into this
        // one. The start is read from the clock because it need not stand at zero.
        scheduler().clear();
        tweens().killAll();
        tiles_.start = scheduler().now();
    }
    [[nodiscard]] double now() const { return scheduler().now() - tiles_.start; }
    void run(double seconds) {
        // Steps of at most 0.05 s let chained waits end close to their due time; the bound of 1e-9
        // keeps a rounding remainder from adding one more step.
        for (double left = seconds; left > 1e-9; left -= 0.05) scheduler().advance(std::min(0.05, left));
    }
    static WinPresentation twoLines() {
        WinPresentation win;
        win.lines = {0, 3};
        WinData a;
        a.symbols = {{0, 1}, {1, 1}, {2, 1}};
        a.pay = 5;
        WinData b;
        b.symbols = {{0, 0}, {1, 1}};
        b.pay = 0;  // a row that only gives free spins
        win.lineWins = {a, b};
        return win;
    }
    RecordingTiles tiles_;
};

TEST_F(WinShowFlow, OnePassShowsEachLineForASecondInLineOrder) {
    WinShowSequence show(tiles_);
    std::vector<std::string> order;
    WinShowSequence::Callbacks callbacks;
    callbacks.lineWin = [&](const WinData& d) { order.push_back("line pay " + std::to_string(d.pay)); };
    callbacks.jackPotWin = [&] { order.push_back("jackpots"); };
    callbacks.scatterWin = [&] { order.push_back("scatter"); };
    callbacks.complete = [&] { order.push_back("complete at " + std::to_string(now()).substr(0, 3)); };
    show.showOnce(twoLines(), true, callbacks);
    run(5);
    // Two lines of one second each put the end at 2.0. The jackpot callback comes even without
    // jackpot cells, the scatter callback does not come without scatter cells.
    EXPECT_EQ(order, (std::vector<std::string>{"line pay 5", "line pay 0", "jackpots", "complete at 2.0"}));
    const std::vector<std::string> expected{"0.00 flash 0 pay 5",
                                            "0.00 show 0",
                                            "0.00 tile 0,1 spritescale",
                                            "0.00 tile 1,1 spritescale",
                                            "0.00 tile 2,1 spritescale",
                                            "1.00 unflash 0",
                                            "1.00 hide 0",
                                            "1.00 flash 3",
                                            "1.00 show 3",
                                            "1.00 tile 0,0 spritescale",
                                            "1.00 tile 1,1 spritescale",
                                            "2.00 unflash 3",
                                            "2.00 hide 3"};
    EXPECT_EQ(tiles_.log, expected) << "a line paying nothing shows no win text";
}

TEST_F(WinShowFlow, JackpotAndScatterTilesStayAtLeastThreeSeconds) {
    WinShowSequence show(tiles_);
    show.setLineWinShowTime(2);  // raised to the minimum of 3
    WinPresentation win;
    // The first jackpot has two tiles and holds for 3 s, the second has none and adds nothing; the
    // scatter then takes its own 3 s and ends at 6.
    win.jackpotCells = {{{0, 0}, {1, 0}}, {}};
    win.scatterCells = {{2, 2}};
    double jackpotsDone = -1;
    double scatterDone = -1;
    WinShowSequence::Callbacks callbacks;
    callbacks.jackPotWin = [&] { jackpotsDone = now(); };
    callbacks.scatterWin = [&] { scatterDone = now(); };
    show.showOnce(win, false, callbacks);
    run(10);
    EXPECT_NEAR(jackpotsDone, 3.0, 1e-9) << "the jackpot without tiles is done at once";
    EXPECT_NEAR(scatterDone, 6.0, 1e-9);
}

TEST_F(WinShowFlow, ContinuousCompletesOnceAfterTheFirstPassAndKeepsCycling) {
    WinShowSequence show(tiles_);
    int completed = 0;
    show.showContinuous(twoLines(), true, 0, [&] { ++completed; });
    // One pass of two lines takes 2 s, so 1.9 s is just before its end and 2.1 s just after.
    run(1.9);
    EXPECT_EQ(completed, 0);
    run(0.2);
    EXPECT_EQ(completed, 1);
    const int effectsAfterFirstPass = tiles_.effects;
    run(6);
    EXPECT_EQ(completed, 1) << "later passes change nothing for the spin";
    EXPECT_GT(tiles_.effects, effectsAfterFirstPass) << "the lines keep being shown";
    EXPECT_TRUE(show.running());
}

TEST_F(WinShowFlow, InAutoPlayTheShorterLimitEndsTheFreeInputPhase) {
    WinShowSequence show(tiles_);
    WinPresentation many = twoLines();
    // Four copies of the first win make six lines, a pass of 6 s that the limit of 3 s has to cut
    // short.
    for (int i = 0; i < 4; ++i) {
        many.lines.push_back(5 + i);
        many.lineWins.push_back(many.lineWins.front());
    }
    double at = -1;
    int completed = 0;
    show.showContinuous(many, true, 3.0, [&] {
        ++completed;
        at = now();
    });
    run(12);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(at, 3.0, 1e-9) << "six lines would take 6 s";
}

TEST_F(WinShowFlow, CancelEndsEveryWaitWithoutCallbacksAndHidesTheLines) {
    WinShowSequence show(tiles_);
    int completed = 0;
    show.showContinuous(twoLines(), true, 0, [&] { ++completed; });
    run(0.5);
    tiles_.log.clear();
    show.cancel();
    run(10);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(show.running());
    for (const std::string& line : tiles_.log) EXPECT_EQ(line.find("flash 0 pay"), std::string::npos) << line;
    EXPECT_NE(std::find(tiles_.log.begin(), tiles_.log.end(), "0.50 hide 0"), tiles_.log.end());
}

// With no lines or cells there is nothing to cycle through, so even the continuous show ends after
// its single completion.
TEST_F(WinShowFlow, AWinWithNothingToPointAtCompletesAndStops) {
    WinShowSequence show(tiles_);
    int completed = 0;
    show.showContinuous(WinPresentation{}, true, 0, [&] { ++completed; });
    run(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(show.running());
}

}  // namespace
}  // namespace slots
