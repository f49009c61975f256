/*
 * Works out four reference reports on a slot machine: symbol shares per reel, a pay table with
 * expected returns, the exact return over the whole cycle and a short random trial. The first two
 * are arithmetic on symbol frequencies. The other two build windows with windowAt() and let a
 * WinController score them, so searchWinCalc() has to run before its getters are read. Nothing is
 * kept between calls, but testWin() advances the caller's random generator.
 */
#include "slot/design_reports.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/core/log.hpp"
#include "shell/composite_format.hpp"
#include "shell/number_format.hpp"
#include "slot/win_evaluator.hpp"
#include "slot/window.hpp"

namespace slots {

namespace {

// Also the chance that a given window cell shows the symbol when stops are equally likely. Two
// stops in twenty give 0.1; an empty reel gives 0 instead of dividing by zero.
double frequency(const Reel& reel, int symbol) {
    if (reel.symbOrder.empty()) return 0.0;
    const auto hits = std::count(reel.symbOrder.begin(), reel.symbOrder.end(), symbol);
    return static_cast<double>(hits) / static_cast<double>(reel.symbOrder.size());
}

// Shares multiply because the reels stop independently; a cell of -1 accepts whatever shows. A
// share of 0.1 on three reels and -1 on the rest give 0.001.
double rowProbability(const Machine& m, const PayLine& row) {
    double p = 1.0;
    for (int r = 0; r < m.reelsCount() && r < kPayLineLength; ++r) {
        if (row.line[r] != -1) p *= frequency(m.reels[r], row.line[r]);
    }
    return p;
}

// Whole hundredths, the rest dropped; hours don't wrap at 24. For example 83,456 ms is 8,345
// hundredths, which splits into 1 minute, 23 seconds and 45, printed as 00:01:23.45.
std::string elapsed(std::chrono::steady_clock::duration d) {
    const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(d).count() / 10;
    const auto h = static_cast<int>(hundredths / 360000);
    const auto mnt = static_cast<int>(hundredths / 6000 % 60);
    const auto s = static_cast<int>(hundredths / 100 % 60);
    const auto cs = static_cast<int>(hundredths % 100);
    return text::format("{0:00}:{1:00}:{2:00}.{3:00}", h, mnt, s, cs);
}

}  // namespace

std::vector<std::vector<std::string>> symbolHitTable(const Machine& m) {
    std::vector<std::vector<std::string>> table;
    std::vector<std::string> header{"reel / icon"};
    for (std::size_t s = 0; s < m.slotIcons.size(); ++s) header.push_back(m.symbolName(static_cast<int>(s)));
    table.push_back(std::move(header));
    for (int r = 0; r < m.reelsCount(); ++r) {
        std::vector<std::string> row{"reel #" + std::to_string(r + 1)};
        for (std::size_t s = 0; s < m.slotIcons.size(); ++s) {
            row.push_back(text::formatNumber(frequency(m.reels[r], static_cast<int>(s)), "0.####"));
        }
        table.push_back(std::move(row));
    }
    return table;
}

PayTableReport payTableReport(const Machine& m) {
    PayTableReport report;
    std::vector<std::string> header{"PayLine / reel"};
    for (int r = 0; r < m.reelsCount(); ++r) header.push_back("reel #" + std::to_string(r + 1));
    header.emplace_back("Payout");
    header.emplace_back("Payout, %");
    report.rows.push_back(std::move(header));
    double sum = 0.0;
    for (std::size_t i = 0; i < m.payTableFull.size(); ++i) {
        const PayLine& row = m.payTableFull[i];
        std::vector<std::string> cells{"Payline #" + std::to_string(i + 1)};
        for (int r = 0; r < m.reelsCount(); ++r) cells.push_back(row.line[r] == -1 ? "any" : m.symbolName(row.line[r]));
        // Expected return in percent of a line bet: a row hit once in 1,000 that pays 50 adds 5.
        const double share = rowProbability(m, row) * 100.0 * row.pay;
        cells.push_back(std::to_string(row.pay));
        cells.push_back(text::formatNumber(share, "F6"));
        sum += share;
        report.rows.push_back(std::move(cells));
    }
    report.sumWithoutFreeSpins = sum;
    report.logLines.push_back("sum (without free spins) % = " + text::toText(sum));
    double withSpins = sum;
    for (const PayLine& row : m.payTableFull) {
        // A free spin is valued at the plain sum, so spins it wins in turn are left out. With a
        // sum of 90, probability 0.001 and 10 free spins add 0.9. The finished sum is needed,
        // hence a second pass.
        if (row.freeSpins > 0) withSpins += sum * rowProbability(m, row) * row.freeSpins;
    }
    report.sumWithFreeSpins = withSpins;
    report.logLines.push_back("sum (with free spins) % = " + text::toText(withSpins));
    report.logLines.push_back("sum (with expanding wild) % = " + text::toText(withSpins));
    for (const auto& line : report.logLines) log::info(line);
    return report;
}

// Scores each combination of stops once, with equal weight. A job is one stop of the first reel;
// workers take jobs from a shared counter and add their private sums to the totals under the lock.
// Who gets which job varies, so with several threads the last digits of the sum may differ between
// runs.
CalcWinResult calcWin(const Machine& m, int threads) {
    const auto started = std::chrono::steady_clock::now();
    CalcWinResult out;
    const int reels = m.reelsCount();
    const auto lines = static_cast<double>(m.lines.size());
    out.combinations = 1;
    for (const Reel& r : m.reels) out.combinations *= r.symbOrder.size();
    // The combinations are walked in odometer order as they are needed rather than listed first.
    out.logLines.push_back(std::to_string(out.combinations));
    out.logLines.push_back("tripleCombos.Count " + std::to_string(out.combinations));
    out.logLines.push_back("triples time - elapsed time: " + elapsed(std::chrono::steady_clock::now() - started));
    out.logLines.push_back("lines count: " + std::to_string(m.lines.size()));
    const double weight = 1.0 / static_cast<double>(out.combinations);

    const std::uint64_t jobs = m.reels[0].symbOrder.size();
    std::atomic<std::uint64_t> nextJob{0};
    std::mutex mutex;
    double total = 0.0;
    auto worker = [&] {
        WinController wins(m);
        double sum = 0.0;
        std::uint64_t count = 0;
        std::array<int, kMaxReels> stops{};
        for (std::uint64_t job = nextJob++; job < jobs; job = nextJob++) {
            stops.fill(0);
            stops[0] = static_cast<int>(job);
            while (true) {
                wins.searchWinCalc(windowAt(m, std::span<const int>(stops.data(), static_cast<std::size_t>(reels))));
                const double mult = static_cast<double>(wins.getLinePayMultiplierCalc() * wins.getScatterPayMultiplierCalc());
                const double lineCoins = wins.getLineWinCoinsCalc() * mult;
                const int scatterCoins = wins.getScatterWinCoinsCalc();
                // Line coins are in line bets, so they are divided by the lines to get total bets;
                // scatter coins are in total bets already. With 20 lines, 40 line coins count as 2
                // total bets.
                sum += weight / lines * lineCoins + weight * scatterCoins;
                if (lineCoins > 0 || scatterCoins > 0 || wins.getLineWinSpinsCalc() > 0) ++count;
                int r = reels - 1;
                // Odometer step: the last reel turns fastest, and a reel past its end returns to 0
                // and carries left. Reel 0 belongs to the job, so a carry that reaches it ends the
                // job.
                while (r >= 1 && ++stops[r] == static_cast<int>(m.reels[r].symbOrder.size())) {
                    stops[r] = 0;
                    --r;
                }
                if (r < 1) break;
            }
        }
        std::lock_guard lock(mutex);
        total += sum;
        out.wins += count;
    };
    std::vector<std::thread> pool;
    // The calling thread works too, so one thread fewer is started; a count of 0 or less runs as
    // 1.
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();

    out.payoutPercent = total * 100.0;
    out.logLines.push_back("calcs: " + std::to_string(out.combinations) + " ; wins: " + std::to_string(out.wins) +
                           " ;payout %: " + text::toText(out.payoutPercent));
    out.logLines.push_back("calc time - elapsed time: " + elapsed(std::chrono::steady_clock::now() - started));
    for (const auto& line : out.logLines) log::info(line);
    return out;
}

TestWinResult testWin(const Machine& m, Random& random) {
    const auto started = std::chrono::steady_clock::now();
    TestWinResult out;
    WinController wins(m);
    const double totalBet = m.linebet * static_cast<double>(m.lines.size());
    out.logLines.push_back("totalBet: " + text::toText(totalBet));
    std::vector<int> stops(m.reels.size());
    int pending = 0;
    for (int i = 0; i < 10000; ++i) {
        for (std::size_t r = 0; r < stops.size(); ++r) {
            stops[r] = static_cast<int>(random.below(static_cast<std::uint32_t>(m.reels[r].symbOrder.size())));
        }
        // Only paid spins add to the bets, while free ones still add to the payout. Five free
        // spins won on a paid spin make the next five free; those pending after the last spin stay
        // unplayed.
        if (pending == 0) {
            out.sumBets += totalBet;
        } else {
            --pending;
        }
        wins.searchWinCalc(windowAt(m, stops));
        const int lineCoins = wins.getLineWinCoinsCalc();
        const int scatterCoins = wins.getScatterWinCoinsCalc();
        out.payout += m.linebet * lineCoins + totalBet * scatterCoins;
        if (lineCoins > 0 || scatterCoins > 0 || wins.getLineWinSpinsCalc() > 0) ++out.wins;
        pending += wins.getLineWinSpinsCalc();
        ++out.calcs;
    }
    const double percent = out.sumBets > 0.0 ? out.payout / out.sumBets * 100.0 : 0.0;
    out.logLines.push_back("calcs: " + std::to_string(out.calcs) + " ;payout: " + text::toText(out.payout) +
                           " ; sumBets: " + text::toText(out.sumBets) + "; wins: " + std::to_string(out.wins) +
                           " ;pOUt,%" + text::toText(percent));
    out.logLines.push_back("test time - elapsed time: " + elapsed(std::chrono::steady_clock::now() - started));
    for (const auto& line : out.logLines) log::info(line);
    return out;
}

}  // namespace slots
