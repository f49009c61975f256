/*
 * Tests the numbers of a fully built machine for scatter counts that cannot occur, wins too large
 * for 64-bit coins and free spins that would go on feeding themselves. checkMachineMath runs the
 * three tests in that order and returns the first problem, as a JSON pointer and a message. The
 * win test multiplies out a high bound instead of searching for the true maximum. The free-spin
 * test adds up row odds when no free-spin multiplier is in use, and otherwise plays through the
 * cycle if it is short enough. Sums run over the full pay table, but the pointers name authored
 * rows.
 */
#include "slot/machine_checks.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "shell/number_format.hpp"
#include "slot/fast_evaluator.hpp"
#include "slot/row_odds.hpp"

namespace slots {

namespace {

// Doubles as the mark of an overflowed bound: the pays summed here start at 0 and the multipliers
// at 1, so later steps cannot bring a saturated value back down.
constexpr std::int64_t kSaturated = std::numeric_limits<std::int64_t>::max();

std::int64_t saturatingMul(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    return __builtin_mul_overflow(a, b, &out) ? kSaturated : out;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    return __builtin_add_overflow(a, b, &out) ? kSaturated : out;
}

// A multiplier of 0 or 1 counts as none in a line row, and anything below 2 counts as none in a
// scatter row.
bool hasFreeSpinMultipliers(const Machine& m) {
    const bool lines = std::any_of(m.payTableFull.begin(), m.payTableFull.end(),
                                   [](const PayLine& r) { return r.freeSpinsMult != 0 && r.freeSpinsMult != 1; });
    const bool scatters = std::any_of(m.scatterPayTable.begin(), m.scatterPayTable.end(),
                                      [](const ScatterPay& r) { return r.freeSpinsMult >= 2; });
    return lines || scatters;
}

int windowCells(const Machine& m) {
    int cells = 0;
    for (const Reel& r : m.reels) cells += r.windowSize;
    return cells;
}

// A small cycle is cheap enough to walk when the free-spin multipliers leave no shortcut.
constexpr std::uint64_t kMostCombinationsWalkedAtLoad = 2'000'000;

std::optional<double> freeSpinsPerSpinByWalk(const Machine& m) {
    std::uint64_t combinations = 1;
    for (const Reel& r : m.reels) {
        // Testing after each factor keeps the product from overflowing, as it is at most 2,000,000
        // before the next strip multiplies it. Three strips of 100 give 1,000,000 and are walked;
        // a fourth gives 100,000,000 and returns empty.
        combinations *= r.symbOrder.size();
        if (combinations > kMostCombinationsWalkedAtLoad) return std::nullopt;
    }
    const FastEvaluator fast(m);
    std::array<int, kMaxReels> stops{};
    // The span views the array, so evaluate reads the stops written in the loop below.
    const std::span<const int> span(stops.data(), m.reels.size());
    long double spins = 0;
    for (std::uint64_t i = 0; i < combinations; ++i) {
        std::uint64_t rest = i;
        for (int r = m.reelsCount() - 1; r >= 0; --r) {
            // Reads i as a number whose digits are the stops, so each combination comes up once.
            // With strips of 3 and 4 symbols, i = 7 puts the last reel on stop 3 (7 % 4) and the
            // first on stop 1 (7 / 4).
            stops[r] = static_cast<int>(rest % m.reels[r].symbOrder.size());
            rest /= m.reels[r].symbOrder.size();
        }
        spins += static_cast<long double>(fast.evaluate(span).spins());
    }
    return static_cast<double>(spins / static_cast<long double>(combinations));
}

}  // namespace

std::int64_t largestWinBound(const Machine& m) {
    std::int64_t pays = 0;
    std::int64_t mult = 1;
    for (const LineDef& line : m.lines) {
        // The best pay and best multiplier may come from different rows, which keeps the bound
        // high. Two lines with a best pay of 100 and a best multiplier of 2 each give pays 200 and
        // mult 4, so 800.
        std::int64_t best = 0;
        std::int64_t bestMult = 1;
        for (const PayLine& row : m.payTableFull) {
            if (row.symbolCount > static_cast<int>(line.cells.size())) continue;
            best = std::max<std::int64_t>(best, row.pay);
            bestMult = std::max<std::int64_t>(bestMult, row.payMult);
        }
        pays = saturatingAdd(pays, best);
        mult = saturatingMul(mult, bestMult);
    }
    std::int64_t scatter = 0;
    std::int64_t scatterMult = 1;
    if (m.useScatter) {
        for (const ScatterPay& row : m.scatterPayTable) {
            // Counts that cannot occur must not raise the bound; this function can be called
            // without the count test of checkMachineMath.
            if (row.scattersCount < 1 || row.scattersCount > windowCells(m)) continue;
            scatter = std::max<std::int64_t>(scatter, row.pay);
            scatterMult = std::max<std::int64_t>(scatterMult, row.payMult);
        }
    }
    // Scatters may pay per selected line as well as per line bet: count them the larger way.
    pays = saturatingAdd(pays, saturatingMul(scatter, static_cast<std::int64_t>(std::max<std::size_t>(1, m.lines.size()))));
    return saturatingMul(saturatingMul(pays, mult), scatterMult);
}

std::optional<double> freeSpinsPerSpinIfExact(const Machine& m) {
    if (hasFreeSpinMultipliers(m)) return std::nullopt;
    const RowOdds odds = rowOdds(m);
    double spins = 0.0;
    // Averages add up even when rows win together, so no joint odds are needed: a row hit 0.02
    // times a spin with 10 free spins adds 0.2.
    for (std::size_t i = 0; i < odds.lineHits.size(); ++i) spins += odds.lineHits[i] * m.payTableFull[i].freeSpins;
    for (std::size_t i = 0; i < odds.scatterHits.size(); ++i) spins += odds.scatterHits[i] * m.scatterPayTable[i].freeSpins;
    return spins;
}

std::optional<MachineProblem> checkMachineMath(const Machine& m) {
    const int cells = windowCells(m);
    for (std::size_t i = 0; i < m.scatterPayTable.size(); ++i) {
        const int count = m.scatterPayTable[i].scattersCount;
        const std::string where = "/scatterPayTable/" + std::to_string(i) + "/scattersCount";
        if (count < 1) return MachineProblem{where, "a count of " + std::to_string(count) + " never pays: counts start at 1"};
        if (count > cells) {
            return MachineProblem{where, "a count of " + std::to_string(count) + " never pays: the window has " +
                                             std::to_string(cells) + " cells"};
        }
    }

    const std::int64_t bound = largestWinBound(m);
    // Dividing the limit avoids overflowing the very product under test. The largest bound that
    // passes is 9,223,372,036,854 coins per unit of line bet.
    if (bound > kSaturated / kMostLineBetChecked) {
        std::string where = "/payTable";
        // Only a multiplier of 2 or more is named; without one the pointer stays on the whole pay
        // table. Ties keep the earlier row, and line rows come before scatter rows.
        int most = 1;
        for (std::size_t i = 0; i < m.payTable.size(); ++i) {
            if (m.payTable[i].payMult > most) {
                most = m.payTable[i].payMult;
                where = "/payTable/" + std::to_string(i) + "/payMult";
            }
        }
        for (std::size_t i = 0; i < m.scatterPayTable.size(); ++i) {
            if (m.scatterPayTable[i].payMult > most) {
                most = m.scatterPayTable[i].payMult;
                where = "/scatterPayTable/" + std::to_string(i) + "/payMult";
            }
        }
        const std::string reach = bound == kSaturated ? "more than 9.2e18" : text::formatNumber(static_cast<double>(bound), "0.###E+0");
        return MachineProblem{where, "the largest win can reach " + reach +
                                         " coins per line bet, too many for 64-bit coins at a line bet of " +
                                         text::formatNumber(kMostLineBetChecked, "#,##0")};
    }

    std::optional<double> spins = freeSpinsPerSpinIfExact(m);
    if (!spins) spins = freeSpinsPerSpinByWalk(m);
    // With an average s below 1, a paid spin leads to s / (1 - s) free spins in all, so 0.5 gives
    // 1; from 1 upward the sum has no end. When multipliers are present and the cycle is too long
    // to walk, spins is empty and this test is passed over.
    if (spins && *spins >= 1.0) {
        // Name the row that awards the most free spins on average: the one to look at first.
        const RowOdds odds = rowOdds(m);
        std::vector<double> byAuthored(m.payTable.size(), 0.0);
        for (std::size_t i = 0; i < odds.lineHits.size(); ++i) {
            // Folds the rows of the full table back into the authored row they belong to; a
            // negative index has none and is left out.
            if (odds.authoredRow[i] >= 0) byAuthored[odds.authoredRow[i]] += odds.lineHits[i] * m.payTableFull[i].freeSpins;
        }
        std::string where = "/payTable";
        double most = -1.0;
        for (std::size_t i = 0; i < byAuthored.size(); ++i) {
            if (byAuthored[i] > most) {
                most = byAuthored[i];
                where = "/payTable/" + std::to_string(i) + "/freeSpins";
            }
        }
        for (std::size_t i = 0; i < odds.scatterHits.size(); ++i) {
            const double share = odds.scatterHits[i] * m.scatterPayTable[i].freeSpins;
            if (share > most) {
                most = share;
                where = "/scatterPayTable/" + std::to_string(i) + "/freeSpins";
            }
        }
        return MachineProblem{where, "free spins worth " + text::formatNumber(*spins, "0.0000") +
                                         " spins per spin: a paid spin's free spins would never run out (they must "
                                         "average below 1 a spin)"};
    }
    return std::nullopt;
}

}  // namespace slots
