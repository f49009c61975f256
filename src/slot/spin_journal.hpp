#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace slots {

// One spin as it was decided before its reels turned: what it cost and what it pays.
struct JournaledSpin {
    std::uint64_t seq = 0;  // numbered across all machines and sessions, from 1
    std::string machine;
    std::int64_t bet = 0;  // coins debited; 0 for a free spin
    bool freeSpin = false;
    std::vector<int> stops;
    std::int64_t lineWin = 0;  // lines and scatters
    std::vector<std::int64_t> jackpotWins;
    std::vector<std::string> jackpotNames;  // one per entry of jackpotWins
    int freeSpinsWon = 0;
    std::int64_t paid = 0;  // coins of the win credited so far

    [[nodiscard]] std::int64_t win() const;
};

// The record of spins in the protected store, written in the same saves that move the coins, so a
// game killed at any moment neither loses a spin's coins nor pays them twice:
// - begin(): the bet leaves the balance and the spin is written, one save, before the reels turn;
// - pay(): a part of the win reaches the balance together with the note of what is paid, one save;
//   the save that pays the last coin also closes the spin.
// A spin that is still open at the next start is settled once by settleInterruptedSpin().
class SpinJournal {
  public:
    static constexpr const char* kOpenKey = "spin_journal_open";
    static constexpr const char* kLastKey = "spin_journal_last";
    static constexpr const char* kSeqKey = "spin_journal_seq";
    static constexpr const char* kTotalBetsKey = "spin_journal_total_bets";
    static constexpr const char* kTotalWinsKey = "spin_journal_total_wins";
    static constexpr std::size_t kKeptSpins = 10;

    // Debits the spin's bet and journals it; returns the spin with its number. A spin still open is
    // closed first with what it still owes paid, so one open spin at most exists.
    static JournaledSpin begin(JournaledSpin spin);
    // Credits `amount` (capped at what the open spin still owes). Closes the spin once it is paid.
    static void pay(std::int64_t amount);
    // Pays whatever the open spin still owes and closes it.
    static std::int64_t complete();

    [[nodiscard]] static std::optional<JournaledSpin> open();
    // The last spins, newest last.
    [[nodiscard]] static std::vector<JournaledSpin> lastSpins();
    [[nodiscard]] static std::int64_t totalBets();
    [[nodiscard]] static std::int64_t totalWins();
};

// What start-up learned about a spin the game was killed in.
struct SettledSpin {
    JournaledSpin spin;
    std::int64_t paidNow = 0;
    std::string message;  // for the player's toast
};

// Run once at start-up, after the stores are installed: reads the balance, pays the open spin's
// remaining win, closes it, and lets the jackpots it won start again from their start amounts.
// Nothing when no spin is open.
[[nodiscard]] std::optional<SettledSpin> settleInterruptedSpin();

// The text of `slots --last-spins`: the last spins kept, one a line, and the totals.
void writeLastSpins(std::ostream& out);

}  // namespace slots
