/*
 * Writes a finished ParSheet out as aligned text, an HTML page or JSON. sheetTables is the centre
 * of the first two: it formats the figures into SheetTable strings, which sheetText lays out in
 * columns and sheetHtml puts into escaped HTML tables. The page also gets two SVG plots, whose bar
 * sizes come from the raw sheet and whose labels come from the table rows, so rows and sheet
 * entries must stay in the same order. sheetJson skips the tables and reads the sheet directly,
 * keeping the numbers unformatted.
 */
#include "par_render.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "shell/number_format.hpp"

namespace slots::sim {

namespace {

std::string pct(double share) { return text::formatNumber(share * 100.0, "0.0000") + " %"; }

// The caller's format applies only below 1e15 in size; from there on the exponent form replaces
// it, which keeps huge cycle counts short. Infinity and NaN both read "infinite".
std::string num(double v, const char* format) {
    if (!std::isfinite(v)) return "infinite";
    if (std::abs(v) >= 1e15) return text::formatNumber(v, "0.###E+0");
    return text::formatNumber(v, format);
}

// Turns a probability into odds, with decimals only where they matter: 0.004 gives "1 in 250" and
// 0.3 gives "1 in 3.33". Zero is caught first, as it would otherwise be a division by zero.
std::string oneIn(double p) {
    if (p <= 0.0) return "never";
    const double n = 1.0 / p;
    return "1 in " + num(n, n >= 100.0 ? "#,##0" : "0.00");
}

std::string bets(double v) { return num(v, "0.00"); }

// Scales a per-spin average back to a count over the full cycle. The product of doubles can land
// slightly off a whole number, so it is rounded: 0.001 over 8,000 combinations gives 8.
std::string perCycle(double perSpin, std::uint64_t combinations) {
    return num(std::round(perSpin * static_cast<double>(combinations)), "#,##0");
}

// Works in one pass over the input, so the ampersands it adds are not escaped again. Bytes of
// multi-byte characters such as "×" go through unchanged.
std::string htmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The first band is named by its position, whatever its limits are, so the sheet has to list the
// band without coins first. A band with no finite upper limit becomes "above" its lower one.
std::string bandName(const ParSheet::Band& b, bool first) {
    if (first) return "no coins";
    if (!std::isfinite(b.to)) return "above " + text::toText(b.from);
    return text::toText(b.from) + " to " + text::toText(b.to);
}

}  // namespace

std::vector<SheetTable> sheetTables(const ParSheet& s) {
    std::vector<SheetTable> out;
    // The base for the shares in the pay, scatter and symbol tables: line and scatter coins
    // together, so the shares of the pay and scatter tables add up to 100 % between them. When
    // nothing pays, 1.0 stands in and each share becomes 0 instead of a division by zero.
    const double totalCoins = [&] {
        double t = 0.0;
        for (const auto& r : s.rows) t += r.coinsPerSpin;
        for (const auto& r : s.scatters) t += r.coinsPerSpin;
        return t > 0 ? t : 1.0;
    }();

    std::string strips;
    for (int n : s.stripLengths) strips += (strips.empty() ? "" : " × ") + std::to_string(n);
    SheetTable summary{"summary", "Summary", {"figure", "value"}, {}, {}};
    // walkSeconds has two meanings, chosen by walked: the time the walk took, or the estimate of
    // what it would take. Parts in brackets, such as the hold multiplier, the scenarios and the
    // standard error, appear only when they say something.
    summary.rows = {
        {"machine", s.machine},
        {"mode", s.mode},
        {"shape", std::to_string(s.reels) + " reels, " + std::to_string(s.lines) + " lines played, strips of " + strips + " stops"},
        {"total bet", "line bet × " + std::to_string(s.lines) + (s.holdMultiplier > 1 ? " × " + std::to_string(s.holdMultiplier) + " (hold)" : "")},
        {"cycle", num(static_cast<double>(s.combinations), "#,##0") + " combinations" +
                      (s.scenarios > 1 ? " in " + std::to_string(s.scenarios) + " ways the arranging rules and the hold set the reels" : "")},
        {"full-cycle walk", s.walked ? "walked in " + num(s.walkSeconds, "0.000") + " s"
                                     : "not walked: it would take about " + num(s.walkSeconds, "#,##0.0") + " s"},
        {"return found", s.returnMethod},
        {"RTP", pct(s.rtp) + (s.rtpStdError > 0 ? " (standard error " + pct(s.rtpStdError) + ")" : "")},
        {"base game return", pct(s.baseReturn)},
        {"line return", pct(s.lineReturn)},
        {"scatter return", pct(s.scatterReturn)},
        {"free spins per spin", num(s.freeSpinsPerSpin, "0.000000") +
                                    (s.freeSpinsRunAway ? " (they never run out in this mode: a paid spin would never end)" : "")},
        {"RTP by Monte Carlo", pct(s.mcRtp) + " (standard error " + pct(s.mcStdError) + ", " +
                                   num(static_cast<double>(s.mcPaidSpins), "#,##0") + " paid spins, seed " +
                                   std::to_string(s.seed) + ", " + std::to_string(s.threads) + " threads" +
                                   (s.mcComplete ? "" : ", stopped at the time limit") + ")"},
    };
    summary.notes.push_back("Returns are in total bets; free spins replay the same mode, so RTP = base game return ÷ "
                            "(1 − free spins per spin). Jackpots are apart.");
    out.push_back(std::move(summary));

    SheetTable pays{"pay_table", "Pay table",
                    {"row", "pay", "free spins", "hits per cycle", "probability", "coins per cycle", "share of the return"}, {}, {}};
    for (const auto& r : s.rows) {
        // The hits appear twice from the same per-spin figure: as a count over the cycle and as
        // odds. With 0.001 hits per spin and 8,000 combinations the cells read "8" and "1 in
        // 1,000".
        pays.rows.push_back({r.name, std::to_string(r.pay), std::to_string(r.freeSpins), perCycle(r.hitsPerSpin, s.combinations),
                             oneIn(r.hitsPerSpin), perCycle(r.coinsPerSpin, s.combinations), pct(r.coinsPerSpin / totalCoins)});
    }
    pays.notes.push_back("Hits count every line that settles on the row (its wild variants included) over the full "
                         "cycle; coins are per unit of line bet, before multipliers. Exact on every machine.");
    out.push_back(std::move(pays));

    // A machine without scatters gets no scatter table at all, so code that looks for this id must
    // cope with its absence.
    if (!s.scatters.empty()) {
        SheetTable sc{"scatter_table", "Scatter pays",
                      {"scatters", "pay", "free spins", "hits per cycle", "probability", "coins per cycle", "share of the return"}, {}, {}};
        for (const auto& r : s.scatters) {
            sc.rows.push_back({std::to_string(r.count), std::to_string(r.pay), std::to_string(r.freeSpins),
                               perCycle(r.hitsPerSpin, s.combinations), oneIn(r.hitsPerSpin),
                               perCycle(r.coinsPerSpin, s.combinations), pct(r.coinsPerSpin / totalCoins)});
        }
        out.push_back(std::move(sc));
    }

    SheetTable bySymbol{"by_symbol", "Return by symbol", {"symbol", "hits per cycle", "coins per cycle", "share of the return"}, {}, {}};
    {
        // The map adds up the hits (first) and the coins (second) of each symbol, but it sorts by
        // name; order keeps the sequence in which the symbols first appear in the pay table.
        std::map<std::string, std::pair<double, double>> sums;
        std::vector<std::string> order;
        for (const auto& r : s.rows) {
            // The symbol is the part of the row name before the first space, so "Bell x3" and
            // "Bell x4" are summed under "Bell". Without a space find returns npos and the whole
            // name is used. The first word therefore has to identify the symbol.
            const std::string name = r.name.substr(0, r.name.find(' '));
            // Must run before the sums are touched: operator[] creates the entry, after which the
            // name would no longer count as new.
            if (!sums.count(name)) order.push_back(name);
            sums[name].first += r.hitsPerSpin;
            sums[name].second += r.coinsPerSpin;
        }
        for (const std::string& name : order) {
            bySymbol.rows.push_back({name, perCycle(sums[name].first, s.combinations), perCycle(sums[name].second, s.combinations),
                                     pct(sums[name].second / totalCoins)});
        }
        double scatterHits = 0.0;
        double scatterCoins = 0.0;
        for (const auto& r : s.scatters) {
            scatterHits += r.hitsPerSpin;
            scatterCoins += r.coinsPerSpin;
        }
        // The scatters follow as one row for all their counts, using the same coin base as the
        // symbols above.
        if (!s.scatters.empty()) {
            bySymbol.rows.push_back({"scatter", perCycle(scatterHits, s.combinations), perCycle(scatterCoins, s.combinations),
                                     pct(scatterCoins / totalCoins)});
        }
    }
    out.push_back(std::move(bySymbol));

    SheetTable features{"by_feature", "Return by feature", {"feature", "return", "share of the return"}, {}, {}};
    // This base differs from totalCoins: it is the full return with the jackpots, in bets rather
    // than coins. With an RTP of 0.94 and jackpots of 0.02, a feature returning 0.24 has a share
    // of 25 %.
    const double whole = s.rtp + s.jackpotsAtBet;
    // One row for each feature in the order of the sheet; featuresSvg reads the rows by the same
    // index.
    for (const auto& f : s.features) features.rows.push_back({f.name, pct(f.returnShare), pct(whole > 0 ? f.returnShare / whole : 0.0)});
    features.notes.push_back("The lines, scatters, free spins and jackpots add up to the whole return; the expanding "
                             "wild's part is already in the lines.");
    out.push_back(std::move(features));

    SheetTable free{"free_spins", "Free spins", {"figure", "value"}, {}, {}};
    free.rows = {
        {"trigger probability per spin", pct(s.triggerProbability) + " (" + oneIn(s.triggerProbability) + ")"},
        {"free spins per trigger", num(s.spinsPerTrigger, "0.00")},
        {"value of a trigger", bets(s.triggerValue) + " total bets"},
        {"retrigger rate per free spin", pct(s.retriggerRate)},
    };
    free.notes.push_back(s.distributionExact ? "Exact, from the full cycle." : "Trigger odds from the Monte Carlo's single spins.");
    out.push_back(std::move(free));

    SheetTable dist{"distribution", "Win distribution", {"figure", "value"}, {}, {}};
    dist.rows = {
        {"found", s.distributionExact ? "exact, from the full cycle" : "Monte Carlo of " + num(static_cast<double>(s.mcTotalSpins), "#,##0") + " single spins"},
        {"any win per spin (hit frequency)", pct(s.hitFrequency)},
        {"a win that pays coins per spin", pct(s.payingFrequency)},
        {"big win per spin (above 3 to 5 total bets)", pct(s.bigWin) + " (" + oneIn(s.bigWin) + ")"},
        {"mega win per spin (above 5 to 7 total bets)", pct(s.megaWin) + " (" + oneIn(s.megaWin) + ")"},
        {"super win per spin (above 7 total bets)", pct(s.superWin) + " (" + oneIn(s.superWin) + ")"},
    };
    // The share is a fraction, so 0.5 is labelled "50th percentile" and 0.999 "99.9th percentile".
    for (const auto& p : s.percentiles) {
        dist.rows.push_back({"win per spin at the " + num(p.share * 100.0, "0.##") + "th percentile", bets(p.win) + " total bets"});
    }
    dist.rows.push_back({"max win per single spin", bets(s.maxSpinWin) + " total bets"});
    dist.rows.push_back({"probability of the max win per single spin", oneIn(s.maxSpinWinProbability)});
    dist.rows.push_back({"standard deviation per single spin", num(s.spinStdDev, "0.0000") + " total bets"});
    dist.rows.push_back({"standard deviation per paid spin with its free spins",
                         num(s.paidStdDev, "0.0000") + " total bets" + (s.paidStdDevExact ? " (exact)" : " (Monte Carlo)")});
    dist.rows.push_back({"volatility index (90 % confidence)", num(s.volatilityIndex90, "0.0000")});
    dist.rows.push_back({"volatility index (95 % confidence)", num(s.volatilityIndex95, "0.0000")});
    for (double spins : {1e3, 1e4, 1e5, 1e6}) {
        // The index is in total bets per paid spin, and a paid spin costs one total bet, so the
        // half width can be added to the RTP directly. An index of 10 over 10,000 spins gives 10 /
        // 100 = 0.1, which puts an RTP of 0.95 between 85 % and 105 %.
        const double half = s.volatilityIndex90 / std::sqrt(spins);
        dist.rows.push_back({"return after " + num(spins, "#,##0") + " paid spins (90 % of players)",
                             pct(s.rtp - half) + " to " + pct(s.rtp + half)});
    }
    dist.rows.push_back({"max win per paid spin with its free spins (Monte Carlo)", bets(s.mcMaxPaidWin) + " total bets"});
    dist.notes.push_back("Single spins are scored on their own, paid or free. The volatility index is z × the standard "
                         "deviation per paid spin; a player's return after N paid spins lies within RTP ± index ÷ √N.");
    out.push_back(std::move(dist));

    SheetTable bands{"bands", "Win per single spin", {"win (total bets)", "probability", "one in"}, {}, {}};
    // Each band gives exactly one row, even at probability zero, because bandsSvg finds the label
    // of band b in row b. Skipping a band here would shift the labels or read past the last row.
    for (std::size_t i = 0; i < s.bands.size(); ++i) {
        bands.rows.push_back({bandName(s.bands[i], i == 0), pct(s.bands[i].probability), oneIn(s.bands[i].probability)});
    }
    out.push_back(std::move(bands));

    if (!s.jackpots.empty()) {
        SheetTable jp{"jackpots", "Jackpots", {"jackpot", "probability per spin", "one in", "start amount", "start amount's return"}, {}, {}};
        for (const auto& j : s.jackpots) {
            // A jackpot probability that is not exact is shown as an upper bound; the odds in the
            // next column carry no such mark.
            jp.rows.push_back({j.name, (j.exact ? "" : "at most ") + pct(j.probability), oneIn(j.probability),
                               num(static_cast<double>(j.startAmount), "#,##0"), pct(j.returnAtBet)});
        }
        jp.notes.push_back("At a line bet of " + std::to_string(s.jackpotLineBet) +
                           " coins. The return by feature also counts each jackpot's growth between wins and the free "
                           "spins that replay it.");
        out.push_back(std::move(jp));
    }
    return out;
}

// Runs over the rows twice, first to find the widest cell of each column and then to write them.
// Rows may differ in length, as the widths grow to fit the longest row.
std::string alignedTable(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    auto width = [](const std::string& s) {
        std::size_t n = 0;
        // UTF-8 continuation bytes have 10 as their top two bits and are not counted. "×" is the
        // two bytes C3 97, of which only the first counts, so it takes one column.
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;  // characters, not bytes
        return n;
    };
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], width(row[c]));
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            // The last cell of a row gets no filling, which avoids trailing spaces. The
            // subtraction cannot wrap, since widths[c] is the maximum over these same cells; a
            // cell of 3 in a column of 8 is followed by 5 + 2 spaces.
            if (c + 1 < row.size()) line += std::string(widths[c] - width(row[c]) + 2, ' ');
        }
        out += line + '\n';
    }
    return out;
}

std::string sheetText(const ParSheet& s) {
    std::string out;
    for (const SheetTable& t : sheetTables(s)) {
        out += "== " + t.title + " ==\n";
        // The header goes in as the first row so that it takes part in the column widths.
        std::vector<std::vector<std::string>> rows{t.header};
        rows.insert(rows.end(), t.rows.begin(), t.rows.end());
        out += alignedTable(rows);
        for (const std::string& note : t.notes) out += "(" + note + ")\n";
        out += '\n';
    }
    return out;
}

// Carries the raw fractions, so an RTP of 95 % is 0.95 here. The scatter and jackpot lists are
// written even when empty, whereas sheetTables drops those tables.
Json sheetJson(const ParSheet& s) {
    Json j;
    j["machine"] = s.machine;
    j["mode"] = s.mode;
    j["reels"] = s.reels;
    j["lines"] = s.lines;
    j["holdMultiplier"] = s.holdMultiplier;
    j["scenarios"] = s.scenarios;
    j["stripLengths"] = s.stripLengths;
    j["combinations"] = s.combinations;
    j["walked"] = s.walked;
    // The key itself changes with walked, so a measured time cannot be mistaken for an estimate;
    // readers have to expect either name.
    j[s.walked ? "walkSeconds" : "walkSecondsEstimate"] = s.walkSeconds;
    j["returnExact"] = s.exactReturnKnown;
    j["returnFound"] = s.returnMethod;
    j["rtp"] = s.rtp;
    j["rtpStdError"] = s.rtpStdError;
    j["baseReturn"] = s.baseReturn;
    j["lineReturn"] = s.lineReturn;
    j["scatterReturn"] = s.scatterReturn;
    j["freeSpinsPerSpin"] = s.freeSpinsPerSpin;
    j["freeSpinsRunAway"] = s.freeSpinsRunAway;
    Json rows = Json::array();
    for (const auto& r : s.rows) {
        rows.push_back({{"row", r.name}, {"pay", r.pay}, {"freeSpins", r.freeSpins}, {"hitsPerSpin", r.hitsPerSpin},
                        {"hitsPerCycle", std::round(r.hitsPerSpin * static_cast<double>(s.combinations))},
                        {"coinsPerSpin", r.coinsPerSpin}});
    }
    j["payTable"] = rows;
    Json scatters = Json::array();
    for (const auto& r : s.scatters) {
        scatters.push_back({{"scatters", r.count}, {"pay", r.pay}, {"freeSpins", r.freeSpins}, {"hitsPerSpin", r.hitsPerSpin},
                            {"coinsPerSpin", r.coinsPerSpin}});
    }
    j["scatterPays"] = scatters;
    Json features = Json::array();
    for (const auto& f : s.features) features.push_back({{"feature", f.name}, {"return", f.returnShare}});
    j["features"] = features;
    j["freeSpins"] = {{"triggerProbability", s.triggerProbability}, {"spinsPerTrigger", s.spinsPerTrigger},
                      {"triggerValueTotalBets", s.triggerValue}, {"retriggerRate", s.retriggerRate}};
    Json percentiles = Json::array();
    for (const auto& p : s.percentiles) percentiles.push_back({{"share", p.share}, {"winTotalBets", p.win}});
    Json bands = Json::array();
    for (const auto& b : s.bands) {
        // The open top band has an infinite upper limit, which JSON numbers cannot express, so it
        // is written as null.
        bands.push_back({{"aboveTotalBets", b.from}, {"upToTotalBets", std::isfinite(b.to) ? Json(b.to) : Json(nullptr)},
                         {"probability", b.probability}});
    }
    j["distribution"] = {{"exact", s.distributionExact},
                         {"hitFrequency", s.hitFrequency},
                         {"payingFrequency", s.payingFrequency},
                         {"bigWin", s.bigWin},
                         {"megaWin", s.megaWin},
                         {"superWin", s.superWin},
                         {"percentiles", percentiles},
                         {"maxWinPerSingleSpin", s.maxSpinWin},
                         {"maxWinPerSingleSpinProbability", s.maxSpinWinProbability},
                         {"stdDevPerSingleSpin", s.spinStdDev},
                         {"stdDevPerPaidSpin", s.paidStdDev},
                         {"stdDevPerPaidSpinExact", s.paidStdDevExact},
                         {"volatilityIndex90", s.volatilityIndex90},
                         {"volatilityIndex95", s.volatilityIndex95},
                         {"bands", bands}};
    Json jackpots = Json::array();
    for (const auto& jp : s.jackpots) {
        jackpots.push_back({{"name", jp.name}, {"probability", jp.probability}, {"exact", jp.exact}, {"startAmount", jp.startAmount}});
    }
    j["jackpots"] = jackpots;
    // The simulation's own figures, kept apart from those above: the deviation here is
    // mcPaidStdDev, while the distribution has paidStdDev with a flag that tells whether it is
    // exact.
    j["monteCarlo"] = {{"paidSpins", s.mcPaidSpins},   {"totalSpins", s.mcTotalSpins}, {"complete", s.mcComplete},
                       {"seconds", s.mcSeconds},       {"rtp", s.mcRtp},               {"stdError", s.mcStdError},
                       {"maxWinPerPaidSpin", s.mcMaxPaidWin}, {"stdDevPerPaidSpin", s.mcPaidStdDev},
                       {"seed", s.seed},               {"threads", s.threads}};
    return j;
}

namespace {

// Bars of the single-spin win bands on a log scale, so a one-in-a-million band stays visible.
std::string bandsSvg(const SheetTable& t, const ParSheet& s) {
    const int width = 860;
    const int height = 360;
    const int left = 90;
    const int bottom = 290;
    const int top = 30;
    // The scale runs from 100 % at the top down to a probability of 10^-8 at the bottom line.
    // Smaller probabilities are raised to this floor and so get a bar of no height.
    const double floorLog = -8.0;
    // The bands share the 750 units between the left margin and the right edge; 10 bands get 75
    // each. At least one band is assumed, so an empty list does not divide by zero.
    const double barWidth = static_cast<double>(width - left - 20) / static_cast<double>(std::max<std::size_t>(1, s.bands.size()));
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"bands_plot\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"11\" role=\"img\">\n";
    for (int decade = 0; decade >= static_cast<int>(floorLog); decade -= 2) {
        // Decade -2 lies a quarter of the way down: 30 + 260 * 2 / 8 = 95, labelled 1 %. Decade -8
        // lands on the bottom line at 290.
        const double y = top + (bottom - top) * (-decade / -floorLog);
        svg << "<line x1=\"" << left << "\" x2=\"" << width - 20 << "\" y1=\"" << y << "\" y2=\"" << y << "\" stroke=\"#ddd\"/>"
            << "<text x=\"" << left - 6 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\">"
            << htmlEscape(text::formatNumber(std::pow(10.0, decade) * 100.0, "0.######")) << " %</text>\n";
    }
    for (std::size_t b = 0; b < s.bands.size(); ++b) {
        const double p = s.bands[b].probability;
        const double x = left + barWidth * static_cast<double>(b);
        // The logarithm of zero is minus infinity, so a band that never occurs gets no bar, but
        // its name is still written below.
        if (p > 0.0) {
            const double l = std::max(std::log10(p), floorLog);
            const double y = top + (bottom - top) * (-l / -floorLog);
            // Three units stay free on each side of a bar, so its width is positive only with
            // fewer than 125 bands. The first band, the spins without coins, is grey.
            svg << "<rect class=\"bar\" data-row=\"" << b << "\" x=\"" << x + 3 << "\" y=\"" << y << "\" width=\"" << barWidth - 6
                << "\" height=\"" << bottom - y << "\" fill=\"" << (b == 0 ? "#999" : "#d9822b") << "\"><title>"
                << htmlEscape(t.rows[b][0] + ": " + t.rows[b][1]) << "</title></rect>\n";
        }
        svg << "<text x=\"" << x + barWidth / 2 << "\" y=\"" << bottom + 16 << "\" text-anchor=\"middle\">"
            << htmlEscape(t.rows[b][0]) << "</text>\n";
    }
    svg << "<text x=\"" << width / 2 << "\" y=\"" << bottom + 50
        << "\" text-anchor=\"middle\">win per single spin, in total bets (share of spins, log scale)</text>\n</svg>\n";
    return svg.str();
}

// Horizontal bars of the return by feature, the expanding wild's part drawn lighter as it is inside the lines.
std::string featuresSvg(const SheetTable& t, const ParSheet& s) {
    const int width = 860;
    const int rowHeight = 30;
    const int left = 330;
    const int height = rowHeight * static_cast<int>(s.features.size()) + 40;
    double most = 0.0;
    for (const auto& f : s.features) most = std::max(most, f.returnShare);
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"features_plot\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\" role=\"img\">\n";
    for (std::size_t i = 0; i < s.features.size(); ++i) {
        const double y = 10 + rowHeight * static_cast<double>(i);
        // Bars are scaled to the largest return, which fills 410 units; 120 on the right stay free
        // for the figure. With a largest return of 0.6, a feature of 0.3 gets 205. Negative
        // returns are drawn as zero, and without a positive return no bar has any width.
        const double w = most > 0 ? std::max(0.0, s.features[i].returnShare) / most * (width - left - 120) : 0.0;
        // The lighter colour depends on the words "part of" in the feature's name, so rewording
        // that name changes the drawing.
        const bool part = s.features[i].name.find("part of") != std::string::npos;
        svg << "<text x=\"" << left - 8 << "\" y=\"" << y + 18 << "\" text-anchor=\"end\">" << htmlEscape(t.rows[i][0]) << "</text>"
            << "<rect class=\"bar\" data-row=\"" << i << "\" x=\"" << left << "\" y=\"" << y + 4 << "\" width=\"" << w
            << "\" height=\"" << rowHeight - 8 << "\" fill=\"" << (part ? "#9cc" : "#2b7bd9") << "\"><title>"
            << htmlEscape(t.rows[i][0] + ": " + t.rows[i][1]) << "</title></rect>"
            << "<text x=\"" << left + w + 6 << "\" y=\"" << y + 18 << "\">" << htmlEscape(t.rows[i][1]) << "</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace

std::string sheetHtml(const ParSheet& s) {
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>"
         << htmlEscape(s.machine) << ": probability and accounting report</title>\n<style>\n"
         << "body{font-family:sans-serif;margin:2em;color:#222}table{border-collapse:collapse;margin:0.5em 0}"
            "td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}td:first-child,th:first-child{text-align:left}"
            "p.note{color:#555;font-size:90%}section{margin-bottom:2em}\n"
         << "</style>\n</head>\n<body>\n<h1>" << htmlEscape(s.machine) << ": probability and accounting report</h1>\n";
    // Titles, headers, cells and notes pass through htmlEscape. The id is written as it is, being
    // one of the fixed words set in sheetTables.
    for (const SheetTable& t : sheetTables(s)) {
        page << "<section id=\"" << t.id << "\">\n<h2>" << htmlEscape(t.title) << "</h2>\n<table>\n<thead><tr>";
        for (const std::string& h : t.header) page << "<th>" << htmlEscape(h) << "</th>";
        page << "</tr></thead>\n<tbody>\n";
        for (const auto& row : t.rows) {
            page << "<tr>";
            for (const std::string& cell : row) page << "<td>" << htmlEscape(cell) << "</td>";
            page << "</tr>\n";
        }
        page << "</tbody>\n</table>\n";
        for (const std::string& note : t.notes) page << "<p class=\"note\">" << htmlEscape(note) << "</p>\n";
        // The plots are tied to their tables by id, and each needs its own table, as it indexes
        // the rows by band or feature. Renaming an id in sheetTables without changing it here
        // would drop the plot silently.
        if (t.id == "bands") page << bandsSvg(t, s);
        if (t.id == "by_feature") page << featuresSvg(t, s);
        page << "</section>\n";
    }
    page << "</body>\n</html>\n";
    return page.str();
}

}  // namespace slots::sim
