/*
 * Plays spins on stores that can be rebuilt from what reached their disks, and checks that an
 * interrupted spin is settled once and to the coin. A spin debits the bet and writes a journal
 * record, restart() throws the controller away and reads the balance back, and
 * settleInterruptedSpin() pays what the record still owes. The balance is then compared with the
 * journal's own totals of bets and wins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../shell/disk_stores.hpp"
#include "machine_flow_fixture.hpp"
#include "slot/recording_machine_view.hpp"
#include "slot/slot_controller.hpp"
#include "progress/coin_sum.hpp"
#include "slot/spin_journal.hpp"

namespace slots::testing {
namespace {

// The game on stores that keep only what was saved: a "crash" drops the conductor without leaving
// the machine, and a restart builds new stores over the same disks.
class SpinJournalFlow : public MachineFlowTest {
  protected:
    void SetUp() override {
        MachineFlowTest::SetUp();
        restart();
        start_ = CoinHelper::coins();
    }

    void restart() {
        // The controller goes first, while the old stores are still in place. The balance is read
        // last, from the new stores, so changes that were not saved are gone from it.
        controller_.reset();
        stores_.start();
        CoinHelper::initCoins();
    }

    // Builds new jackpots, controls and controller for the machine. With saveJackpots the jackpots
    // get the protected preferences, so their amounts can outlast a restart; without it they get a
    // null pointer.
    void open(Machine machine, bool saveJackpots = false) {
        jackpots_.clear();
        controls_ = FakeControls{};
        for (const JackPotData& d : machine.jackPots) {
            jackpots_.push_back(
                std::make_unique<JackPot>(d, machine.machineID, saveJackpots ? &protectedPrefs() : nullptr));
            jackpots_.back()->load();
            // The controls keep raw pointers. These stay valid when the vector grows, because each
            // JackPot has its own allocation.
            controls_.jackpots.push_back(jackpots_.back().get());
        }
        // The machine is moved away here, so its jackpots and ID have to be read before this line.
        controller_ = std::make_unique<SlotController>(std::move(machine), controls_, view_, SpinServices{},
                                                       MachineFeatures{}, &random_);
        controller_->start();
        controller_->endWinCalcEvent.connect([this](bool) { evaluated_ = true; });
    }

    void spinToResult() {
        evaluated_ = false;
        controls_.acceptBet();
        controller_->runSlot();
        // Time moves in frames of 1/60 s, at most 600 of them, so a spin that reports no result
        // fails after 10 simulated seconds instead of hanging.
        for (int i = 0; i < 600 && !evaluated_; ++i) scheduler().advance(1.0 / 60.0);
        ASSERT_TRUE(evaluated_);
    }

    void winShowToEnd() {
        bool done = false;
        controller_->winShow([&] { done = true; });
        for (int i = 0; i < 6000 && !done; ++i) scheduler().advance(1.0 / 60.0);
        ASSERT_TRUE(done);
    }

    // The balance the journal accounts for: the start, minus every bet, plus every win paid.
    [[nodiscard]] std::int64_t accounted() const {
        return start_ - SpinJournal::totalBets() + SpinJournal::totalWins();
    }

    DiskStores stores_;
    FakeControls controls_;
    RecordingMachineView view_;
    Random random_{7};
    std::vector<std::unique_ptr<JackPot>> jackpots_;
    std::unique_ptr<SlotController> controller_;
    bool evaluated_ = false;
    std::int64_t start_ = 0;
};

TEST_F(SpinJournalFlow, BetAndJournalReachTheDiskInOneSaveBeforeTheReelsTurn) {
    open(alwaysWinningMachine(8));
    // Read after open(), so that saves made while the machine opens are not counted.
    const int saves = stores_.sealed->saves;
    controls_.acceptBet();
    controller_->runSlot();
    EXPECT_TRUE(view_.reelsTurning());
    EXPECT_EQ(stores_.sealed->saves, saves + 1);
    restart();
    EXPECT_EQ(CoinHelper::coins(), start_ - 100);
    const auto open = SpinJournal::open();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->bet, 100);
    // The win, 8 times the bet of 100, is already in the record while the reels turn. Without it a
    // restart could not know what the spin owes.
    EXPECT_EQ(open->win(), 800);
    EXPECT_EQ(open->stops, view_.lastStops());
}

TEST_F(SpinJournalFlow, SpinInterruptedBeforeItsPayoutIsPaidOnceAtTheNextStart) {
    open(alwaysWinningMachine(8));
    spinToResult();
    restart();  // killed while the win sequence had not paid yet

    const auto settled = settleInterruptedSpin();
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->paidNow, 800);
    EXPECT_EQ(settled->message, "Your last spin was interrupted. Its win of 800 coins was paid.");
    EXPECT_EQ(CoinHelper::coins(), start_ - 100 + 800);

    // Each further restart reads the disks again, so this also shows that the settlement itself
    // was saved.
    for (int i = 0; i < 2; ++i) {
        restart();
        EXPECT_FALSE(settleInterruptedSpin());
        EXPECT_EQ(CoinHelper::coins(), start_ - 100 + 800) << "no spin is paid twice";
    }
    EXPECT_EQ(CoinHelper::coins(), accounted());
}

TEST_F(SpinJournalFlow, SpinKilledBetweenItsJackpotAndItsLinesGetsOnlyTheRest) {
    open(alwaysWinningMachine(8, 0, 5000));
    spinToResult();
    controller_->winShow([] {});
    play(1.0);  // the jackpot is paid; the lines wait for its display
    restart();
    EXPECT_EQ(CoinHelper::coins(), start_ - 100 + 5000);
    const auto settled = settleInterruptedSpin();
    ASSERT_TRUE(settled);
    // The record tells the jackpot of 5000, already paid, from the 800 still owed, so the spin
    // brings 5800 in all.
    EXPECT_EQ(settled->paidNow, 800);
    EXPECT_EQ(CoinHelper::coins(), start_ - 100 + 5800);
    EXPECT_EQ(CoinHelper::coins(), accounted());
}

TEST_F(SpinJournalFlow, JackpotPaidAtStartUpStartsAgainFromItsStartAmount) {
    Machine machine = alwaysWinningMachine(1, 0, 5000);
    machine.jackPots[0].incValue = 250;
    open(machine, true);
    jackpots_[0]->setCount(90'000);
    static_cast<void>(protectedPrefs().save());
    spinToResult();
    restart();
    const auto settled = settleInterruptedSpin();
    ASSERT_TRUE(settled);
    // The spin adds 250 to the saved 90'000 before the jackpot is won, and the lines pay 1 x 100:
    // 90'350 in all.
    EXPECT_EQ(settled->paidNow, 90'250 + 100);
    // The jackpots are built anew and loaded from the preferences, so the amount below is what the
    // settlement left there.
    open(machine, true);
    EXPECT_EQ(jackpots_[0]->amount(), 5000) << "the jackpot is not there to be won a second time";
}

TEST_F(SpinJournalFlow, FinishedAndLosingSpinsLeaveNothingToSettle) {
    open(alwaysWinningMachine(2));
    spinToResult();
    winShowToEnd();
    open(neverWinningMachine());
    spinToResult();
    restart();
    EXPECT_FALSE(settleInterruptedSpin());
    // Two bets of 100, and one win of 2 x 100 from the first machine.
    EXPECT_EQ(CoinHelper::coins(), start_ - 200 + 200);
    EXPECT_EQ(CoinHelper::coins(), accounted());
}

TEST_F(SpinJournalFlow, KeepsTheLastTenSpinsForRecall) {
    open(alwaysWinningMachine(3));
    for (int i = 0; i < 12; ++i) {
        spinToResult();
        winShowToEnd();
    }
    restart();
    const auto spins = SpinJournal::lastSpins();
    ASSERT_EQ(spins.size(), SpinJournal::kKeptSpins);
    // Twelve spins were played and ten are kept, so records 1 and 2 have been dropped.
    EXPECT_EQ(spins.front().seq, 3u);
    EXPECT_EQ(spins.back().seq, 12u);
    EXPECT_EQ(spins.back().bet, 100);
    EXPECT_EQ(spins.back().paid, 300);
    EXPECT_EQ(CoinHelper::coins(), accounted());

    std::ostringstream text;
    writeLastSpins(text);
    EXPECT_NE(text.str().find("#12 test bet 100 stops"), std::string::npos) << text.str();
    // The totals still count all twelve spins: 12 x 100 bet and 12 x 300 won.
    EXPECT_NE(text.str().find("total bets 1200 total wins 3600"), std::string::npos) << text.str();
}

// A record that is not one the journal wrote (numbers beyond their type, floats, signs that cannot
// be) is no spin: nothing is paid for it, and the start goes on.
TEST_F(SpinJournalFlow, RecordsWithNumbersNoSpinHasAreIgnored) {
    // The valid rest of a record. The first eight entries below add it to their own fields, so the
    // odd value is what sets them apart from the record that is paid at the end.
    const std::string good = R"("machine":"test","stops":[1,2,3],"jackpots":[],"jackpotNames":[])";
    // 9.3e18 lies just above the signed 64-bit limit of about 9.22e18, 5e9 is beyond 32 bits, and
    // 18446744073709551615 would turn into -1 if it were taken as a signed 64-bit number.
    const std::string bad[] = {
        R"({"seq":8.6e68,"bet":100,"lineWin":800,)" + good + "}",
        R"({"seq":1,"bet":1e300,"lineWin":800,)" + good + "}",
        R"({"seq":1,"bet":100,"lineWin":9.3e18,)" + good + "}",
        R"({"seq":1,"bet":100,"lineWin":800,"paid":-5000,)" + good + "}",
        R"({"seq":1,"bet":-100,"lineWin":800,)" + good + "}",
        R"({"seq":-1,"bet":100,"lineWin":800,)" + good + "}",
        R"({"seq":"1","bet":100,"lineWin":800,)" + good + "}",
        R"({"seq":1,"bet":100,"lineWin":800,"freeSpins":1e12,)" + good + "}",
        R"({"seq":1,"bet":100,"lineWin":800,"machine":"test","stops":[1,5e9],"jackpots":[]})",
        R"({"seq":1,"bet":100,"lineWin":0,"machine":"test","stops":[1],"jackpots":[18446744073709551615]})",
        R"({"seq":1,"bet":100,"lineWin":0,"machine":"test","stops":[1],"jackpots":[-7]})",
    };
    for (const std::string& record : bad) {
        SCOPED_TRACE(record);
        protectedPrefs().setString(SpinJournal::kOpenKey, record);
        protectedPrefs().setString(SpinJournal::kLastKey, "[" + record + "]");
        EXPECT_FALSE(SpinJournal::open());
        EXPECT_TRUE(SpinJournal::lastSpins().empty());
        EXPECT_FALSE(settleInterruptedSpin());
        EXPECT_EQ(CoinHelper::coins(), start_);
    }
    // The same record with sane numbers is a spin, and is paid.
    protectedPrefs().setString(SpinJournal::kOpenKey, R"({"seq":1,"bet":100,"lineWin":800,)" + good + "}");
    const auto settled = settleInterruptedSpin();
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->paidNow, 800);
}

// Wins and totals near the end of 64 bits stay there; they never wrap to a debt or a fortune.
TEST_F(SpinJournalFlow, SumsBeyondSixtyFourBitsStayAtTheLargestAmount) {
    JournaledSpin spin;
    spin.lineWin = coins::kMost - 10;
    // The first jackpot alone would pass the limit: kMost - 10 + 100.
    spin.jackpotWins = {100, coins::kMost};
    EXPECT_EQ(spin.win(), coins::kMost);

    protectedPrefs().setLong(SpinJournal::kTotalWinsKey, coins::kMost - 1);
    CoinHelper::setCoins(coins::kMost - 5);
    spin.machine = "test";
    spin.bet = 0;
    spin.stops = {1};
    static_cast<void>(SpinJournal::begin(spin));
    // The win is kMost, the balance is 5 short of that and the total 1 short, so both have to stop
    // at the limit.
    EXPECT_EQ(SpinJournal::complete(), coins::kMost);
    EXPECT_EQ(CoinHelper::coins(), coins::kMost);
    EXPECT_EQ(SpinJournal::totalWins(), coins::kMost);
}

TEST_F(SpinJournalFlow, ManyCrashesAtEveryMomentOfASpinKeepTheAccountsToTheCoin) {
    // Every crash point from the debit to the end of the payout, one spin each.
    for (int step = 0; step < 23; ++step) {
        // Steps 0 to 22 put the crash between 0 and 7.7 simulated seconds after the reels start.
        const double crashAt = 0.35 * step;
        SCOPED_TRACE(crashAt);
        open(alwaysWinningMachine(6, 0, 700));
        controls_.acceptBet();
        controller_->runSlot();
        // The show starts as soon as the result is known, so that later crash points can fall
        // inside the payout.
        controller_->endWinCalcEvent.connect([this](bool) { controller_->winShow([] {}); });
        play(crashAt);
        restart();
        // Depending on the moment there may be nothing left to settle, so the result is not
        // checked; the balance must hold either way.
        static_cast<void>(settleInterruptedSpin());
        EXPECT_FALSE(SpinJournal::open());
        // start_ stays the same through the loop, so a coin lost or paid twice in one spin would
        // show in the later ones too.
        EXPECT_EQ(CoinHelper::coins(), accounted());
    }
    const auto spins = SpinJournal::lastSpins();
    for (const auto& s : spins) EXPECT_EQ(s.paid, s.win()) << "spin " << s.seq;
}

}  // namespace
}  // namespace slots::testing
