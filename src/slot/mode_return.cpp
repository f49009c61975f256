/*
 * Works out a machine's long-run return from probabilities instead of simulated spins. `Engine`
 * turns each reel strip into the chances of what its window shows, and because reels stop
 * independently within a scenario, it combines those chances into expected line pays, scatter pays
 * and jackpot odds. `finish` then relates these sums to the stake and adds the value of free
 * spins. `exactReturn` does this for one mode, `holdReturns` for each choice of held reels, and
 * `modeTable` gathers both into one table. `miniGamePrize` scores actual windows where they are
 * few enough to walk, and falls back on `exactReturn` otherwise.
 */
#include "slot/mode_return.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <span>

#include "slot/fast_evaluator.hpp"
#include "slot/wild_features.hpp"
#include "slot/win_evaluator.hpp"

namespace slots {

namespace {

// Tells whether a row can scale what other wins pay. The engine adds up each line's expectation on
// its own, which holds only while no line affects another, so callers give no return figures when
// this is true. Multipliers of 0 and 1 count as neutral.
bool hasMultipliers(const Machine& m) {
    for (const PayLine& row : m.payTableFull) {
        if (row.payMult >= 2 || (row.freeSpinsMult != 0 && row.freeSpinsMult != 1)) return true;
    }
    for (const ScatterPay& row : m.scatterPayTable) {
        if (row.payMult >= 2 || row.freeSpinsMult >= 2) return true;
    }
    return false;
}

// A spin pays `base` and brings `spins` further spins, each of which does the same, so the total
// is base × (1 + s + s² + ...) = base / (1 - s). For 0.8 and 0.2 that is 1.0. From one free spin
// per spin upward the series never settles, hence infinity.
double finishRtp(double base, double spins) {
    return spins < 1.0 ? base / (1.0 - spins) : std::numeric_limits<double>::infinity();
}

// Held windows beyond this many are not walked one by one.
constexpr double kMostHeldWindows = 1 << 20;

// What one reel shows over an even choice among some of its stops (all of them for a free draw).
struct ReelLaw {
    std::vector<double> cell;                 // per cell (top first) and symbol: the chance it shows there
    std::vector<double> scatters;             // chance of k scatters on the reel, k = 0 .. rows
    std::vector<std::vector<double>> counts;  // per counted symbol: chance of k cells showing it
};

// Sums over a spin, per line and for the whole window.
struct Expectation {
    std::vector<double> linePay;    // coins per line bet
    // Expected free spins won on each line; a plain count, so no stake divides it later.
    std::vector<double> lineSpins;
    double scatterPay = 0.0;        // total bets
    double scatterSpins = 0.0;
    std::vector<double> jackpot;    // chance per jackpot

    // Adds `o` with weight `w`. A fresh sum has no sizes yet and takes them from its first term,
    // so all terms must come from the same machine.
    void add(const Expectation& o, double w) {
        if (linePay.empty()) {
            linePay.assign(o.linePay.size(), 0.0);
            lineSpins.assign(o.lineSpins.size(), 0.0);
            jackpot.assign(o.jackpot.size(), 0.0);
        }
        for (std::size_t l = 0; l < linePay.size(); ++l) {
            linePay[l] += w * o.linePay[l];
            lineSpins[l] += w * o.lineSpins[l];
        }
        scatterPay += w * o.scatterPay;
        scatterSpins += w * o.scatterSpins;
        for (std::size_t j = 0; j < jackpot.size(); ++j) jackpot[j] += w * o.jackpot[j];
    }
};

// The distribution of the sum of two independent counts, where index k holds the chance of k.
// {0.5, 0.5} with itself gives {0.25, 0.5, 0.25}. Neither input may be empty, as the size
// calculation subtracts one.
std::vector<double> convolve(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> out(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == 0.0) continue;
        for (std::size_t k = 0; k < b.size(); ++k) out[i + k] += a[i] * b[k];
    }
    return out;
}

// The strips of a played machine, read through the windows the game scores (wild feature applied).
class Engine {
public:
    // Keeps a reference to `m`, so the machine must outlive the engine. The order below is
    // binding: symbols and wild first, then the row values, then the counted symbols, and the reel
    // laws last, because `law` reads all the counting tables.
    explicit Engine(const Machine& m) : m_(m), fast_(m) {
        symbols_ = static_cast<int>(m.slotIcons.size());
        wild_ = m.useWild ? m.wildId : -1;
        rows_.assign(static_cast<std::size_t>(symbols_), std::vector<RowValue>(kMaxReels + 1));
        for (int x = 0; x < symbols_; ++x) {
            // The best row for each symbol and count is found once here, so the inner loop of
            // `expect` is a lookup. Index 0 is left at zero pay.
            for (int c = 1; c <= kMaxReels; ++c) rows_[x][c] = bestRow(x, c);
        }
        // Counting a symbol costs one convolution per reel in every call of `expect`, so only
        // symbols some jackpot asks for are counted. A single jackpot open to any symbol makes all
        // of them needed.
        bool anySymbol = false;
        for (const JackPotData& jp : m.jackPots) anySymbol = anySymbol || jp.jpSymbolId == -1;
        countIndex_.assign(static_cast<std::size_t>(symbols_), -1);
        for (int x = 0; x < symbols_; ++x) {
            bool needed = anySymbol;
            for (const JackPotData& jp : m.jackPots) needed = needed || jp.jpSymbolId == x;
            if (!needed) continue;
            countIndex_[x] = static_cast<int>(counted_.size());
            counted_.push_back(x);
        }
        for (int r = 0; r < m.reelsCount(); ++r) uniform_.push_back(law(r, {}));
    }

    [[nodiscard]] const Machine& machine() const { return m_; }
    [[nodiscard]] const ReelLaw& uniform(int reel) const { return uniform_[static_cast<std::size_t>(reel)]; }
    [[nodiscard]] int stripLength(int reel) const { return fast_.stripLength(reel); }

    // The chances of one reel over the given stops, or over the whole strip when the list is
    // empty. A stop listed twice weighs double: {4, 4, 7} puts the reel on stop 4 with a chance of
    // 2/3.
    [[nodiscard]] ReelLaw law(int reel, const std::vector<int>& stops) const {
        const int rows = m_.reels[static_cast<std::size_t>(reel)].windowSize;
        const int n = fast_.stripLength(reel);
        ReelLaw out;
        out.cell.assign(static_cast<std::size_t>(rows * symbols_), 0.0);
        out.scatters.assign(static_cast<std::size_t>(rows) + 1, 0.0);
        out.counts.assign(counted_.size(), std::vector<double>(static_cast<std::size_t>(rows) + 1, 0.0));
        const auto visit = [&](int stop, double w) {
            const std::uint8_t* win = fast_.windowOf(reel, stop);
            // Counted over the whole window of one stop, because cells on the same reel move
            // together. Multiplying the chances of single cells would be wrong within a reel and
            // is right only between reels.
            std::vector<int> hits(counted_.size(), 0);
            for (int c = 0; c < rows; ++c) {
                // The table is laid out row by row, one entry per symbol: with 10 symbols, symbol
                // 3 in row 2 is entry 23. The entries of each row add up to 1.
                out.cell[static_cast<std::size_t>(c * symbols_ + win[c])] += w;
                const int k = countIndex_[win[c]];
                if (k >= 0) ++hits[static_cast<std::size_t>(k)];
            }
            out.scatters[static_cast<std::size_t>(fast_.scattersOf(reel, stop))] += w;
            for (std::size_t k = 0; k < counted_.size(); ++k) out.counts[k][static_cast<std::size_t>(hits[k])] += w;
        };
        if (stops.empty()) {
            for (int s = 0; s < n; ++s) visit(s, 1.0 / n);
        } else {
            for (int s : stops) visit(s, 1.0 / static_cast<double>(stops.size()));
        }
        return out;
    }

    // Takes one law per reel, in reel order, and treats the reels as independent. Dependence
    // between them belongs in the scenarios, which the overload below mixes.
    [[nodiscard]] Expectation expect(const std::vector<const ReelLaw*>& laws) const {
        Expectation out;
        const std::size_t lines = m_.lines.size();
        out.linePay.assign(lines, 0.0);
        out.lineSpins.assign(lines, 0.0);
        for (std::size_t l = 0; l < lines; ++l) {
            const auto& cells = m_.lines[l].cells;
            const auto k = static_cast<int>(cells.size());
            if (k == 0) continue;
            // Splits a line's outcomes by the symbol on its first cell, which decides the rows
            // that can pay. These cases exclude each other, so their shares simply add up.
            for (int x = 0; x < symbols_; ++x) {
                const double first = laws[0]->cell[static_cast<std::size_t>(cells[0] * symbols_ + x)];
                if (first == 0.0) continue;
                // A wild counts for x only if x accepts it. When the first cell is the wild
                // itself, only further wilds count.
                const bool sub = wild_ >= 0 && x != wild_ && m_.slotIcons[static_cast<std::size_t>(x)].useWildSubstitute;
                // Further qualifying cells: a product of independent yes/no per reel.
                std::array<double, kMaxReels + 1> dist{};
                dist[0] = 1.0;
                for (int r = 1; r < k; ++r) {
                    const double* f = &laws[static_cast<std::size_t>(r)]->cell[static_cast<std::size_t>(cells[r] * symbols_)];
                    const double q = f[x] + (sub ? f[wild_] : 0.0);
                    // Runs downward so that `dist[c - 1]` still holds the value from before this
                    // reel; upward, one reel would be counted several times. Two reels with q =
                    // 0.5 turn {1} into {0.5, 0.5} and then {0.25, 0.5, 0.25}. Matches count
                    // wherever they stand on the line.
                    for (int c = r; c >= 1; --c) dist[c] = dist[c] * (1.0 - q) + dist[c - 1] * q;
                    dist[0] *= 1.0 - q;
                }
                for (int c = 0; c < k; ++c) {
                    // c further matches and the first cell make c + 1 symbols. With a first chance
                    // of 0.1, a chance of 0.25 for two more and a row paying 40, three of a kind
                    // adds 0.1 × 0.25 × 40 = 1 coin per line bet.
                    out.linePay[l] += first * dist[c] * rows_[x][c + 1].pay;
                    out.lineSpins[l] += first * dist[c] * rows_[x][c + 1].spins;
                }
            }
        }
        if (m_.useScatter) {
            // Starts from "zero scatters, for certain", the neutral element of the convolution,
            // and adds one reel at a time.
            std::vector<double> counts{1.0};
            for (const ReelLaw* law : laws) counts = convolve(counts, law->scatters);
            for (std::size_t c = 1; c < counts.size(); ++c) {
                const ScatterPay* row = nullptr;
                // The count must match exactly, and when several rows name the same count, the
                // last one is used.
                for (const ScatterPay& s : m_.scatterPayTable) {
                    if (s.scattersCount > 0 && static_cast<std::size_t>(s.scattersCount) == c) row = &s;
                }
                if (!row) continue;
                out.scatterPay += counts[c] * row->pay;
                out.scatterSpins += counts[c] * row->freeSpins;
            }
        }
        out.jackpot.assign(m_.jackPots.size(), 0.0);
        // One distribution per counted symbol over the whole window, built up reel by reel like
        // the scatters. Wilds do not stand in here; only the symbol itself is counted.
        std::vector<std::vector<double>> windowCounts(counted_.size(), std::vector<double>{1.0});
        for (std::size_t k = 0; k < counted_.size(); ++k) {
            for (const ReelLaw* law : laws) windowCounts[k] = convolve(windowCounts[k], law->counts[k]);
        }
        for (std::size_t j = 0; j < m_.jackPots.size(); ++j) {
            const JackPotData& jp = m_.jackPots[j];
            // The jackpot takes the chance of exactly n symbols, not of n or more. A count larger
            // than the window lies past the end of the distribution and adds nothing.
            const auto n = static_cast<std::size_t>(std::max(1, jp.symbolsCount));
            for (std::size_t k = 0; k < counted_.size(); ++k) {
                // For a jackpot open to any symbol the chances of all symbols are added. Windows
                // in which two symbols reach n are then counted twice, which `jackpotChanceExact`
                // rules out or reports.
                if (jp.jpSymbolId != -1 && counted_[k] != jp.jpSymbolId) continue;
                if (n < windowCounts[k].size()) out.jackpot[j] += windowCounts[k][n];
            }
        }
        return out;
    }

    // Laws of every reel in a scenario.
    [[nodiscard]] std::vector<ReelLaw> laws(const StopScenario& s) const {
        std::vector<ReelLaw> out;
        for (int r = 0; r < m_.reelsCount(); ++r) {
            const auto& stops = s.stops[static_cast<std::size_t>(r)];
            // An empty stop list marks a reel drawn freely, whose law was already computed in the
            // constructor.
            out.push_back(stops.empty() ? uniform(r) : law(r, stops));
        }
        return out;
    }

    // Mixes the scenarios by weight. Expectations are averaged and not the laws, because averaging
    // the laws first would lose the link between reels that a scenario expresses.
    [[nodiscard]] Expectation expect(const std::vector<StopScenario>& scenarios) const {
        Expectation total;
        for (const StopScenario& s : scenarios) {
            const std::vector<ReelLaw> l = laws(s);
            std::vector<const ReelLaw*> p;
            // The pointers refer into `l`, which must stay alive and unchanged until `expect`
            // returns.
            for (const ReelLaw& law : l) p.push_back(&law);
            total.add(expect(p), s.weight);
        }
        return total;
    }

private:
    struct RowValue {
        double pay = 0.0;
        double spins = 0.0;
    };

    // The row the live search settles on for a first symbol and a number of qualifying cells.
    [[nodiscard]] RowValue bestRow(int symbol, int count) const {
        const PayLine* best = nullptr;
        for (const PayLine& row : m_.payTableFull) {
            if (row.symbolId != symbol || count < row.symbolCount) continue;
            // Either a higher pay or more free spins is enough to take over, so the order of the
            // table matters: after a row with 50 coins and no spins, one with 10 coins and 5 spins
            // becomes the choice.
            if (!best || row.pay > best->pay || row.freeSpins > best->freeSpins) best = &row;
        }
        return best ? RowValue{static_cast<double>(best->pay), static_cast<double>(best->freeSpins)} : RowValue{};
    }

    const Machine& m_;
    FastEvaluator fast_;
    int symbols_ = 0;
    int wild_ = -1;
    std::vector<std::vector<RowValue>> rows_;
    // The counted symbols in order; `countIndex_` is the way back from symbol id to position here,
    // with -1 for symbols not counted.
    std::vector<int> counted_;
    std::vector<int> countIndex_;
    std::vector<ReelLaw> uniform_;
};

// Long-run jackpot coins per spin. A win pays the start amount plus all that has built up since
// the last one, and over time everything added is paid out. A start of 1000, a chance of 0.001 and
// an increment of 1 give 1 + 1 = 2 coins.
double jackpotCoins(const Machine& m, const std::vector<double>& chance) {
    double coins = 0.0;
    for (std::size_t j = 0; j < m.jackPots.size(); ++j) {
        if (chance[j] <= 0.0) continue;  // a jackpot nobody can win grows but never pays
        const JackPotData& jp = m.jackPots[j];
        coins += chance[j] * static_cast<double>(jp.startAmount) + static_cast<double>(jp.increment());
    }
    return coins;
}

bool jackpotsExact(const Machine& m) {
    return std::all_of(m.jackPots.begin(), m.jackPots.end(),
                       [&m](const JackPotData& jp) { return jackpotChanceExact(m, jp); });
}

// The figures of the first `lines` lines of an expectation.
ModeReturn finish(const Machine& played, const Expectation& x, int lines, int holdMultiplier) {
    ModeReturn out;
    out.exact = true;
    out.lines = lines;
    out.holdMultiplier = holdMultiplier;
    double pay = 0.0;
    double spins = 0.0;
    // Lines are summed from the front, so one expectation serves every line count and callers need
    // not run the engine again for each. `lines` must be at least 1, since the stake divides the
    // pay.
    for (int l = 0; l < lines; ++l) {
        pay += x.linePay[static_cast<std::size_t>(l)];
        spins += x.lineSpins[static_cast<std::size_t>(l)];
    }
    // Stake in line bets: 18 coins expected over 20 lines return 0.9, and 0.45 when a hold doubles
    // the bet.
    const double stake = static_cast<double>(lines) * holdMultiplier;
    out.lineReturn = pay / stake;
    // Scatter pays are already in total bets, so the line count must not divide them again; only
    // the raised stake of a hold does.
    out.scatterReturn = x.scatterPay / holdMultiplier;
    out.baseReturn = out.lineReturn + out.scatterReturn;
    out.freeSpinsPerSpin = spins + x.scatterSpins;
    out.rtp = finishRtp(out.baseReturn, out.freeSpinsPerSpin);
    out.jackpotChance = x.jackpot;
    out.jackpotsExact = jackpotsExact(played);
    out.jackpotCoinsPerSpin = jackpotCoins(played, x.jackpot);
    return out;
}

// Carries the reason and leaves the return figures at their defaults. `exactReturn` fills in the
// jackpot part, and `modeTable` borrows just the text.
ModeReturn notExact() {
    ModeReturn out;
    out.reason = "pay or free-spin multipliers tie the lines together; use the full-cycle walk or a simulation";
    return out;
}

}  // namespace

// True when the computed chance is no mere upper bound. On 15 cells, any symbol eight times is
// exact, as 16 > 15; seven times is not, since two symbols could both reach it. A jackpot for one
// named symbol has no such overlap.
bool jackpotChanceExact(const Machine& machine, const JackPotData& jackpot) {
    int cells = 0;
    for (const Reel& r : machine.reels) cells += r.windowSize;
    // Two symbols cannot both fill more than half the window.
    return jackpot.jpSymbolId != -1 || 2 * jackpot.symbolsCount > cells;
}

double ModeReturn::jackpotReturn(std::int64_t lineBet) const {
    // Besides guarding the division, this keeps a machine without jackpot coins at 0 even where
    // its free spins never run out and `finishRtp` would answer infinity.
    if (lineBet <= 0 || lines <= 0 || jackpotCoinsPerSpin == 0.0) return 0.0;
    // Jackpot amounts are in coins and do not grow with the bet, so their share shrinks as the
    // stake rises: 2 coins per spin are 0.1 of a 20-coin stake but 0.01 of a 200-coin one.
    const double stake = static_cast<double>(lineBet) * lines * holdMultiplier;
    return finishRtp(jackpotCoinsPerSpin, freeSpinsPerSpin) / stake;
}

ModeReturn exactReturn(const Machine& machine, const PlayMode& mode) {
    const Machine played = machineAsPlayed(machine, mode);
    // The engine refers to `played`, so the adapted machine needs a name of its own here and
    // cannot be a temporary.
    const Engine engine(played);
    const Expectation x = engine.expect(spinScenarios(played, mode));
    if (hasMultipliers(played)) {
        // The jackpots' odds hold all the same; the pays do not.
        ModeReturn out = notExact();
        out.lines = static_cast<int>(played.lines.size());
        out.jackpotChance = x.jackpot;
        out.jackpotsExact = jackpotsExact(played);
        return out;
    }
    return finish(played, x, static_cast<int>(played.lines.size()), mode.holdMultiplier(played));
}

// For each set of reels that may be held, tries every position of those reels with every line
// count, and keeps the best case and the average. The result is empty when the machine has no hold
// or has multipliers.
std::vector<HoldReturn> holdReturns(const Machine& machine, const PlayMode& mode, std::int64_t lineBet) {
    std::vector<HoldReturn> out;
    if (!machine.hold.present) return out;
    PlayMode free = mode;
    // Held reels and line count are cleared because the loops below choose both themselves.
    free.held.clear();
    free.lines = 0;
    const Machine played = machineAsPlayed(machine, free);
    if (hasMultipliers(played)) return out;
    const Engine engine(played);
    const int reels = played.reelsCount();
    const auto all = static_cast<int>(played.lines.size());
    const std::vector<StopScenario> scenarios = spinScenarios(played, free);
    std::vector<std::vector<ReelLaw>> scenarioLaws;
    for (const StopScenario& s : scenarios) scenarioLaws.push_back(engine.laws(s));
    // The chance a spin of the mode leaves reel r on stop s, per scenario.
    auto stopChance = [&](std::size_t scenario, int r, int stop) {
        const auto& stops = scenarios[scenario].stops[static_cast<std::size_t>(r)];
        if (stops.empty()) return 1.0 / engine.stripLength(r);
        const auto hits = std::count(stops.begin(), stops.end(), stop);
        return static_cast<double>(hits) / static_cast<double>(stops.size());
    };
    // One slot per reel, overwritten for each combination of stops; only the slots of reels in the
    // current set are read.
    std::vector<ReelLaw> held(static_cast<std::size_t>(reels));

    const int most = played.hold.mostHeld(reels);
    // Each bit stands for a reel, so 5 means reels 0 and 2. Starting at 1 leaves out the empty
    // set, which is an ordinary spin.
    for (std::uint32_t set = 1; set < (1u << reels); ++set) {
        const int size = std::popcount(set);
        if (size > most) continue;
        HoldReturn h;
        for (int r = 0; r < reels; ++r) {
            if (set & (1u << r)) h.reels.push_back(r);
        }
        h.multiplier = played.hold.multiplierFor(size);
        double windows = 1.0;
        for (int r : h.reels) windows *= engine.stripLength(r);
        // Two held reels of 32 stops give 1024 windows and are walked. A set above the limit is
        // still listed, with its reels and multiplier but not marked as computed, so readers must
        // test `computed` before using its figures.
        if (windows > kMostHeldWindows) {
            out.push_back(std::move(h));
            continue;
        }
        h.computed = true;
        // Returns are never negative, so -1 lets the first case replace it.
        h.best = -1.0;
        h.bestAllLines = -1.0;
        std::vector<int> stops(h.reels.size(), 0);
        double averageWeight = 0.0;
        while (true) {
            for (std::size_t i = 0; i < h.reels.size(); ++i) {
                // A list with a single stop gives a law of certainties: the held reel shows this
                // window and nothing else.
                held[static_cast<std::size_t>(h.reels[i])] = engine.law(h.reels[i], {stops[i]});
            }
            Expectation x;
            double seen = 0.0;
            for (std::size_t s = 0; s < scenarios.size(); ++s) {
                std::vector<const ReelLaw*> laws;
                for (int r = 0; r < reels; ++r) {
                    const bool isHeld = (set & (1u << r)) != 0;
                    laws.push_back(isHeld ? &held[static_cast<std::size_t>(r)] : &scenarioLaws[s][static_cast<std::size_t>(r)]);
                }
                x.add(engine.expect(laws), scenarios[s].weight);
                double p = scenarios[s].weight;
                // The chance that an ordinary spin of this mode leaves the held reels exactly
                // here, summed over the scenarios. It weighs the average, so positions that seldom
                // come up count for little.
                for (std::size_t i = 0; i < h.reels.size(); ++i) p *= stopChance(s, h.reels[i], stops[i]);
                seen += p;
            }
            for (int n = 1; n <= all; ++n) {
                const ModeReturn f = finish(played, x, n, h.multiplier);
                // The best case is judged with jackpots at this line bet and over all line counts,
                // while the average and `bestAllLines` leave jackpots out and use every line.
                const double value = f.rtpWithJackpots(lineBet);
                if (n == all) {
                    h.average += seen * f.rtp;
                    h.bestAllLines = std::max(h.bestAllLines, f.rtp);
                }
                if (value > h.best) {
                    h.best = value;
                    h.bestMode = free;
                    h.bestMode.lines = n;
                    // -1 marks a reel that spins; the held ones then get the stop they are kept
                    // on.
                    h.bestMode.held.assign(static_cast<std::size_t>(reels), -1);
                    for (std::size_t i = 0; i < h.reels.size(); ++i) h.bestMode.held[static_cast<std::size_t>(h.reels[i])] = stops[i];
                }
            }
            averageWeight += seen;
            // Counts through the stops like an odometer: the last reel advances, and at the end of
            // its strip it returns to 0 and carries to the one before. With strips of 3, {0, 2}
            // becomes {1, 0}. Once every reel has wrapped, i reaches 0 and the walk ends.
            std::size_t i = h.reels.size();
            while (i > 0 && ++stops[i - 1] == engine.stripLength(h.reels[i - 1])) stops[--i] = 0;
            if (i == 0) break;
        }
        if (averageWeight > 0.0) h.average /= averageWeight;
        out.push_back(std::move(h));
    }
    return out;
}

// Lists the return of every cash state at each line count, with the added wild and the holds, and
// notes the extremes on the way: `worst` is the highest return with jackpots, `lowest` the
// smallest without them.
ModeTable modeTable(const Machine& machine, std::int64_t lineBet) {
    ModeTable table;
    table.lineBet = lineBet;
    struct State {
        const char* label;
        PlayMode mode;
    };
    PlayMode off;
    PlayMode on;
    on.cashOn = true;
    PlayMode first = on;
    first.firstVisit = true;
    // Cash states that play alike (the same strips and no arranging rule that differs) share a row.
    auto playsAlike = [&](const PlayMode& a, const PlayMode& b) {
        const Machine pa = machineAsPlayed(machine, a);
        const Machine pb = machineAsPlayed(machine, b);
        for (std::size_t r = 0; r < pa.reels.size(); ++r) {
            if (pa.reels[r].symbOrder != pb.reels[r].symbOrder) return false;
        }
        // Equal strips are not enough, as arranging rules change which stops come up. The rules
        // are compared in order and in number.
        const std::vector<ArrangeRule> ra = arrangingRules(pa, a.arrangeContext());
        const std::vector<ArrangeRule> rb = arrangingRules(pb, b.arrangeContext());
        return std::equal(ra.begin(), ra.end(), rb.begin(), rb.end(),
                          [](const ArrangeRule& x, const ArrangeRule& y) { return x.arrangesLike(y); });
    };
    std::vector<State> states;
    const bool offOn = playsAlike(off, on);
    states.push_back({offOn ? "cash on or off" : "cash off", off});
    if (!offOn) states.push_back({"cash on", on});
    // Compared with the cash-on state only, since a first visit is that same state with one flag
    // more.
    if (!playsAlike(on, first)) states.push_back({"cash on, first visit", first});

    const int wild = machine.useWild ? machine.wildId : -1;
    table.worst = -1.0;
    table.lowest = std::numeric_limits<double>::infinity();
    for (const State& state : states) {
        CashFamily family;
        family.label = state.label;
        family.mode = state.mode;
        const Machine played = machineAsPlayed(machine, state.mode);
        if (hasMultipliers(played)) {
            // Ends the whole table, not just this state, so `exact` has to be read before any of
            // the rows.
            table.exact = false;
            table.reason = notExact().reason;
            return table;
        }
        const Engine engine(played);
        const Expectation x = engine.expect(spinScenarios(played, state.mode));
        const auto all = static_cast<int>(played.lines.size());
        for (int n = 1; n <= all; ++n) {
            ModeRow row;
            row.mode = state.mode;
            row.mode.lines = n;
            // No reel is held in these rows, so the stake multiplier is 1; holds get their own
            // figures further down.
            row.figures = finish(played, x, n, 1);
            row.jackpotReturn = row.figures.jackpotReturn(lineBet);
            if (row.total() > table.worst) {
                table.worst = row.total();
                table.worstLabel = row.mode.describe(machine);
            }
            if (row.figures.rtp < table.lowest) {
                table.lowest = row.figures.rtp;
                table.lowestLabel = row.mode.describe(machine);
            }
            family.byLines.push_back(std::move(row));
        }
        for (const Reel& r : played.reels) {
            // The added wild is worked out only where the wild stands on at least one strip as
            // played.
            family.hasAddWild = family.hasAddWild ||
                                (wild >= 0 && std::find(r.symbOrder.begin(), r.symbOrder.end(), wild) != r.symbOrder.end());
        }
        if (family.hasAddWild) {
            family.addWild.mode = state.mode;
            family.addWild.mode.addWild = true;
            family.addWild.figures = exactReturn(machine, family.addWild.mode);
            family.addWild.jackpotReturn = family.addWild.figures.jackpotReturn(lineBet);
        }
        family.holds = holdReturns(machine, state.mode, lineBet);
        for (const HoldReturn& h : family.holds) {
            if (h.computed && h.best > table.worst) {
                table.worst = h.best;
                table.worstLabel = h.bestMode.describe(machine);
            }
        }
        table.cash.push_back(std::move(family));
    }
    return table;
}

// Expected coins, share of winning spins and events of one mini-game spin. It mixes two kinds of
// spin: free draws, and steered ones whose stops are chosen for a symbol of the first reel.
MiniGamePrize miniGamePrize(const Machine& machine, std::int64_t lineBet) {
    MiniGamePrize out;
    out.lineBet = lineBet;
    out.lines = static_cast<int>(machine.lines.size());
    WinController wins(machine);
    ExpandingWildFeature expanding(machine);
    const bool expand = machine.useWild && machine.wildFeature == WildFeatureKind::Expanding;
    struct Spin {
        double coins = 0.0;
        double wins = 0.0;
        std::map<std::string, double> events;
    };
    const auto score = [&](std::span<const int> stops, double weight, Spin& into) {
        Window window = windowAt(machine, stops);
        // The expanding wild's end-of-spin step must come before the search, which scores the
        // window as it stands, and its start-of-spin step after it. Both callers share one `wins`
        // and one `expanding`, so this pairing has to hold for every window.
        if (expand) expanding.endSpinEventHandler(window);
        wins.searchWinSymbols(window);
        if (expand) expanding.startSpinEventHandler(window);
        bool line = false;
        bool scatter = false;
        into.coins += weight * static_cast<double>(wins.winCoinsAtLineBet(lineBet));
        into.wins += wins.hasAnyWin(line, scatter) ? weight : 0.0;
        for (const std::string& e : wins.startLineEvents()) into.events[e] += weight;
    };

    Spin free;
    // Kept as a floating-point number so that the product of long strips cannot overflow before it
    // is compared with the limit.
    double combinations = 1.0;
    for (const Reel& r : machine.reels) combinations *= static_cast<double>(r.symbOrder.size());
    if (!machine.reels.empty() && combinations <= kMostHeldWindows) {
        out.walked = true;
        std::vector<int> stops(machine.reels.size(), 0);
        while (true) {
            score(stops, 1.0 / combinations, free);
            std::size_t r = stops.size();
            while (r > 0 && ++stops[r - 1] == static_cast<int>(machine.reels[r - 1].symbOrder.size())) stops[--r] = 0;
            if (r == 0) break;
        }
    } else {
        PlayMode written;
        written.asWritten = true;
        const ModeReturn exact = exactReturn(machine, written);
        // Turns a share of the bet back into coins: 0.9 over 20 lines at a line bet of 5 is 90.
        // This branch yields coins only; the winning share and the events of free draws stay at
        // zero.
        free.coins = exact.baseReturn * out.lines * static_cast<double>(lineBet);
    }

    Spin steered;
    if (!machine.reels.empty() && !machine.reels.front().symbOrder.empty()) {
        const auto& first = machine.reels.front().symbOrder;
        const double w = 1.0 / static_cast<double>(first.size());
        // Goes through the strip and not through distinct symbols, so a symbol filling 3 of 30
        // stops gets 3 × 1/30 = 0.1 of the weight.
        for (int symbol : first) {
            if (const auto stops = steeredStops(machine, symbol)) {
                score(*stops, w, steered);
            } else {
                // A symbol some reel lacks leaves the spin to the draw.
                steered.coins += w * free.coins;
                steered.wins += w * free.wins;
                for (const auto& [e, n] : free.events) steered.events[e] += w * n;
            }
        }
    }
    const double s = kLuckySpinSteeredShare;
    out.freeDrawCoins = free.coins;
    out.steeredCoins = steered.coins;
    // A weighted mean of both kinds. If the steered share were 0.25, free draws worth 100 coins
    // and steered spins worth 300 would give 75 + 75 = 150.
    out.coinsPerSpin = (1.0 - s) * free.coins + s * steered.coins;
    out.winShare = (1.0 - s) * free.wins + s * steered.wins;
    // The two maps may hold different events. Adding each with its own share keeps an event that
    // occurs in only one kind of spin.
    for (const auto& [e, n] : free.events) out.eventsPerSpin[e] += (1.0 - s) * n;
    for (const auto& [e, n] : steered.events) out.eventsPerSpin[e] += s * n;
    return out;
}

}  // namespace slots
