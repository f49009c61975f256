#include "par_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "slot/cycle_walk.hpp"
#include "slot/mode_return.hpp"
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

double toDouble(WideSum v) { return static_cast<double>(static_cast<long double>(v)); }

double secondsLeft(const ParOptions& o) {
    if (!o.deadline) return o.walkBudgetSeconds;
    return std::min(o.walkBudgetSeconds, std::chrono::duration<double>(*o.deadline - Clock::now()).count());
}

// Per-spin expectations of a mode: the cycles of its scenarios (or a Monte Carlo's spins), each
// weighted by how often the arranging rules play it.
struct Expectations {
    double coins = 0.0;
    double coins2 = 0.0;
    double lineCoins = 0.0;
    double scatterCoins = 0.0;
    double spins = 0.0;
    double spins2 = 0.0;
    double coinsTimesSpins = 0.0;
    double hits = 0.0;
    double paying = 0.0;
    double triggers = 0.0;
    std::map<std::int64_t, double> wins;  // share of spins per win in coins

    void add(const SpinDistribution& d, double weight) {
        const double k = weight / static_cast<double>(std::max<std::uint64_t>(d.walked, 1));
        coins += toDouble(d.coins) * k;
        coins2 += toDouble(d.coins2) * k;
        lineCoins += toDouble(d.lineCoins) * k;
        scatterCoins += toDouble(d.scatterCoins) * k;
        spins += toDouble(d.spins) * k;
        spins2 += toDouble(d.spins2) * k;
        coinsTimesSpins += toDouble(d.coinsTimesSpins) * k;
        hits += static_cast<double>(d.hits) * k;
        paying += static_cast<double>(d.paying) * k;
        triggers += static_cast<double>(d.triggers) * k;
        for (const auto& [c, n] : d.wins) wins[c] += static_cast<double>(n) * k;
    }
};

// The one-spin figures read off the distribution of wins, exact or sampled; `bet` is the total bet
// in units of the line bet.
void readDistribution(ParSheet& s, const Expectations& d, double bet) {
    s.hitFrequency = d.hits;
    s.payingFrequency = d.paying;
    s.triggerProbability = d.triggers;
    if (!d.wins.empty()) {
        s.maxSpinWin = static_cast<double>(d.wins.rbegin()->first) / bet;
        s.maxSpinWinProbability = d.wins.rbegin()->second;
    }
    s.spinStdDev = std::sqrt(std::max(0.0, d.coins2 - d.coins * d.coins)) / bet;

    // The game's celebrations: a win above 3, 5 and 7 times the total bet.
    const auto above = [&](double bets) {
        double k = 0.0;
        for (auto it = d.wins.upper_bound(static_cast<std::int64_t>(std::floor(bets * bet))); it != d.wins.end(); ++it) {
            k += it->second;
        }
        return k;
    };
    const double big = above(kBigWinRatio);
    const double mega = above(kMegaWinRatio);
    s.superWin = above(kSuperWinRatio);
    s.megaWin = mega - s.superWin;
    s.bigWin = big - mega;

    for (double share : {0.5, 0.9, 0.99, 0.999, 0.9999}) {
        double seen = 0.0;
        double win = 0.0;
        for (const auto& [coins, k] : d.wins) {
            seen += k;
            win = static_cast<double>(coins) / bet;
            if (seen >= share * (1.0 - 1e-12)) break;
        }
        s.percentiles.push_back({share, win});
    }

    const std::vector<double> edges = {0.0, 1.0, 2.0, 3.0, 5.0, 7.0, 10.0, 20.0, 50.0, 100.0, 250.0, 1000.0};
    s.bands.push_back({0.0, 0.0, d.wins.count(0) ? d.wins.at(0) : 0.0});
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const double from = edges[i];
        const double to = i + 1 < edges.size() ? edges[i + 1] : INFINITY;
        if (from >= s.maxSpinWin) break;
        double k = 0.0;
        for (const auto& [coins, share] : d.wins) {
            const double bets = static_cast<double>(coins) / bet;
            if (coins > 0 && bets > from && bets <= to) k += share;
        }
        s.bands.push_back({from, to, k});
    }
}

// Per paid spin with its free spins, from the per-spin moments: a paid spin's value T is its own win
// W plus one independent copy of T per free spin F it awards, so E[T] = E[W] / (1 − E[F]) and
// E[T²] (1 − E[F]) = E[W²] + 2 E[T] E[WF] + E[T]² (E[F²] − E[F]).
double paidStdDev(const Expectations& d, double bet) {
    if (d.spins >= 1.0) return INFINITY;
    const double mu = d.coins / (1.0 - d.spins);
    const double t2 = (d.coins2 + 2.0 * mu * d.coinsTimesSpins + mu * mu * (d.spins2 - d.spins)) / (1.0 - d.spins);
    return std::sqrt(std::max(0.0, t2 - mu * mu)) / bet;
}

std::uint64_t combinationsOf(const Machine& m, const StopScenario& scenario) {
    std::uint64_t n = 1;
    for (int r = 0; r < m.reelsCount(); ++r) {
        const bool only = r < static_cast<int>(scenario.stops.size()) && !scenario.stops[r].empty();
        n *= only ? scenario.stops[r].size() : m.reels[r].symbOrder.size();
    }
    return n;
}

}  // namespace

std::vector<int> parseHold(const std::string& text, const Machine& played, std::string& problem) {
    std::vector<int> held(played.reels.size(), -1);
    if (!played.hold.present) {
        problem = "the machine has no hold";
        return {};
    }
    std::size_t at = 0;
    int count = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, end - at);
        at = end + 1;
        int reel = 0;
        int stop = 0;
        char colon = 0;
        int used = 0;
        if (std::sscanf(item.c_str(), "%d%c%d%n", &reel, &colon, &stop, &used) != 3 || colon != ':' ||
            used != static_cast<int>(item.size())) {
            problem = "\"" + item + "\" is not REEL:STOP";
            return {};
        }
        if (reel < 1 || reel > played.reelsCount()) {
            problem = "no reel " + std::to_string(reel) + " (1.." + std::to_string(played.reelsCount()) + ")";
            return {};
        }
        const int length = static_cast<int>(played.reels[reel - 1].symbOrder.size());
        if (stop < 0 || stop >= length) {
            problem = "reel " + std::to_string(reel) + " has stops 0.." + std::to_string(length - 1);
            return {};
        }
        if (held[reel - 1] < 0) ++count;
        held[reel - 1] = stop;
    }
    if (count > played.hold.maxHold) {
        problem = "at most " + std::to_string(played.hold.maxHold) + " reels may be held";
        return {};
    }
    return held;
}

PlayMode gameDefaultMode() {
    // The cash economy starts off (and stays off while the reward service is out of reach), and a
    // machine opens with every line selected.
    return PlayMode{};
}

ParSheet parSheet(const Machine& machine, const PlayMode& mode, const ParOptions& o) {
    const Machine m = machineAsPlayed(machine, mode);
    const std::vector<StopScenario> scenarios = spinScenarios(m, mode);
    ParSheet s;
    s.machine = machine.machineID;
    s.mode = mode.describe(machine);
    s.reels = m.reelsCount();
    s.lines = static_cast<int>(m.lines.size());
    s.holdMultiplier = mode.holdMultiplier(machine);
    for (const Reel& r : m.reels) s.stripLengths.push_back(static_cast<int>(r.symbOrder.size()));
    s.scenarios = static_cast<int>(scenarios.size());
    for (const StopScenario& sc : scenarios) s.combinations += combinationsOf(m, sc);
    s.seed = o.seed;
    s.threads = o.threads;
    s.jackpotLineBet = o.lineBet;
    const double bet = static_cast<double>(s.lines) * s.holdMultiplier;

    // Pay rows: hits add up line by line whatever the multipliers, so these are exact on every machine.
    s.rows.resize(m.payTable.size());
    for (std::size_t j = 0; j < m.payTable.size(); ++j) {
        const PayLine& row = m.payTable[j];
        s.rows[j] = PayRowFigures{rowName(m, row), row.symbolId, row.pay, row.freeSpins, 0.0, 0.0};
    }
    for (const ScatterPay& row : m.scatterPayTable) s.scatters.push_back({row.scattersCount, row.pay, row.freeSpins, 0.0, 0.0});
    for (const StopScenario& sc : scenarios) {
        const RowOdds odds = rowOdds(m, sc.stops);
        for (std::size_t i = 0; i < odds.lineHits.size(); ++i) {
            const int j = odds.authoredRow[i];
            if (j < 0) continue;
            s.rows[j].hitsPerSpin += sc.weight * odds.lineHits[i];
            s.rows[j].coinsPerSpin += sc.weight * odds.lineHits[i] * m.payTableFull[i].pay;
        }
        // A scatter pays per total bet: its pay times the lines played.
        for (std::size_t i = 0; i < m.scatterPayTable.size(); ++i) {
            s.scatters[i].hitsPerSpin += sc.weight * odds.scatterHits[i];
            s.scatters[i].coinsPerSpin += sc.weight * odds.scatterHits[i] * m.scatterPayTable[i].pay * s.lines;
        }
    }

    // The exact return by combinatorics where the rules allow it; the walk where it can be afforded.
    const ModeReturn exact = exactReturn(machine, mode);
    const double fullCycle = static_cast<double>(cycleCombinations(m));
    double estimate = 0.0;
    {
        const double perFullCycle = estimateCycleSeconds(m, o.threads);
        for (const StopScenario& sc : scenarios) estimate += perFullCycle * static_cast<double>(combinationsOf(m, sc)) / fullCycle;
    }
    Expectations walked;
    s.walked = estimate <= secondsLeft(o);
    if (s.walked) {
        const auto started = Clock::now();
        for (const StopScenario& sc : scenarios) {
            CycleWalkOptions wo;
            wo.threads = o.threads;
            wo.deadline = o.deadline;
            wo.stops = sc.stops;
            const CycleWalk walk = walkCycle(m, wo);
            if (!walk.complete) {
                s.walked = false;
                break;
            }
            walked.add(walk, sc.weight);
        }
        s.walkSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    }
    if (!s.walked) s.walkSeconds = estimate;

    // Free spins that average one or more a spin never run out: no paid spin would ever end.
    const double knownFreeSpins = s.walked ? walked.spins : exact.exact ? exact.freeSpinsPerSpin : 0.0;
    s.freeSpinsRunAway = knownFreeSpins >= 1.0;

    // The Monte Carlo: per paid spin figures always, single spins too when the cycle was not walked.
    MonteCarloOptions mo;
    mo.paidSpins = s.freeSpinsRunAway ? 0 : o.monteCarloSpins;
    mo.threads = o.threads;
    mo.seed = o.seed;
    mo.deadline = o.deadline;
    mo.singleSpins = !s.walked;
    mo.scenarios = scenarios;
    const MonteCarloRun mc = runMonteCarlo(m, mo);
    s.freeSpinsRunAway = s.freeSpinsRunAway || mc.runaway;
    const double mcPaid = static_cast<double>(std::max<std::uint64_t>(mc.paidSpins, 1));
    s.mcPaidSpins = mc.paidSpins;
    s.mcTotalSpins = mc.totalSpins;
    s.mcComplete = mc.complete;
    s.mcSeconds = mc.seconds;
    {
        const long double mean = static_cast<long double>(mc.chainCoins) / mcPaid;
        const long double mean2 = static_cast<long double>(mc.chainCoins2) / mcPaid;
        const long double sd = std::sqrt(std::max(0.0L, mean2 - mean * mean));
        s.mcRtp = static_cast<double>(mean) / bet;
        s.mcPaidStdDev = static_cast<double>(sd) / bet;
        s.mcStdError = s.mcPaidStdDev / std::sqrt(mcPaid);
        s.mcMaxPaidWin = static_cast<double>(mc.maxChainCoins) / bet;
    }
    Expectations sampled;
    if (!s.walked) sampled.add(mc.single, 1.0);
    const Expectations& dist = s.walked ? walked : sampled;
    readDistribution(s, dist, bet);
    s.distributionExact = s.walked;

    if (s.walked) {
        s.exactReturnKnown = true;
        s.returnMethod = "exact, from the walk over every combination";
        s.lineReturn = dist.lineCoins / bet;
        s.scatterReturn = dist.scatterCoins / bet;
        s.freeSpinsPerSpin = dist.spins;
    } else if (exact.exact) {
        s.exactReturnKnown = true;
        s.returnMethod = "exact, by combinatorics over the strips (the cycle was not walked)";
        s.lineReturn = exact.lineReturn;
        s.scatterReturn = exact.scatterReturn;
        s.freeSpinsPerSpin = exact.freeSpinsPerSpin;
    } else {
        s.returnMethod = "Monte Carlo (the cycle was not walked and multipliers leave no exact shortcut)";
        s.lineReturn = dist.lineCoins / bet;
        s.scatterReturn = dist.scatterCoins / bet;
        s.freeSpinsPerSpin = dist.spins;
        s.rtpStdError = s.mcStdError;
    }
    s.baseReturn = s.lineReturn + s.scatterReturn;
    s.rtp = s.freeSpinsPerSpin < 1.0 ? s.baseReturn / (1.0 - s.freeSpinsPerSpin) : INFINITY;
    if (!s.walked && exact.exact) {
        // Without a walk the trigger odds are exact only when scatters alone award free spins.
        const bool scattersOnly = std::none_of(m.payTable.begin(), m.payTable.end(), [](const PayLine& r) { return r.freeSpins > 0; });
        if (scattersOnly) {
            s.triggerProbability = 0.0;
            for (const ScatterRowFigures& row : s.scatters) s.triggerProbability += row.freeSpins > 0 ? row.hitsPerSpin : 0.0;
        }
    }

    s.spinsPerTrigger = s.triggerProbability > 0 ? s.freeSpinsPerSpin / s.triggerProbability : 0.0;
    s.triggerValue = s.spinsPerTrigger * s.rtp;
    s.retriggerRate = s.triggerProbability;  // free spins play the same strips

    s.paidStdDevExact = s.walked;
    s.paidStdDev = s.walked ? paidStdDev(walked, bet) : s.mcPaidStdDev;
    s.volatilityIndex90 = 1.645 * s.paidStdDev;
    s.volatilityIndex95 = 1.960 * s.paidStdDev;

    for (std::size_t j = 0; j < m.jackPots.size(); ++j) {
        const JackPotData& d = m.jackPots[j];
        const double chance = j < exact.jackpotChance.size() ? exact.jackpotChance[j] : 0.0;
        const double share = chance * static_cast<double>(d.startAmount) / (static_cast<double>(o.lineBet) * bet);
        s.jackpots.push_back({d.jpName, chance, jackpotChanceExact(m, d), d.startAmount, share});
    }
    // The jackpots' part of the return as the mode table counts it: start amounts and growth, with
    // the free spins that replay them.
    s.jackpotsAtBet = exact.jackpotReturn(o.lineBet);

    s.features.push_back({"lines", s.lineReturn});
    s.features.push_back({"scatters", s.scatterReturn});
    s.features.push_back({"free spins", s.rtp - s.baseReturn});
    if (m.useWild && m.wildFeature == WildFeatureKind::Expanding && exact.exact) {
        Machine plain = machine;
        plain.wildFeature = WildFeatureKind::None;
        const ModeReturn without = exactReturn(plain, mode);
        s.features.push_back({"expanding wild (part of the lines)", exact.lineReturn - without.lineReturn});
    }
    if (!m.jackPots.empty()) {
        s.features.push_back({"jackpots at a line bet of " + std::to_string(o.lineBet), s.jackpotsAtBet});
    }
    return s;
}

}  // namespace slots::sim
