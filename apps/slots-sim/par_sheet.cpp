#include "par_sheet.hpp"

#include <algorithm>
#include <cmath>

#include "slot/cycle_walk.hpp"
#include "slot/fast_evaluator.hpp"
#include "slot/monte_carlo.hpp"
#include "slot/row_odds.hpp"
#include "slot/slot_math.hpp"

namespace slots::sim {

namespace {

using Clock = std::chrono::steady_clock;

std::string rowName(const Machine& m, const PayLine& row) {
    std::string name;
    for (int r = 0; r < m.reelsCount(); ++r) {
        if (!name.empty()) name += ' ';
        name += row.line[r] < 0 ? "-" : m.symbolName(row.line[r]);
    }
    return name;
}

// What one scatter row pays in coins per unit of line bet: its pay per total bet of the lines played.
double scatterCoins(const Machine& m, int pay) { return static_cast<double>(pay) * static_cast<double>(m.lines.size()); }

double toDouble(WideSum v) { return static_cast<double>(static_cast<long double>(v)); }

double secondsLeft(const ParOptions& o) {
    if (!o.deadline) return o.walkBudgetSeconds;
    return std::min(o.walkBudgetSeconds, std::chrono::duration<double>(*o.deadline - Clock::now()).count());
}

// The one-spin figures read off a distribution of wins, exact or sampled.
void readDistribution(ParSheet& s, const SpinDistribution& d) {
    const double n = static_cast<double>(std::max<std::uint64_t>(d.walked, 1));
    const double lines = s.lines;
    s.hitFrequency = static_cast<double>(d.hits) / n;
    s.payingFrequency = static_cast<double>(d.paying) / n;
    s.triggerProbability = static_cast<double>(d.triggers) / n;
    s.maxSpinWin = static_cast<double>(d.maxCoins) / lines;
    s.maxSpinWinProbability = static_cast<double>(d.atMax) / n;
    const long double mean = static_cast<long double>(d.coins) / n;
    const long double mean2 = static_cast<long double>(d.coins2) / n;
    s.spinStdDev = static_cast<double>(std::sqrt(std::max(0.0L, mean2 - mean * mean))) / lines;

    // The game's celebrations: a win above 3, 5 and 7 times the total bet.
    const auto above = [&](double bets) {
        std::uint64_t k = 0;
        for (auto it = d.wins.upper_bound(static_cast<std::int64_t>(std::floor(bets * lines))); it != d.wins.end(); ++it) {
            k += it->second;
        }
        return static_cast<double>(k) / n;
    };
    const double big = above(BIGWIN_RATIO);
    const double mega = above(MEGAWIN_RATIO);
    s.superWin = above(SUPERWIN_RATIO);
    s.megaWin = mega - s.superWin;
    s.bigWin = big - mega;

    for (double share : {0.5, 0.9, 0.99, 0.999, 0.9999}) {
        std::uint64_t seen = 0;
        double win = 0.0;
        for (const auto& [coins, k] : d.wins) {
            seen += k;
            win = static_cast<double>(coins) / lines;
            if (static_cast<double>(seen) >= share * n) break;
        }
        s.percentiles.push_back({share, win});
    }

    const std::vector<double> edges = {0.0, 1.0, 2.0, 3.0, 5.0, 7.0, 10.0, 20.0, 50.0, 100.0, 250.0, 1000.0};
    s.bands.push_back({0.0, 0.0, static_cast<double>(d.wins.count(0) ? d.wins.at(0) : 0) / n});
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const double from = edges[i];
        const double to = i + 1 < edges.size() ? edges[i + 1] : INFINITY;
        std::uint64_t k = 0;
        for (const auto& [coins, count] : d.wins) {
            const double bets = static_cast<double>(coins) / lines;
            if (coins > 0 && bets > from && bets <= to) k += count;
        }
        if (from >= s.maxSpinWin) break;
        s.bands.push_back({from, to, static_cast<double>(k) / n});
    }
}

// Per paid spin with its free spins, from the per-spin moments: a paid spin's value T is its own win
// W plus one independent copy of T per free spin F it awards, so E[T] = E[W] / (1 − E[F]) and
// E[T²] (1 − E[F]) = E[W²] + 2 E[T] E[WF] + E[T]² (E[F²] − E[F]).
double paidStdDev(const SpinDistribution& d, double lines) {
    const auto n = static_cast<long double>(std::max<std::uint64_t>(d.walked, 1));
    const long double w = static_cast<long double>(d.coins) / n;
    const long double w2 = static_cast<long double>(d.coins2) / n;
    const long double f = static_cast<long double>(d.spins) / n;
    const long double f2 = static_cast<long double>(d.spins2) / n;
    const long double wf = static_cast<long double>(d.coinsTimesSpins) / n;
    if (f >= 1.0L) return INFINITY;
    const long double mu = w / (1.0L - f);
    const long double t2 = (w2 + 2.0L * mu * wf + mu * mu * (f2 - f)) / (1.0L - f);
    return static_cast<double>(std::sqrt(std::max(0.0L, t2 - mu * mu))) / lines;
}

}  // namespace

ParSheet parSheet(const Machine& m, const ParOptions& o) {
    ParSheet s;
    s.machine = m.machineID;
    s.mode = "as the machine file is written: every line selected";
    s.reels = m.reelsCount();
    s.lines = static_cast<int>(m.lines.size());
    for (const Reel& r : m.reels) s.stripLengths.push_back(static_cast<int>(r.symbOrder.size()));
    s.combinations = cycleCombinations(m);
    s.seed = o.seed;
    s.threads = o.threads;
    s.jackpotLineBet = o.lineBet;
    const double lines = s.lines;

    // Pay rows: hits add up line by line whatever the multipliers, so these are exact on every machine.
    const RowOdds odds = rowOdds(m);
    s.rows.resize(m.payTable.size());
    for (std::size_t j = 0; j < m.payTable.size(); ++j) {
        const PayLine& row = m.payTable[j];
        s.rows[j] = PayRowFigures{rowName(m, row), row.symbolId, row.pay, row.freeSpins, 0.0, 0.0};
    }
    for (std::size_t i = 0; i < odds.lineHits.size(); ++i) {
        const int j = odds.authoredRow[i];
        if (j < 0) continue;
        s.rows[j].hitsPerSpin += odds.lineHits[i];
        s.rows[j].coinsPerSpin += odds.lineHits[i] * m.payTableFull[i].pay;
    }
    for (std::size_t i = 0; i < m.scatterPayTable.size(); ++i) {
        const ScatterPay& row = m.scatterPayTable[i];
        s.scatters.push_back({row.scattersCount, row.pay, row.freeSpins, odds.scatterHits[i],
                              odds.scatterHits[i] * scatterCoins(m, row.pay)});
    }

    // The exact return by combinatorics where the rules allow it; the walk where it can be afforded.
    const ExactReturn exact = exactReturn(m);
    const double estimate = estimateCycleSeconds(m, o.threads);
    const double budget = secondsLeft(o);
    std::optional<CycleWalk> walk;
    if (estimate <= budget) {
        CycleWalkOptions wo;
        wo.threads = o.threads;
        wo.deadline = o.deadline;
        walk = walkCycle(m, wo);
        if (!walk->complete) walk.reset();
    }
    s.walked = walk.has_value();
    s.walkSeconds = walk ? walk->seconds : estimate;

    // The Monte Carlo: per paid spin figures always, single spins too when the cycle was not walked.
    MonteCarloOptions mo;
    mo.paidSpins = o.monteCarloSpins;
    mo.threads = o.threads;
    mo.seed = o.seed;
    mo.deadline = o.deadline;
    mo.singleSpins = !walk;
    const MonteCarloRun mc = runMonteCarlo(m, mo);
    const double mcPaid = static_cast<double>(std::max<std::uint64_t>(mc.paidSpins, 1));
    s.mcPaidSpins = mc.paidSpins;
    s.mcTotalSpins = mc.totalSpins;
    s.mcComplete = mc.complete;
    s.mcSeconds = mc.seconds;
    {
        const long double mean = static_cast<long double>(mc.chainCoins) / mcPaid;
        const long double mean2 = static_cast<long double>(mc.chainCoins2) / mcPaid;
        const long double sd = std::sqrt(std::max(0.0L, mean2 - mean * mean));
        s.mcRtp = static_cast<double>(mean) / lines;
        s.mcPaidStdDev = static_cast<double>(sd) / lines;
        s.mcStdError = s.mcPaidStdDev / std::sqrt(mcPaid);
        s.mcMaxPaidWin = static_cast<double>(mc.maxChainCoins) / lines;
    }

    const SpinDistribution& dist = walk ? static_cast<const SpinDistribution&>(*walk) : mc.single;
    readDistribution(s, dist);
    s.distributionExact = s.walked;
    const double n = static_cast<double>(std::max<std::uint64_t>(dist.walked, 1));
    double lineCoins = 0.0;
    double scatterCoinsTotal = 0.0;
    if (walk) {
        s.exactReturnKnown = true;
        s.returnMethod = "exact, from the walk over every combination";
        lineCoins = toDouble(walk->lineCoins) / n;
        scatterCoinsTotal = toDouble(walk->scatterCoins) / n;
        s.freeSpinsPerSpin = toDouble(walk->spins) / n;
    } else if (exact.exact) {
        s.exactReturnKnown = true;
        s.returnMethod = "exact, by combinatorics over the strips (the cycle was not walked)";
        lineCoins = exact.lineReturn * lines;
        scatterCoinsTotal = exact.scatterReturn * lines;
        s.freeSpinsPerSpin = exact.freeSpinsPerSpin;
    } else {
        s.returnMethod = "Monte Carlo (the cycle was not walked and multipliers leave no exact shortcut)";
        lineCoins = toDouble(mc.single.lineCoins) / n;
        scatterCoinsTotal = toDouble(mc.single.scatterCoins) / n;
        s.freeSpinsPerSpin = toDouble(mc.single.spins) / n;
    }
    s.lineReturn = lineCoins / lines;
    s.scatterReturn = scatterCoinsTotal / lines;
    s.baseReturn = s.lineReturn + s.scatterReturn;
    s.rtp = s.freeSpinsPerSpin < 1.0 ? s.baseReturn / (1.0 - s.freeSpinsPerSpin) : INFINITY;
    if (!s.exactReturnKnown) s.rtpStdError = s.mcStdError;
    if (!walk && exact.exact) {
        // Without a walk the trigger odds are exact only when scatters alone award free spins.
        bool scattersOnly = std::none_of(m.payTable.begin(), m.payTable.end(), [](const PayLine& r) { return r.freeSpins > 0; });
        if (scattersOnly) {
            s.triggerProbability = 0.0;
            for (const ScatterRowFigures& row : s.scatters) s.triggerProbability += row.freeSpins > 0 ? row.hitsPerSpin : 0.0;
        }
    }

    s.spinsPerTrigger = s.triggerProbability > 0 ? s.freeSpinsPerSpin / s.triggerProbability : 0.0;
    s.triggerValue = s.spinsPerTrigger * s.rtp;
    s.retriggerRate = s.triggerProbability;  // free spins play the same strips

    s.paidStdDevExact = s.walked;
    s.paidStdDev = s.walked ? paidStdDev(*walk, lines) : s.mcPaidStdDev;
    s.volatilityIndex90 = 1.645 * s.paidStdDev;
    s.volatilityIndex95 = 1.960 * s.paidStdDev;

    for (const JackpotOdds& jp : jackpotOdds(m)) {
        std::int64_t start = 0;
        for (const JackPotData& d : m.jackPots) {
            if (d.jpName == jp.name) start = d.startAmount;
        }
        const double share = jp.probability * static_cast<double>(start) / (static_cast<double>(o.lineBet) * lines);
        s.jackpots.push_back({jp.name, jp.probability, jp.exact, start, share});
        s.jackpotsAtBet += share;
    }

    s.features.push_back({"lines", s.lineReturn});
    s.features.push_back({"scatters", s.scatterReturn});
    s.features.push_back({"free spins", s.rtp - s.baseReturn});
    if (m.useWild && m.wildFeature == WildFeatureKind::Expanding && exact.exact) {
        Machine plain = m;
        plain.wildFeature = WildFeatureKind::None;
        const ExactReturn without = exactReturn(plain);
        s.features.push_back({"expanding wild (part of the lines)", exact.lineReturn - without.lineReturn});
    }
    if (!m.jackPots.empty()) {
        s.features.push_back({"jackpots at a line bet of " + std::to_string(o.lineBet) + " (start amounts)", s.jackpotsAtBet});
    }
    return s;
}

}  // namespace slots::sim
