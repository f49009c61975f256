/*
 * Turns a machine's data into what a player can read about it, and works out and caches its return
 * figures. describeMachine lists each symbol's pays at a given line bet, then the scatter's, then
 * writes the rules as sentences, some of which draw on the pays gathered just before. The return
 * figures need an exact calculation and a walk of the full cycle, so computeReturnFigures keeps
 * them in a JSON file per machine. cachedReturnFigures hands them back only while the stored
 * fingerprint matches the machine's data, so both must go on using the same file name, keys and
 * fingerprint.
 */
#include "slot/machine_info.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/json.hpp"
#include "platform/core/log.hpp"
#include "platform/core/paths.hpp"
#include "shell/composite_format.hpp"
#include "shell/number_format.hpp"
#include "slot/mode_return.hpp"
#include "slot/slot_math.hpp"

namespace slots {

namespace {

// Coins of one winning row: the machine multiplies the total by the pay multipliers and, on most
// machines, by the line bet.
std::int64_t winCoins(const Machine& machine, int pay, int payMult, std::int64_t lineBet) {
    // A multiplier of 0 or less counts as 1: a pay of 50 with multiplier 0 at a line bet of 20
    // gives 1,000 coins. The cast comes first so that the product is worked out in 64 bits.
    return static_cast<std::int64_t>(pay) * std::max(payMult, 1) * (machine.useLineBetMultiplier ? lineBet : 1);
}

std::string featureCountText(int n, const char* one, const char* many) {
    return text::format("{0} {1}", n, n == 1 ? one : many);
}

std::filesystem::path cacheFile(const Machine& machine, const std::filesystem::path& dir) {
    // An empty directory means the game's data directory. The name carries only the machine id, so
    // new figures replace the old ones for that machine.
    return (dir.empty() ? paths::dataDir() : dir) / ("machine_figures_" + machine.machineID + ".json");
}

}  // namespace

MachineInfo describeMachine(const Machine& machine, std::int64_t lineBet, int selectedLines) {
    MachineInfo info;
    info.machineID = machine.machineID;
    info.reels = machine.reelsCount();
    // Reels may have windows of different heights; the tallest gives the row count.
    for (const auto& reel : machine.reels) info.rows = std::max(info.rows, reel.windowSize);

    // A line showing `count` of a symbol (and no wild) pays the best row it matches, found the way
    // the machine finds it: rows of that symbol needing at most `count`, first best in table order.
    int longest = 0;
    for (const auto& line : machine.lines) longest = std::max(longest, static_cast<int>(line.cells.size()));
    // Keyed by id, so symbols come out in ascending id order, which the stable sort below keeps
    // for equal top pays. Authored rows decide which symbols appear; those with a negative id are
    // left out.
    std::map<int, SymbolPays> bySymbol;
    for (const PayLine& authored : machine.payTable) {
        if (authored.symbolId >= 0) bySymbol[authored.symbolId].symbolId = authored.symbolId;
    }
    for (auto& [id, symbol] : bySymbol) {
        symbol.name = machine.symbolName(id);
        symbol.isWild = machine.useWild && id == machine.wildId;
        // Each count gets its own entry, even when it pays the same as the one before. With rows
        // of 3 paying 10 and 5 paying 100 on five-cell lines, counts 3 and 4 show 10, count 5
        // shows 100, and counts 1 and 2 are skipped.
        for (int count = 1; count <= longest; ++count) {
            const PayLine* best = nullptr;
            for (const PayLine& row : machine.payTableFull) {
                if (row.symbolId != id || row.symbolCount > count || row.symbolCount <= 0) continue;
                // A later row takes over if it beats the current best in either pay or free spins,
                // so 50 coins with 5 free spins replaces 100 coins with none. Equal rows leave the
                // earlier one in place.
                if (!best || row.pay > best->pay || row.freeSpins > best->freeSpins) best = &row;
            }
            if (!best || (best->pay <= 0 && best->freeSpins <= 0)) continue;
            symbol.pays.push_back({count, winCoins(machine, best->pay, best->payMult, lineBet), best->freeSpins, std::max(best->payMult, 1)});
        }
        // A symbol whose rows award nothing is dropped. The move leaves the map's entry hollow,
        // which is fine as the map is not read again.
        if (!symbol.pays.empty()) info.symbols.push_back(std::move(symbol));
    }
    std::stable_sort(info.symbols.begin(), info.symbols.end(), [](const SymbolPays& a, const SymbolPays& b) {
        // Counts were added in ascending order, so the last pay is the one for the longest run.
        const auto top = [](const SymbolPays& s) { return s.pays.empty() ? 0 : s.pays.back().coins; };
        return top(a) > top(b);
    });

    if (machine.useScatter && machine.scatterId >= 0) {
        info.scatter.symbolId = machine.scatterId;
        info.scatter.name = machine.symbolName(machine.scatterId);
        info.scatter.isScatter = true;
        const auto all = static_cast<int>(machine.lines.size());
        // Zero or fewer selected lines means all of them, and more than the machine has is cut
        // down: with 20 lines, 0 and 50 both give 20.
        const std::int64_t played = selectedLines > 0 ? std::min(selectedLines, all) : all;
        for (const ScatterPay& row : machine.scatterPayTable) {
            if (row.scattersCount <= 0) continue;
            // A scatter win is paid once per played line: a pay of 5 at a line bet of 10 on 5
            // lines shows 250 coins.
            const std::int64_t coins = winCoins(machine, row.pay, row.payMult, lineBet) * played;
            // Among rows for the same count the later one pays.
            auto it = std::find_if(info.scatter.pays.begin(), info.scatter.pays.end(),
                                   [&](const auto& p) { return p.count == row.scattersCount; });
            SymbolPays::Pay pay{row.scattersCount, coins, row.freeSpins * std::max(row.freeSpinsMult, 1),
                                std::max(row.payMult, 1)};
            if (it == info.scatter.pays.end()) info.scatter.pays.push_back(pay);
            else *it = pay;
        }
        // Rows may be authored in any order; sorting by count also sets the order of the free-spin
        // sentences written below.
        std::sort(info.scatter.pays.begin(), info.scatter.pays.end(),
                  [](const auto& a, const auto& b) { return a.count < b.count; });
    }
    // The rules in words.
    info.features.push_back(
        {"Pay lines", text::format("{0} lines. A line pays when its first reel shows the symbol and enough of its "
                                   "reels show it anywhere along the line. Each line pays its best win.",
                                   static_cast<int>(machine.lines.size()))});
    if (machine.useWild && machine.wildId >= 0) {
        info.features.push_back({"Wild", text::format("{0} stands in for every symbol that accepts it, but not on the "
                                                      "first reel of a line.",
                                                      machine.symbolName(machine.wildId))});
    }
    if (!info.scatter.pays.empty()) {
        std::string body = text::format("{0} pays anywhere in the window, for its exact count.", info.scatter.name);
        for (const auto& pay : info.scatter.pays) {
            if (pay.freeSpins > 0) {
                body += " " + text::format("{0} of them give {1}.", pay.count,
                                           featureCountText(pay.freeSpins, "free spin", "free spins"));
            }
        }
        info.features.push_back({"Scatter", body});
    }
    bool freeSpinRows = false;
    for (const auto& row : machine.payTable) freeSpinRows |= row.freeSpins > 0;
    if (freeSpinRows) {
        info.features.push_back({"Free spins", "Some line wins also give free spins, played at the same bet."});
    }
    for (const JackPotData& jp : machine.jackPots) {
        // A jackpot without a symbol has nothing to land in the window, so no rule is written for
        // it.
        if (jp.jpSymbolId < 0) continue;
        // The wording follows the computed increment, not its type, so a percentage that truncates
        // to 0 reads as a fixed amount.
        const std::string growth =
            jp.increment() > 0 ? text::format(" It starts at {0} coins and grows with every spin.",
                                              text::formatNumber(jp.startAmount, "#,##0"))
                               : text::format(" It pays {0} coins.", text::formatNumber(jp.startAmount, "#,##0"));
        info.features.push_back(
            {"Jackpot " + jp.jpName, text::format("{0} or more {1} in the window win the {2} jackpot.", jp.symbolsCount,
                                                  machine.symbolName(jp.jpSymbolId), jp.jpName) +
                                         growth});
    }
    if (machine.wildFeature == WildFeatureKind::Expanding) {
        info.features.push_back({"Expanding wilds", "A wild that lands grows to fill its whole reel."});
    } else if (machine.wildFeature == WildFeatureKind::Tracking) {
        info.features.push_back({"Wild tracking", "Wilds that land are tracked across spins."});
    }
    if (machine.hold.present) {
        // The limit comes from mostHeld, not from maxHold, so that the text agrees with what can
        // really be held: a maxHold of 0 still reads as one reel.
        const int most = machine.hold.mostHeld(machine.reelsCount());
        info.features.push_back(
            {"Hold", most == 1 ? text::format("Hold one reel: it keeps its symbols until you let it go; holding "
                                              "multiplies the bet by {0}.",
                                              machine.hold.multiplierFor(1))
                               : text::format("Hold up to {0} reels: they keep their symbols until you let them go; "
                                              "holding multiplies the bet by {1} for one reel up to {2} for {0}.",
                                              most, machine.hold.multiplierFor(1), machine.hold.multiplierFor(most))});
    }
    return info;
}

// The limits belong to the higher band: 1.5 is already Medium and 3.0 is already High.
const char* ReturnFigures::volatility() const {
    if (stdDev < 1.5) return "Low";
    if (stdDev < 3.0) return "Medium";
    return "High";
}

std::string machineFingerprint(const Machine& machine) {
    // FNV-1a over the data the figures depend on: strips, lines and pay rows.
    std::uint64_t h = 1469598103934665603ull;
    // Each value goes in as eight bytes, lowest first, whatever its own type, so the result does
    // not depend on the platform's byte order. The hash depends on order too: moving or adding a
    // mix call changes the print of every machine and retires the figures cached so far.
    const auto mix = [&h](std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    for (const auto& reel : machine.reels) {
        mix(reel.windowSize);
        for (int s : reel.symbOrder) mix(s);
        mix(-1);
    }
    for (const auto& line : machine.lines) {
        for (int c : line.cells) mix(c);
        // Marks where a line ends. Without it, cells 0,1 then 2 would hash the same as cells 0
        // then 1,2.
        mix(-2);
    }
    for (const auto& row : machine.payTableFull) {
        for (int s : row.line) mix(s);
        mix(row.pay);
        mix(row.freeSpins);
        mix(row.payMult);
        mix(row.freeSpinsMult);
        mix(row.useWildSubstitute);
    }
    for (const auto& row : machine.scatterPayTable) {
        mix(row.scattersCount);
        mix(row.pay);
        mix(row.freeSpins);
        mix(row.payMult);
        mix(row.freeSpinsMult);
    }
    mix(machine.wildId);
    mix(machine.scatterId);
    // The figures' rules: scatters pay per total bet and the arranging rules count, so figures cached
    // under older rules no longer answer.
    mix(3);
    for (char c : machine.machineID) mix(c);
    mix(machine.useScatter);
    std::ostringstream out;
    out << std::hex << h;
    return out.str();
}

std::optional<ReturnFigures> readReturnFigures(std::string_view text, std::string_view fingerprint) {
    // With exceptions turned off, broken text gives a discarded value, which is not an object and
    // so ends up as an empty result.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto print = doc.find("fingerprint");
    // The type test must come before the read, as get throws on a value that is not a string.
    if (print == doc.end() || !print->is_string() || print->get<std::string>() != fingerprint) return std::nullopt;
    const auto number = [&doc](const char* key) -> std::optional<double> {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_number()) return std::nullopt;
        const double value = it->get<double>();
        if (!std::isfinite(value) || value < 0) return std::nullopt;
        return value;
    };
    const auto rtp = number("rtp"), hit = number("hit_frequency"), sd = number("std_dev");
    // A hit frequency is a share of spins and cannot exceed 1; rtp has no such ceiling. One
    // missing or unusable figure rejects all three, so a result is never partly filled.
    if (!rtp || !hit || !sd || *hit > 1) return std::nullopt;
    return ReturnFigures{*rtp, *hit, *sd};
}

// A missing file, damaged text and a fingerprint from other machine data all give the same empty
// result.
std::optional<ReturnFigures> cachedReturnFigures(const Machine& machine, const std::filesystem::path& cacheDir) {
    std::ifstream in(cacheFile(machine, cacheDir), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return readReturnFigures(text.str(), machineFingerprint(machine));
}

ReturnFigures computeReturnFigures(const Machine& machine, int threads, const std::filesystem::path& cacheDir) {
    // The machine comes as the game plays it: its strips already lost their cash symbols if the cash
    // economy is off. Cash symbols still on them mean it is on: its arranging rules run, and the
    // strips stay as they are.
    PlayMode mode;
    for (const Reel& reel : machine.reels) {
        for (int id : reel.symbOrder) {
            const std::string& name = machine.symbolName(id);
            // One cash symbol on any strip is enough to switch the mode on, and later symbols
            // cannot switch it off again.
            mode.cashOn = mode.cashOn || name == kSymbolNamePayPal || name == kSymbolNameAmazon;
        }
    }
    mode.firstVisit = mode.cashOn;
    const ModeReturn exact = exactReturn(machine, mode);
    // The walk over every stop leaves the arranged outcomes out: its hit frequency and spread are
    // those of the draw.
    const CycleStats cycle = fullCycle(machine, std::max(threads, 1));
    // Only rtp can come from the exact calculation, with the cycle's own value as the fallback;
    // the other two always describe the cycle.
    ReturnFigures figures{exact.exact ? exact.rtp : cycle.rtp, cycle.hitFrequency, cycle.stdDev};

    const Json doc = {{"fingerprint", machineFingerprint(machine)},
                      {"rtp", figures.rtp},
                      {"hit_frequency", figures.hitFrequency},
                      {"std_dev", figures.stdDev}};
    const auto file = cacheFile(machine, cacheDir);
    // Written under a second name in the same directory and then renamed, so that a write cut
    // short does not leave half a file under the name cachedReturnFigures opens.
    const auto temp = std::filesystem::path(file.string() + ".tmp");
    {
        // The inner block closes the stream before the rename. The flush test also catches a file
        // that could not be opened, and the figures are still returned, just not kept.
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump(2);
        if (!out.flush()) {
            log::warn("machine info: cannot write " + temp.string());
            return figures;
        }
    }
    std::error_code ec;
    // The error_code form reports failure without throwing, so a cache that cannot be replaced
    // costs a warning and not the result.
    std::filesystem::rename(temp, file, ec);
    if (ec) log::warn("machine info: cannot keep " + file.string() + ": " + ec.message());
    return figures;
}

}  // namespace slots
