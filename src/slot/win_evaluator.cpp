/*
 * Searches a window for line and scatter wins in two separate ways and totals the results. The
 * live search counts matching cells along each selected line, looks up the winning row in a table
 * the constructor fills, and builds that row's win with its cells. The design-time search matches
 * rows position by position over all the lines and keeps only figures. Each search stores its
 * results in its own members, which the getters then sum or multiply, so a search has to run
 * before its getters mean anything. resetWin empties the live results only.
 */
#include "slot/win_evaluator.hpp"

#include <algorithm>

#include "progress/coin_sum.hpp"

namespace slots {

namespace {

// A machine without wilds has no stand-in, whatever id its data carries.
int liveWildId(const Machine& machine) {
    return machine.useWild ? machine.wildId : -1;
}

// Either gain is enough: a candidate with pay 10 and 8 free spins replaces one with pay 40 and 5.
// A candidate that betters neither figure leaves the earlier one in place, so the order of the
// calls matters.
template <typename Result>
bool replaces(const std::optional<Result>& current, const Result& candidate) {
    return !current || candidate.pay > current->pay || candidate.freeSpins > current->freeSpins;
}

}  // namespace

std::optional<WinData> getPayLineWin(const Machine& machine, const LineDef& line, const Window& window,
                                     const PayLine& row) {
    WinData win;
    if (!fillPayLineWin(machine, line, window, row, win)) return std::nullopt;
    return win;
}

bool fillPayLineWin(const Machine& machine, const LineDef& line, const Window& window, const PayLine& row,
                    WinData& win) {
    // This rule uses only the length of row.line, as the longest line the row can serve; the
    // entries themselves are not read.
    if (line.cells.size() > row.line.size() || line.cells.empty()) return false;
    // A wild in the first cell does not stand in for the row's symbol here; it can head a line
    // only for a row whose own symbol is the wild.
    if (window.at(0, line.cells[0]) != row.symbolId) return false;
    const int wild = row.useWildSubstitute ? liveWildId(machine) : -1;
    auto qualifies = [&](std::size_t reel) {
        const int id = window.at(static_cast<int>(reel), line.cells[reel]);
        return id == row.symbolId || (wild >= 0 && id == wild);
    };
    int count = 0;
    // Matches need not be adjacent: with symbolCount 3, a line showing 4 7 4 4 1 wins for symbol
    // 4.
    for (std::size_t reel = 0; reel < line.cells.size(); ++reel) count += qualifies(reel) ? 1 : 0;
    if (count < row.symbolCount) return false;
    // Nothing in win is touched before the row is known to win. From here on each of its fields is
    // overwritten, so a reused win carries nothing over from its former line.
    win.symbols.clear();
    win.symbIDs.clear();
    for (std::size_t reel = 0; reel < line.cells.size(); ++reel) {
        if (!qualifies(reel)) continue;
        win.symbols.push_back(Cell{static_cast<int>(reel), line.cells[reel]});
        win.symbIDs.push_back(window.at(static_cast<int>(reel), line.cells[reel]));
    }
    win.freeSpins = row.freeSpins;
    win.pay = row.pay;
    win.payMult = row.payMult;
    win.freeSpinsMult = row.freeSpinsMult;
    win.winEvent = row.lineEvent;
    return true;
}

// Wilds get no special treatment here. A row 2 2 2 -1 -1 wins on cells 2 2 2 7 1 with symbols 3,
// since -1 accepts whatever the reel shows and is not counted.
std::optional<WinDataCalc> getPayLineWinCalc(const LineDef& line, const Window& window, const PayLine& row) {
    if (line.cells.size() > row.line.size()) return std::nullopt;
    WinDataCalc win;
    for (std::size_t reel = 0; reel < line.cells.size(); ++reel) {
        const int want = row.line[reel];
        if (want == -1) continue;
        if (window.at(static_cast<int>(reel), line.cells[reel]) != want) return std::nullopt;
        ++win.symbols;
    }
    win.freeSpins = row.freeSpins;
    win.pay = row.pay;
    win.payMult = row.payMult;
    return win;
}

// Only a pointer to the machine is kept, so the machine must outlive the controller. The vectors
// sized here and the row indices stored below also need its lines, symbols and pay table to stay
// as they are.
WinController::WinController(const Machine& machine)
    : machine_(&machine), wins_(machine.lines.size()), winCalcs_(machine.lines.size()) {
    setSelectedLinesCount(static_cast<int>(machine.lines.size()));
    const std::size_t symbols = machine.slotIcons.size();
    liveRows_.resize(symbols);
    calcRows_.resize(symbols);
    for (std::size_t i = 0; i < machine.payTableFull.size(); ++i) {
        const PayLine& row = machine.payTableFull[i];
        if (row.symbolId >= 0 && static_cast<std::size_t>(row.symbolId) < symbols)
            liveRows_[row.symbolId].push_back(i);
        for (std::size_t x = 0; x < symbols; ++x) {
            // A row that starts with -1 goes into the list of every symbol, so the positional
            // search needs just the one list for the first cell's symbol.
            if (row.line[0] == -1 || row.line[0] == static_cast<int>(x)) calcRows_[x].push_back(i);
        }
    }
    // Both counts run from 0 to the number of reels, hence one more than the reels. With 5 reels,
    // symbol 2, plain 3 and wild 4 the entry is (2 * 6 + 3) * 6 + 4 = 94.
    const int cells = machine.reelsCount() + 1;
    bestLiveRow_.assign(symbols * static_cast<std::size_t>(cells * cells), -1);
    for (std::size_t x = 0; x < symbols; ++x) {
        for (int plain = 0; plain < cells; ++plain) {
            // The wild count includes the plain cells, so it is never below plain; the entries for
            // smaller values keep their -1 and are not looked up.
            for (int wild = plain; wild < cells; ++wild) {
                bestLiveRow_[(x * static_cast<std::size_t>(cells) + static_cast<std::size_t>(plain)) * cells +
                             wild] =
                    pickLiveRow(static_cast<int>(x), static_cast<std::size_t>(cells - 1), plain, wild);
            }
        }
    }
}

// The rows of the symbol in table order; a row replaces the one kept so far when it pays more coins
// or more free spins.
int WinController::pickLiveRow(int symbol, std::size_t lineLength, int plainCount, int wildCount) const {
    const PayLine* bestRow = nullptr;
    int best = -1;
    for (std::size_t index : liveRows_[static_cast<std::size_t>(symbol)]) {
        const PayLine& row = machine_->payTableFull[index];
        // Testing for a better row before testing whether it qualifies only saves work: a row has
        // to pass all three checks to be kept, in whichever order they run.
        if (bestRow != nullptr && row.pay <= bestRow->pay && row.freeSpins <= bestRow->freeSpins) continue;
        if (lineLength > row.line.size()) continue;
        if ((row.useWildSubstitute ? wildCount : plainCount) < row.symbolCount) continue;
        bestRow = &row;
        best = static_cast<int>(index);
    }
    return best;
}

void WinController::setSelectedLinesCount(int count) {
    // A negative count selects no lines and one that is too large selects them all, so the search
    // can index lines and wins_ without further checks.
    selectedCount_ = std::clamp(count, 0, static_cast<int>(machine_->lines.size()));
}

void WinController::searchWinSymbols(const Window& window) {
    maxWinSymbolCount = 0;
    for (int l = 0; l < selectedCount_; ++l) {
        auto& best = wins_[static_cast<std::size_t>(l)];
        // Moves a win that no longer holds to the spares instead of destroying it, so its vectors
        // keep their storage; a line without a win is left alone.
        const auto lose = [&best, this] {
            if (!best) return;
            spareWins_.push_back(std::move(*best));
            best.reset();
        };
        const LineDef& line = machine_->lines[static_cast<std::size_t>(l)];
        if (line.cells.empty()) {
            lose();
            continue;
        }
        const int first = window.at(0, line.cells[0]);
        // A symbol id outside the table has no rows to win with, and it must not reach the lookup
        // as an index.
        if (first < 0 || static_cast<std::size_t>(first) >= liveRows_.size()) {
            lose();
            continue;
        }
        // Every row of this symbol counts the same cells: those showing it, and with a stand-in
        // also the wilds. The two counts pick the winning row from a table built once; only that
        // row's win is built, with its cells.
        const int wild = liveWildId(*machine_);
        // For cells 4 W 4 4 1, where W is a live wild, plainCount is 3 and wildCount 4: a row
        // asking for four 4s wins only if it allows the substitute.
        int plainCount = 0, wildCount = 0;
        for (std::size_t reel = 0; reel < line.cells.size(); ++reel) {
            const int id = window.at(static_cast<int>(reel), line.cells[reel]);
            plainCount += id == first ? 1 : 0;
            wildCount += id == first || (wild >= 0 && id == wild) ? 1 : 0;
        }
        const int cells = machine_->reelsCount() + 1;
        // The table was built for lines with one cell per reel; a line of another length has its
        // row picked directly by the same rule.
        const int bestRow =
            static_cast<int>(line.cells.size()) == cells - 1
                ? bestLiveRow_[(static_cast<std::size_t>(first) * static_cast<std::size_t>(cells) +
                                static_cast<std::size_t>(plainCount)) *
                                   static_cast<std::size_t>(cells) +
                               static_cast<std::size_t>(wildCount)]
                : pickLiveRow(first, line.cells.size(), plainCount, wildCount);
        if (bestRow < 0) {
            lose();
            continue;
        }
        if (!best) {
            if (spareWins_.empty()) {
                best.emplace();
            } else {
                // The spare still holds its former line's values until fillPayLineWin overwrites
                // them.
                best = std::move(spareWins_.back());
                spareWins_.pop_back();
            }
        }
        if (!fillPayLineWin(*machine_, line, window,
                            machine_->payTableFull[static_cast<std::size_t>(bestRow)], *best))
            lose();
        if (best) maxWinSymbolCount = std::max(maxWinSymbolCount, static_cast<int>(best->symbols.size()));
    }

    scatterWinSymbols.clear();
    for (int reel = 0; reel < window.reels; ++reel) {
        for (int cell = 0; cell < window.rows[reel]; ++cell) {
            if (window.at(reel, cell) == machine_->scatterId) scatterWinSymbols.push_back(Cell{reel, cell});
        }
    }
    scatterWin.reset();
    if (machine_->useScatter) {
        const auto count = static_cast<int>(scatterWinSymbols.size());
        for (const ScatterPay& row : machine_->scatterPayTable) {
            // The count has to match exactly, so four scatters do not win on a row for three. The
            // loop runs on after a match, so the last matching row stands.
            if (row.scattersCount <= 0 || row.scattersCount != count) continue;
            WinData win;
            win.symbols = scatterWinSymbols;
            win.symbIDs.assign(scatterWinSymbols.size(), machine_->scatterId);
            win.freeSpins = row.freeSpins;
            win.pay = row.pay;
            win.payMult = row.payMult;
            win.freeSpinsMult = row.freeSpinsMult;
            win.winEvent = row.winEvent;
            scatterWin = std::move(win);
        }
    }
    // Cells stay listed only when they belong to a paying scatter win.
    if (!scatterWin) scatterWinSymbols.clear();
}

// Both output flags are set whatever the result, so the caller can tell which kind of win it was.
bool WinController::hasAnyWin(bool& lineWin, bool& scatter) const {
    lineWin = getWinLinesCount() > 0;
    scatter = machine_->useScatter && hasScatterWin();
    return lineWin || scatter;
}

int WinController::getLineWinCoins() const {
    int coins = 0;
    for (const auto& w : wins_) {
        if (w) coins += w->pay;
    }
    return coins;
}

std::int64_t WinController::winCoinsAtLineBet(std::int64_t lineBet) const {
    const std::int64_t unit = machine_->useLineBetMultiplier ? lineBet : 1;
    const std::int64_t lines = getLineWinCoins();
    const std::int64_t scatter = getScatterWinCoins();
    // With line pay 20, scatter pay 5, 10 selected lines, line bet 2 and pay multiplier 3 this
    // gives (20 + 50) * 2 * 3 = 420.
    const std::int64_t pay = coins::add(lines, coins::multiply(scatter, selectedCount_));
    return coins::multiply(coins::multiply(pay, unit), getPayMultiplier());
}

std::int64_t WinController::getPayMultiplier() const {
    std::int64_t m = 1;
    for (const auto& w : wins_) {
        // Multipliers of different lines multiply together, so 2 and 3 give 6. Values below 2 are
        // skipped, which keeps a row with 0 from wiping out the whole win.
        if (w && w->payMult >= 2) m *= w->payMult;
    }
    if (scatterWin && scatterWin->payMult >= 2) m *= scatterWin->payMult;
    return m;
}

int WinController::getWinSpins() const {
    int spins = 0;
    for (const auto& w : wins_) {
        if (w) spins += w->freeSpins;
    }
    if (scatterWin) spins += scatterWin->freeSpins;
    return spins;
}

std::int64_t WinController::getFreeSpinsMultiplier() const {
    std::int64_t m = 1;
    for (const auto& w : wins_) {
        // A line's 0 means no multiplier and is skipped, as it would otherwise turn the product
        // into 0.
        if (w && w->freeSpinsMult != 0) m *= w->freeSpinsMult;
    }
    if (scatterWin && scatterWin->freeSpinsMult >= 2) m *= scatterWin->freeSpinsMult;
    return m;
}

std::vector<int> WinController::getWinLines() const {
    std::vector<int> lines;
    for (std::size_t l = 0; l < wins_.size(); ++l) {
        if (wins_[l]) lines.push_back(static_cast<int>(l));
    }
    return lines;
}

int WinController::getWinLinesCount() const {
    int n = 0;
    for (const auto& w : wins_) n += w ? 1 : 0;
    return n;
}

bool WinController::hasWinLineWithSymbolCount(int symbolId, int count) const {
    // maxWinSymbolCount is the longest line win of the last search, so a larger count can be
    // refused without a scan.
    if (maxWinSymbolCount < count) return false;
    for (const auto& w : wins_) {
        // The first cell has to match for a line to win, so the front id is the symbol the winning
        // row is for, even when wilds follow it.
        if (w && !w->symbIDs.empty() && w->symbIDs.front() == symbolId &&
            static_cast<int>(w->symbols.size()) >= count) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> WinController::startLineEvents() const {
    std::vector<std::string> events;
    for (const auto& w : wins_) {
        if (w && !w->winEvent.empty()) events.push_back(w->winEvent);
    }
    return events;
}

void WinController::resetWin() {
    for (auto& w : wins_) w.reset();
    scatterWinSymbols.clear();
    scatterWin.reset();
    maxWinSymbolCount = 0;
}

void WinController::searchWinCalc(const Window& window) {
    for (std::size_t l = 0; l < machine_->lines.size(); ++l) {
        auto& best = winCalcs_[l];
        // The old result goes first, so a line that is skipped or matches no row ends up without a
        // win.
        best.reset();
        const int first = window.at(0, machine_->lines[l].cells[0]);
        if (first < 0 || static_cast<std::size_t>(first) >= calcRows_.size()) continue;
        for (std::size_t index : calcRows_[static_cast<std::size_t>(first)]) {
            auto win = getPayLineWinCalc(machine_->lines[l], window, machine_->payTableFull[index]);
            // Rows come in table order, and a later one takes over only when it pays more coins or
            // more free spins than the one kept.
            if (win && replaces(best, *win)) best = win;
        }
    }
    int scatters = 0;
    for (int reel = 0; reel < window.reels; ++reel) {
        for (int cell = 0; cell < window.rows[reel]; ++cell)
            scatters += window.at(reel, cell) == machine_->scatterId;
    }
    scatterWinCalc.reset();
    if (!machine_->useScatter) return;
    for (const ScatterPay& row : machine_->scatterPayTable) {
        if (row.scattersCount > 0 && row.scattersCount == scatters) {
            // Only the number of scatters is kept here, not their cells; as in the live search,
            // the last row with the exact count stands.
            scatterWinCalc = WinDataCalc{scatters, row.freeSpins, row.pay, row.payMult};
        }
    }
}

int WinController::getLineWinCoinsCalc() const {
    int coins = 0;
    for (const auto& w : winCalcs_) coins += w ? w->pay : 0;
    return coins;
}

int WinController::getLineWinSpinsCalc() const {
    int spins = 0;
    for (const auto& w : winCalcs_) spins += w ? w->freeSpins : 0;
    return spins;
}

std::int64_t WinController::getLinePayMultiplierCalc() const {
    std::int64_t m = 1;
    for (const auto& w : winCalcs_) {
        if (w && w->payMult != 0) m *= w->payMult;
    }
    return m;
}

std::int64_t WinController::getScatterPayMultiplierCalc() const {
    // No scatter win and a multiplier of 0 both give 1, so the result can be used as a factor
    // directly.
    if (!scatterWinCalc || scatterWinCalc->payMult == 0) return 1;
    return scatterWinCalc->payMult;
}

int WinController::getWinLinesCountCalc() const {
    int n = 0;
    for (const auto& w : winCalcs_) n += w ? 1 : 0;
    return n;
}

}  // namespace slots
