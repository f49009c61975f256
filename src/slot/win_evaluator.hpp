#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "slot/machine.hpp"
#include "slot/window.hpp"

namespace slots {

struct WinData {
    std::vector<Cell> symbols;
    std::vector<int> symbIDs;
    int freeSpins = 0;
    int pay = 0;
    int payMult = 1;
    int freeSpinsMult = 1;
    std::string winEvent;
};

struct WinDataCalc {
    int symbols = 0;
    int freeSpins = 0;
    int pay = 0;
    int payMult = 1;
};

// How a row pays on a line during play: the first cell must show the row's symbol, and the row wins
// when enough cells anywhere along the line show that symbol (or a wild that may stand in for it).
[[nodiscard]] std::optional<WinData> getPayLineWin(const Machine& machine, const LineDef& line,
                                                   const Window& window, const PayLine& row);
// The same into `win`, reusing its storage; false (and `win` unchanged) when the row does not win.
bool fillPayLineWin(const Machine& machine, const LineDef& line, const Window& window, const PayLine& row,
                    WinData& win);
// The designers' positional rule: every named entry must match its reel's cell exactly.
[[nodiscard]] std::optional<WinDataCalc> getPayLineWinCalc(const LineDef& line, const Window& window,
                                                           const PayLine& row);

// The machine's win search over one window, kept plain and close to the rules: the fast evaluator
// used for simulation is checked against it.
class WinController {
  public:
    explicit WinController(const Machine& machine);

    // The first `count` lines take part in the bet, capped at the number of lines.
    void setSelectedLinesCount(int count);
    [[nodiscard]] int selectedLinesCount() const { return selectedCount_; }

    void searchWinSymbols(const Window& window);
    // Line win, scatter win; jackpots are searched by the jackpots themselves.
    [[nodiscard]] bool hasAnyWin(bool& lineWin, bool& scatterWin) const;
    [[nodiscard]] bool hasScatterWin() const { return scatterWin.has_value(); }
    [[nodiscard]] int getLineWinCoins() const;
    [[nodiscard]] int getScatterWinCoins() const { return scatterWin ? scatterWin->pay : 0; }
    [[nodiscard]] int getWinCoins() const { return getLineWinCoins() + getScatterWinCoins(); }
    // Coins the last search pays at a line bet: a line pays its row's pay per line bet, the scatter
    // its row's pay per total bet of the selected lines (line bet x selected lines), so playing fewer
    // lines never makes a scatter worth more; the pay multiplier applies to the whole. A machine that
    // does not multiply by the line bet pays as at a line bet of 1.
    [[nodiscard]] std::int64_t winCoinsAtLineBet(std::int64_t lineBet) const;
    [[nodiscard]] std::int64_t getPayMultiplier() const;
    [[nodiscard]] int getWinSpins() const;
    [[nodiscard]] std::int64_t getFreeSpinsMultiplier() const;
    // Indices into the machine's lines, in line order.
    [[nodiscard]] std::vector<int> getWinLines() const;
    [[nodiscard]] int getWinLinesCount() const;
    [[nodiscard]] bool hasWinLineWithSymbolCount(int symbolId, int count) const;
    // Event names of the winning lines that have one, in line order.
    [[nodiscard]] std::vector<std::string> startLineEvents() const;
    void resetWin();

    [[nodiscard]] const std::optional<WinData>& lineWin(int line) const {
        return wins_[static_cast<std::size_t>(line)];
    }

    // Design time, over every line whatever the selection.
    void searchWinCalc(const Window& window);
    [[nodiscard]] int getLineWinCoinsCalc() const;
    [[nodiscard]] int getScatterWinCoinsCalc() const { return scatterWinCalc ? scatterWinCalc->pay : 0; }
    [[nodiscard]] int getLineWinSpinsCalc() const;
    [[nodiscard]] int getScatterWinSpinsCalc() const {
        return scatterWinCalc ? scatterWinCalc->freeSpins : 0;
    }
    [[nodiscard]] std::int64_t getLinePayMultiplierCalc() const;
    [[nodiscard]] std::int64_t getScatterPayMultiplierCalc() const;
    [[nodiscard]] int getWinLinesCountCalc() const;

    std::optional<WinData> scatterWin;
    std::vector<Cell> scatterWinSymbols;
    int maxWinSymbolCount = 0;
    std::optional<WinDataCalc> scatterWinCalc;

  private:
    const Machine* machine_;
    int selectedCount_ = 0;
    // Rows that can match a line whose first cell shows a given symbol, in table order: the live rule
    // needs the row's symbol there, the positional rule that symbol or "any".
    // Indices into the full table, which the machine builds once before any search.
    std::vector<std::vector<std::size_t>> liveRows_;
    std::vector<std::vector<std::size_t>> calcRows_;
    // The live rule's winning row for a full-length line, by first symbol and by how many of its
    // cells show that symbol and how many show it or a wild: an index into the full table, or -1.
    std::vector<int> bestLiveRow_;
    [[nodiscard]] int pickLiveRow(int symbol, std::size_t lineLength, int plainCount, int wildCount) const;
    std::vector<std::optional<WinData>> wins_;
    // Wins of lines that stopped winning, kept with their storage for the next lines that win.
    std::vector<WinData> spareWins_;
    std::vector<std::optional<WinDataCalc>> winCalcs_;
};

}  // namespace slots
