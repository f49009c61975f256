/*
 * Precomputes what each symbol pays on machines whose lines are every path through the window, so
 * that a result can be looked up instead of searched line by line. For each reel after the first,
 * offset_ turns a stop and a symbol into a number, and the sum of these numbers is the index of an
 * entry within that symbol's block. An entry holds the totals over all lines that leave one
 * first-reel cell showing the symbol. build gives nothing when the machine does not qualify or the
 * table would be too large.
 */
#include "slot/ways_table.hpp"

#include <set>

#include "slot/fast_evaluator.hpp"
#include "slot/row_odds.hpp"

namespace slots {

namespace {

// Beyond this the table no longer sits in the caches and the per-line search is as fast.
constexpr std::size_t kMostEntries = 1 << 16;

// The right number of lines, all distinct and of full length, means every path occurs once,
// provided each cell is a row of its window. Five reels of 3 rows need 243 lines.
bool linesAreEveryPath(const Machine& m) {
    std::size_t paths = 1;
    for (const Reel& r : m.reels) paths *= static_cast<std::size_t>(r.windowSize);
    if (m.lines.size() != paths) return false;
    std::set<std::vector<int>> seen;
    for (const LineDef& line : m.lines) {
        if (line.cells.size() != m.reels.size() || !seen.insert(line.cells).second) return false;
    }
    return true;
}

std::int64_t power(std::int64_t base, std::int64_t exponent) {
    std::int64_t out = 1;
    for (std::int64_t i = 0; i < exponent; ++i) out *= base;
    return out;
}

}  // namespace

std::optional<WaysTable> WaysTable::build(const Machine& m, const FastEvaluator& fast) {
    if (m.reelsCount() < 2 || !linesAreEveryPath(m)) return std::nullopt;
    WaysTable t;
    t.reels_ = m.reelsCount();
    t.symbols_ = static_cast<int>(m.slotIcons.size());
    t.firstRows_ = m.reels[0].windowSize;
    std::array<std::size_t, kMaxReels> stride{};
    t.entriesPerSymbol_ = 1;
    // Each reel is one digit from 0 to its window size, the last reel varying fastest. Three reels
    // of 3 rows give strides of 4 and 1 and 16 entries per symbol.
    for (int r = t.reels_ - 1; r >= 1; --r) {
        stride[r] = t.entriesPerSymbol_;
        t.entriesPerSymbol_ *= static_cast<std::size_t>(m.reels[r].windowSize) + 1;
    }
    // This limit also keeps every offset within the 16 bits it is stored in below.
    if (t.entriesPerSymbol_ * static_cast<std::size_t>(t.symbols_) > kMostEntries) return std::nullopt;

    const int wild = m.useWild ? m.wildId : -1;
    for (int r = 1; r < t.reels_; ++r) {
        const int rows = m.reels[r].windowSize;
        auto& offsets = t.offset_[r];
        offsets.assign(static_cast<std::size_t>(fast.stripLength(r)) * t.symbols_, 0);
        for (int stop = 0; stop < fast.stripLength(r); ++stop) {
            const std::uint8_t* w = fast.windowOf(r, stop);
            for (int x = 0; x < t.symbols_; ++x) {
                const bool sub = wild >= 0 && x != wild && m.slotIcons[x].useWildSubstitute;
                int q = 0;
                // Two matches on the reel of stride 4 give offset 8; one on the reel of stride 1
                // adds 1, making index 9.
                for (int c = 0; c < rows; ++c) q += w[c] == x || (sub && w[c] == wild);
                offsets[static_cast<std::size_t>(stop) * t.symbols_ + x] = static_cast<std::uint16_t>(q * stride[r]);
            }
        }
    }

    const std::size_t size = t.entriesPerSymbol_ * static_cast<std::size_t>(t.symbols_);
    t.packed_.assign(size, 0);
    t.payMult_.assign(size, 1);
    t.spinsMult_.assign(size, 1);
    for (int x = 0; x < t.symbols_; ++x) {
        std::array<int, kMaxReels + 1> row{};
        for (int c = 1; c <= t.reels_; ++c) row[c] = settlingRow(m, x, c);
        for (std::size_t index = 0; index < t.entriesPerSymbol_; ++index) {
            // Lines by number of qualifying cells after the first: the polynomial's coefficients.
            std::array<std::int64_t, kMaxReels> coef{};
            coef[0] = 1;
            int degree = 0;
            for (int r = 1; r < t.reels_; ++r) {
                const auto q = static_cast<std::int64_t>(index / stride[r] % (m.reels[r].windowSize + 1));
                const std::int64_t miss = m.reels[r].windowSize - q;
                ++degree;
                // Runs downwards because coef[k - 1] must still hold the previous reel's value.
                // Index 9 has 2 and 1 matches in 3 rows, so the coefficients go from 1, 2 to 2, 5,
                // 2: nine lines in all.
                for (int k = degree; k >= 1; --k) coef[k] = coef[k] * miss + coef[k - 1] * q;
                coef[0] *= miss;
            }
            std::uint64_t pay = 0;
            std::uint64_t spins = 0;
            std::uint64_t wins = 0;
            std::int64_t payMult = 1;
            std::int64_t spinsMult = 1;
            for (int k = 0; k <= degree; ++k) {
                // The first cell already counts as one match, hence k + 1. A negative row means
                // that this count pays nothing.
                const int r = row[k + 1];
                if (r < 0 || coef[k] == 0) continue;
                const PayLine& p = m.payTableFull[r];
                pay += static_cast<std::uint64_t>(coef[k]) * static_cast<std::uint64_t>(p.pay);
                spins += static_cast<std::uint64_t>(coef[k]) * static_cast<std::uint64_t>(p.freeSpins);
                wins += static_cast<std::uint64_t>(coef[k]);
                // Products stay within 64 bits: the loader refuses machines whose largest win would not.
                payMult *= power(p.payMult >= 2 ? p.payMult : 1, coef[k]);
                // Multipliers compound per line, so a factor of 2 on three lines gives 8.
                spinsMult *= power(p.freeSpinsMult != 0 ? p.freeSpinsMult : 1, coef[k]);
            }
            const std::size_t at = static_cast<std::size_t>(x) * t.entriesPerSymbol_ + index;
            // The three sums share one word, so each must stay below the start of the next.
            t.packed_[at] = pay | (spins << kSpinsShift) | (wins << kWinsShift);
            t.payMult_[at] = payMult;
            t.spinsMult_[at] = spinsMult;
            t.multipliers_ = t.multipliers_ || payMult != 1 || spinsMult != 1;
        }
    }
    return t;
}

}  // namespace slots
