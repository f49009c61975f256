/*
 * Turns computed mode and prize figures into text for people and JSON for programs, without
 * working out any return itself. modeReport goes through the cash families of a ModeTable,
 * printing for each the line-count rows, then the add-wild figures, then the hold sets, and closes
 * with the worst and lowest return of the whole table. modeJson walks the same families but passes
 * the numbers on unrounded. prizeReport and prizeJson are the same pair for a MiniGamePrize. The
 * functions share no state; the machine is handed along to describe modes and show held symbols.
 */
#include "mode_report.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "shell/number_format.hpp"
#include "slot/window.hpp"

namespace slots::sim {

namespace {

// Takes a share, not a percentage: 0.9512 becomes "95.12 %". The finite check also catches NaN,
// which is written as "infinite" too.
std::string percent(double share) {
    if (!std::isfinite(share)) return "infinite";
    return text::formatNumber(share * 100.0, "0.00") + " %";
}

// Fills on the right, counting bytes. A string longer than the width comes back whole, so it
// pushes its row over instead of losing characters.
std::string pad(std::string s, std::size_t width) {
    if (s.size() < width) s += std::string(width - s.size(), ' ');
    return s;
}

std::string padLeft(const std::string& s, std::size_t width) {
    return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// Reels count from 0 in the data and from 1 in the text, so {0, 2} gives "1+3".
std::string reelList(const std::vector<int>& reels) {
    std::string s;
    for (int r : reels) s += (s.empty() ? "" : "+") + std::to_string(r + 1);
    return s;
}

// The held reels' windows as the player sees them, on the strips the mode plays.
std::string heldWindow(const Machine& machine, const PlayMode& mode) {
    const Machine m = machineAsPlayed(machine, mode);
    std::string s;
    for (std::size_t r = 0; r < mode.held.size(); ++r) {
        // A negative entry means the reel is not held. Stop 0 is a real stop, so the test must not
        // treat zero as empty.
        if (mode.held[r] < 0) continue;
        const Reel& reel = m.reels[r];
        std::string cells;
        for (int c = 0; c < reel.windowSize; ++c) {
            cells += (c ? "/" : "") + m.symbolName(cellSymbol(reel, mode.held[r], c));
        }
        // Only the reel number is raised by one; the stop is printed as stored. With held[1] = 7
        // and a window of A, B and C this adds "reel 2 stop 7 (A/B/C)".
        s += (s.empty() ? "" : ", ") + std::string("reel ") + std::to_string(r + 1) + " stop " +
             std::to_string(mode.held[r]) + " (" + cells + ")";
    }
    return s;
}

}  // namespace

std::string modeReport(const Machine& machine, const ModeTable& table, bool everyLine) {
    std::ostringstream out;
    out << "modes as played (returns include free spins; jackpots valued at line bet "
        << text::formatNumber(table.lineBet, "#,##0") << ")\n";
    // Without exact figures the reason takes the place of the whole table, the two closing lines
    // included.
    if (!table.exact) {
        out << "  not by combinatorics: " << table.reason << '\n';
        return out.str();
    }
    const std::string mark = "  <- worst case by choice";
    for (const CashFamily& family : table.cash) {
        out << family.label << ":\n";
        out << "  " << pad("lines", 8) << padLeft("RTP", 10) << padLeft("free spins", 12) << padLeft("jackpots", 11)
            << padLeft("total", 11) << '\n';
        const auto n = family.byLines.size();
        std::vector<std::size_t> shown;
        if (everyLine || n <= 30) {
            for (std::size_t i = 0; i < n; ++i) shown.push_back(i);
        } else {
            // The two extremes use different measures: the low one is the return without jackpots,
            // the high one the total with them. This branch has more than 30 rows, so both
            // iterators point at a row and n - 1 cannot wrap.
            auto low = std::min_element(family.byLines.begin(), family.byLines.end(),
                                        [](const ModeRow& a, const ModeRow& b) { return a.figures.rtp < b.figures.rtp; });
            auto high = std::max_element(family.byLines.begin(), family.byLines.end(),
                                         [](const ModeRow& a, const ModeRow& b) { return a.total() < b.total(); });
            shown = {0, static_cast<std::size_t>(low - family.byLines.begin()),
                     static_cast<std::size_t>(high - family.byLines.begin()), n - 1};
            // unique drops only neighbouring repeats, so the sort has to come first; it also keeps
            // the rows in line order. With 50 rows, the low at index 0 and the high at 49, {0, 0,
            // 49, 49} becomes {0, 49}.
            std::sort(shown.begin(), shown.end());
            shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        }
        for (std::size_t i : shown) {
            const ModeRow& row = family.byLines[i];
            out << "  " << pad(std::to_string(row.figures.lines), 8) << padLeft(percent(row.figures.rtp), 10)
                << padLeft(text::formatNumber(row.figures.freeSpinsPerSpin, "0.0000"), 12)
                << padLeft("+" + percent(row.jackpotReturn), 11) << padLeft(percent(row.total()), 11);
            // The worst case is recognised by its description, so the text from describe must
            // match worstLabel exactly for the mark to appear.
            if (row.mode.describe(machine) == table.worstLabel) out << mark;
            out << '\n';
        }
        if (!everyLine && n > 30) out << "  (" << n << " line counts; --every-line lists them all)\n";
        if (family.hasAddWild) {
            const ModeRow& w = family.addWild;
            out << "  add-wild booster active, " << w.figures.lines << " lines: " << percent(w.figures.rtp)
                << " (+" << percent(w.jackpotReturn) << " jackpots)\n";
        }
        for (const HoldReturn& h : family.holds) {
            out << "  hold reel" << (h.reels.size() > 1 ? "s " : " ") << reelList(h.reels) << " (bet x" << h.multiplier
                << "): ";
            // The averages and the best mode are read only for a computed hold set; the others end
            // their line here.
            if (!h.computed) {
                out << "too many windows to walk\n";
                continue;
            }
            out << "average " << percent(h.average) << ", best window " << percent(h.bestAllLines)
                << " at every line; best choice " << percent(h.best) << " with " << h.bestMode.linesPlayed(machine)
                << (h.bestMode.linesPlayed(machine) == 1 ? " line" : " lines") << ", " << heldWindow(machine, h.bestMode);
            if (h.bestMode.describe(machine) == table.worstLabel) out << mark;
            out << '\n';
        }
    }
    // The two closing figures are not on the same base: worst counts jackpots and lowest leaves
    // them out, so they should not be subtracted from each other.
    out << "worst case by choice: " << percent(table.worst) << " (" << table.worstLabel << ", jackpots included)\n";
    out << "lowest return:        " << percent(table.lowest) << " (" << table.lowestLabel << ", jackpots not included)\n";
    return out.str();
}

std::string prizeReport(const MiniGamePrize& prize) {
    std::ostringstream out;
    out << "prize per spin (it charges nothing; line bet " << text::formatNumber(prize.lineBet, "#,##0") << ", "
        << prize.lines << " lines, every other spin steered):\n"
        << "  coins:          " << text::formatNumber(prize.coinsPerSpin, "#,##0.0") << " a spin (free draw "
        << text::formatNumber(prize.freeDrawCoins, "#,##0.0") << ", steered "
        << text::formatNumber(prize.steeredCoins, "#,##0.0") << ")\n"
        << "  spins that win: " << percent(prize.winShare) << '\n';
    for (const auto& [event, n] : prize.eventsPerSpin) {
        out << "  " << event << ": " << text::formatNumber(n, "0.0000") << " a spin\n";
    }
    // An unwalked prize still prints its coin figures; this line tells the reader why event counts
    // are not to be relied on.
    if (!prize.walked) out << "  (too many draws to walk: events not counted)\n";
    return out.str();
}

Json prizeJson(const MiniGamePrize& prize) {
    return Json{{"lineBet", prize.lineBet},           {"lines", prize.lines},
                {"coinsPerSpin", prize.coinsPerSpin}, {"freeDrawCoins", prize.freeDrawCoins},
                {"steeredCoins", prize.steeredCoins}, {"winShare", prize.winShare},
                {"eventsPerSpin", prize.eventsPerSpin}};
}

Json modeJson(const Machine& machine, const ModeTable& table) {
    // Infinite returns (free spins that never run out) are written as null.
    const auto number = [](double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); };
    const auto row = [&](const ModeRow& r) {
        return Json{{"mode", r.mode.describe(machine)}, {"lines", r.figures.lines}, {"rtp", number(r.figures.rtp)},
                    {"freeSpinsPerSpin", r.figures.freeSpinsPerSpin}, {"jackpots", number(r.jackpotReturn)},
                    {"total", number(r.total())}, {"jackpotChance", r.figures.jackpotChance}};
    };
    Json j{{"machine", machine.machineID}, {"lineBet", table.lineBet}, {"exact", table.exact}};
    // The reason is present only when exact is false, and unlike the text report the rest of the
    // object is still written.
    if (!table.exact) j["reason"] = table.reason;
    Json families = Json::array();
    for (const CashFamily& f : table.cash) {
        Json family{{"cash", f.label}};
        Json lines = Json::array();
        for (const ModeRow& r : f.byLines) lines.push_back(row(r));
        family["byLines"] = lines;
        if (f.hasAddWild) family["addWild"] = row(f.addWild);
        Json holds = Json::array();
        for (const HoldReturn& h : f.holds) {
            Json hold{{"reels", h.reels}, {"multiplier", h.multiplier}, {"computed", h.computed}};
            // A hold set that was not computed keeps its reels and multiplier but gets no figures,
            // so readers must check "computed" before looking for "best".
            if (h.computed) {
                hold["average"] = number(h.average);
                hold["bestAllLines"] = number(h.bestAllLines);
                hold["best"] = number(h.best);
                hold["bestMode"] = h.bestMode.describe(machine);
            }
            holds.push_back(hold);
        }
        family["holds"] = holds;
        families.push_back(family);
    }
    j["cash"] = families;
    j["worst"] = number(table.worst);
    j["worstMode"] = table.worstLabel;
    j["lowest"] = number(table.lowest);
    j["lowestMode"] = table.lowestLabel;
    return j;
}

}  // namespace slots::sim
