/*
 * Works out the expected hits per spin of each pay table row by adding up probabilities, without
 * playing spins. rowOdds turns a reel's stops into the share of them showing each symbol in each
 * cell, then takes every line from its first symbol to the number of qualifying cells, and
 * settlingRow names the row that pair lands on. Scatters are handled separately, by combining the
 * counts of the single reels.
 */
#include "slot/row_odds.hpp"

#include <array>

#include "slot/fast_evaluator.hpp"

namespace slots {

// A row needs at least symbolCount cells, so five cells also qualify for a row of three. Either
// figure is enough to take over: a row paying 20 with 5 free spins replaces an earlier one paying
// 100 with none.
int settlingRow(const Machine& m, int symbol, int count) {
    int best = -1;
    for (std::size_t i = 0; i < m.payTableFull.size(); ++i) {
        const PayLine& row = m.payTableFull[i];
        if (row.symbolId != symbol || count < row.symbolCount) continue;
        if (best >= 0) {
            const PayLine& kept = m.payTableFull[best];
            if (row.pay <= kept.pay && row.freeSpins <= kept.freeSpins) continue;
        }
        best = static_cast<int>(i);
    }
    return best;
}

RowOdds rowOdds(const Machine& m, const std::vector<std::vector<int>>& only) {
    RowOdds out;
    out.lineHits.assign(m.payTableFull.size(), 0.0);
    for (std::size_t j = 0; j < m.payTable.size(); ++j) {
        // This relies on the full table holding each authored row followed by its wild lines: a
        // first row with two wild lines and a second with none give 0, 0, 0, 1.
        out.authoredRow.push_back(static_cast<int>(j));
        if (m.useWild) out.authoredRow.insert(out.authoredRow.end(), m.payTable[j].getWildLines(m).size(), static_cast<int>(j));
    }
    out.authoredRow.resize(m.payTableFull.size(), -1);
    out.scatterHits.assign(m.scatterPayTable.size(), 0.0);

    const FastEvaluator fast(m);
    const int reels = m.reelsCount();
    const int symbols = static_cast<int>(m.slotIcons.size());
    const int wild = m.useWild ? m.wildId : -1;

    std::vector<std::array<int, kMaxReels + 1>> rowFor(symbols);
    for (int x = 0; x < symbols; ++x) {
        for (int c = 0; c <= kMaxReels; ++c) rowFor[x][c] = c ? settlingRow(m, x, c) : -1;
    }

    // The stops a reel lands on, evenly.
    std::vector<std::vector<int>> stops(reels);
    for (int r = 0; r < reels; ++r) {
        if (r < static_cast<int>(only.size()) && !only[r].empty()) {
            stops[r] = only[r];
        } else {
            for (int stop = 0; stop < fast.stripLength(r); ++stop) stops[r].push_back(stop);
        }
    }

    // Per reel and cell: the share of stops showing each symbol there, after the wild feature.
    std::vector<std::vector<std::vector<double>>> freq(reels);
    for (int r = 0; r < reels; ++r) {
        const int rows = m.reels[r].windowSize;
        const auto n = static_cast<double>(stops[r].size());
        freq[r].assign(rows, std::vector<double>(symbols, 0.0));
        for (int stop : stops[r]) {
            const std::uint8_t* w = fast.windowOf(r, stop);
            for (int c = 0; c < rows; ++c) freq[r][c][w[c]] += 1.0 / n;
        }
    }

    for (const LineDef& line : m.lines) {
        const auto k = static_cast<int>(line.cells.size());
        for (int x = 0; x < symbols; ++x) {
            const double first = freq[0][line.cells[0]][x];
            if (first == 0.0) continue;
            const bool sub = wild >= 0 && x != wild && m.slotIcons[x].useWildSubstitute;
            // How many of the further cells qualify: independent yes-or-no per reel.
            std::array<double, kMaxReels + 1> dist{};
            dist[0] = 1.0;
            for (int r = 1; r < k; ++r) {
                const auto& f = freq[r][line.cells[r]];
                const double q = f[x] + (sub ? f[wild] : 0.0);
                // Counts run downwards so that dist[c - 1] still holds its value from before this
                // reel. With q at 0.5 on two reels, dist goes from 1 to 0.5, 0.5 and then to 0.25,
                // 0.5, 0.25.
                for (int c = r; c >= 1; --c) dist[c] = dist[c] * (1.0 - q) + dist[c - 1] * q;
                dist[0] *= 1.0 - q;
            }
            for (int c = 0; c < k; ++c) {
                // The first cell counts as well, hence c + 1. Qualifying cells are counted
                // wherever they stand on the line, not just in an unbroken run.
                const int row = rowFor[x][c + 1];
                if (row >= 0) out.lineHits[row] += first * dist[c];
            }
        }
    }

    // Zero scatters is certain before the first reel, and each reel is then folded in: two reels
    // that show one scatter on a tenth of their stops give 0.81, 0.18 and 0.01.
    out.scatterCount = {1.0};
    if (!m.useScatter) return out;
    for (int r = 0; r < reels; ++r) {
        const auto n = static_cast<double>(stops[r].size());
        std::vector<double> reelCounts(m.reels[r].windowSize + 1, 0.0);
        for (int stop : stops[r]) reelCounts[fast.scattersOf(r, stop)] += 1.0 / n;
        std::vector<double> next(out.scatterCount.size() + reelCounts.size() - 1, 0.0);
        for (std::size_t a = 0; a < out.scatterCount.size(); ++a) {
            for (std::size_t b = 0; b < reelCounts.size(); ++b) next[a + b] += out.scatterCount[a] * reelCounts[b];
        }
        out.scatterCount = std::move(next);
    }
    // A later row for the same count overwrites an earlier one, as in the live search.
    for (std::size_t c = 1; c < out.scatterCount.size(); ++c) {
        int row = -1;
        for (std::size_t s = 0; s < m.scatterPayTable.size(); ++s) {
            if (m.scatterPayTable[s].scattersCount == static_cast<int>(c)) row = static_cast<int>(s);
        }
        if (row >= 0) out.scatterHits[row] += out.scatterCount[c];
    }
    return out;
}

}  // namespace slots
