#include "slot/slot_math.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "platform/core/random.hpp"
#include "slot/arranging_rules.hpp"
#include "slot/cycle_walk.hpp"
#include "slot/fast_evaluator.hpp"
#include "slot/stop_draws.hpp"
#include "slot/mode_return.hpp"
#include "slot/monte_carlo.hpp"

namespace slots {

namespace {

// Sums of squared wins over a long run outgrow 64 bits.
__extension__ typedef unsigned __int128 Wide;

double finishRtp(double base, double spins) {
    return spins < 1.0 ? base / (1.0 - spins) : std::numeric_limits<double>::infinity();
}

PlayMode asWritten() {
    PlayMode mode;
    mode.asWritten = true;
    return mode;
}

}  // namespace

ExactReturn exactReturn(const Machine& m) {
    const ModeReturn r = exactReturn(m, asWritten());
    ExactReturn out;
    out.exact = r.exact;
    out.reason = r.reason;
    out.lineReturn = r.lineReturn;
    out.scatterReturn = r.scatterReturn;
    out.baseReturn = r.baseReturn;
    out.freeSpinsPerSpin = r.freeSpinsPerSpin;
    out.rtp = r.rtp;
    return out;
}

std::vector<JackpotOdds> jackpotOdds(const Machine& m) {
    const ModeReturn r = exactReturn(m, asWritten());
    std::vector<JackpotOdds> out;
    for (std::size_t j = 0; j < m.jackPots.size(); ++j) {
        const JackPotData& jp = m.jackPots[j];
        out.push_back({jp.jpName, j < r.jackpotChance.size() ? r.jackpotChance[j] : 0.0, jackpotChanceExact(m, jp)});
    }
    return out;
}

CycleStats fullCycle(const Machine& m, int threads) {
    CycleWalkOptions options;
    options.threads = std::max(1, threads);
    const CycleWalk walk = walkCycle(m, options);
    CycleStats out;
    out.combinations = walk.combinations;
    const auto count = static_cast<long double>(std::max<std::uint64_t>(walk.walked, 1));
    const auto lines = static_cast<long double>(m.lines.size());
    const long double meanWin = static_cast<long double>(walk.coins) / count;
    const long double meanWin2 = static_cast<long double>(walk.coins2) / count;
    out.baseReturn = static_cast<double>(meanWin / lines);
    out.freeSpinsPerSpin = static_cast<double>(static_cast<long double>(walk.spins) / count);
    out.rtp = finishRtp(out.baseReturn, out.freeSpinsPerSpin);
    out.hitFrequency = static_cast<double>(static_cast<long double>(walk.hits) / count);
    out.stdDev = static_cast<double>(std::sqrt(std::max<long double>(0.0L, meanWin2 - meanWin * meanWin)) / lines);
    out.maxWinCoins = walk.maxCoins;
    out.maxWin = static_cast<double>(static_cast<long double>(walk.maxCoins) / lines);
    return out;
}

SimulationStats toSimulationStats(const Machine& m, const MonteCarloRun& run) {
    const double lines = static_cast<double>(m.lines.size());
    const auto count = static_cast<long double>(std::max<std::uint64_t>(run.paidSpins, 1));
    const long double mean = static_cast<long double>(run.chainCoins) / count;
    const long double mean2 = static_cast<long double>(run.chainCoins2) / count;
    SimulationStats out;
    out.paidSpins = run.paidSpins;
    out.totalSpins = run.totalSpins;
    out.rtp = static_cast<double>(mean / lines);
    out.stdError = static_cast<double>(std::sqrt(std::max<long double>(0.0L, mean2 - mean * mean) / count) / lines);
    out.maxWin = static_cast<double>(run.maxChainCoins) / lines;
    out.hitFrequency = out.totalSpins ? static_cast<double>(run.hits) / static_cast<double>(out.totalSpins) : 0.0;
    out.seconds = run.seconds;
    out.histogram = run.histogram;
    return out;
}

namespace {

// Plays batches of paid spins, each with the free spins it brings, on one thread.
class ChainPlayer {
public:
    virtual ~ChainPlayer() = default;
    virtual void play(StopDraws& draws, std::uint64_t maxSpins, std::span<ChainResult> chains) = 0;
};

// A spin of a mode: the draw, the arranging rules (through the same code the machine's conductor
// plays them with), the held reels, then the compiled search.
class ModePlayer final : public ChainPlayer {
public:
    ModePlayer(const Machine& played, const FastEvaluator& fast, const PlayMode& mode, Random arranging)
        : played_(played), fast_(fast), rules_(arrangingRules(played, mode.arrangeContext())), random_(arranging) {
        if (mode.held.size() != played.reels.size()) return;
        for (std::size_t r = 0; r < mode.held.size(); ++r) held_.push_back(mode.held[r] >= 0 ? heldStop(played, mode, r) : -1);
    }

    void play(StopDraws& draws, std::uint64_t maxSpins, std::span<ChainResult> chains) override {
        const auto reels = static_cast<std::size_t>(fast_.reelsCount());
        std::array<int, kMaxReels> stops{};
        const std::span<const int> stopSpan(stops.data(), reels);
        std::vector<std::optional<int>> arranged(reels);
        for (ChainResult& c : chains) {
            c = ChainResult{};
            std::uint64_t pending = 0;
            do {
                if (c.spins > 0) --pending;
                for (std::size_t r = 0; r < reels; ++r) {
                    stops[r] = static_cast<int>(draws.below(static_cast<std::uint32_t>(fast_.stripLength(static_cast<int>(r)))));
                }
                std::fill(arranged.begin(), arranged.end(), std::nullopt);
                for (const ArrangeRule& rule : rules_) {
                    if (const ArrangeAction* action = rule.pick(random_)) arrange(played_, *action, random_, arranged);
                }
                for (std::size_t r = 0; r < reels; ++r) {
                    if (!held_.empty() && held_[r] >= 0) {
                        stops[r] = held_[r];
                    } else if (arranged[r]) {
                        stops[r] = *arranged[r];
                    }
                }
                const SpinResult res = fast_.evaluate(stopSpan);
                c.coins += res.coins();
                pending += static_cast<std::uint64_t>(res.spins());
                c.hits += res.anyWin() ? 1 : 0;
                ++c.spins;
            } while (pending > 0 && c.spins < maxSpins);
        }
    }

private:
    const Machine& played_;
    const FastEvaluator& fast_;
    std::vector<ArrangeRule> rules_;
    std::vector<int> held_;
    Random random_;
};

// The Monte Carlo over players made per thread; wins are shares of `stake` (lines x hold multiplier).
SimulationStats simulateWith(double stake, std::uint64_t paidSpins, int threads, std::uint64_t seed,
                             const std::function<void(std::uint64_t)>& progress,
                             const std::function<std::unique_ptr<ChainPlayer>(int thread)>& makePlayer) {
    const auto started = std::chrono::steady_clock::now();
    const auto& edges = winHistogramEdges();
    const int n = std::max(1, threads);

    // Wins are summed in coins per unit of line bet, as integers, and turned into total bets at the end;
    // the histogram edges are converted to coins once.
    struct Sums {
        std::uint64_t win = 0;
        Wide win2 = 0;
        std::uint64_t spins = 0;
        std::uint64_t hits = 0;
        std::int64_t max = 0;
        std::vector<std::uint64_t> histogram;
    };
    std::vector<std::int64_t> coinEdges;
    for (double e : edges) coinEdges.push_back(static_cast<std::int64_t>(std::ceil(e * stake)));
    std::vector<Sums> sums(static_cast<std::size_t>(n));
    std::atomic<std::uint64_t> done{0};
    constexpr std::uint64_t kChunk = 1 << 16;
    // A chain of free spins that never ends would hang the run; no sane machine comes near this.
    constexpr std::uint64_t kMaxChain = 1'000'000;

    auto worker = [&](int t) {
        Random random(seed);
        for (int j = 0; j < t; ++j) random.jump();
        StopDraws draws(random);
        const std::unique_ptr<ChainPlayer> player = makePlayer(t);
        // Accumulate in locals: threads writing neighbouring slots of one array would share cache lines.
        Sums s;
        s.histogram.assign(edges.size() + 1, 0);
        const std::uint64_t begin = paidSpins * static_cast<std::uint64_t>(t) / static_cast<std::uint64_t>(n);
        const std::uint64_t end = paidSpins * static_cast<std::uint64_t>(t + 1) / static_cast<std::uint64_t>(n);
        std::uint64_t spins = 0;
        std::uint64_t hits = 0;
        std::uint64_t sinceReport = 0;
        std::array<ChainResult, 256> batch;
        for (std::uint64_t i = begin; i < end;) {
            const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(batch.size(), end - i));
            const std::span<ChainResult> chains(batch.data(), count);
            player->play(draws, kMaxChain, chains);
            for (const ChainResult& chain : chains) {
                const std::int64_t unit = chain.coins;
                hits += chain.hits;
                spins += chain.spins;
                // Branch-free: whether a paid spin wins, and how much, is as good as random.
                const auto w = static_cast<std::uint64_t>(unit);
                s.win += w;
                s.win2 += static_cast<Wide>(w) * w;
                s.max = std::max(s.max, unit);
                std::size_t bin = unit > 0 ? 1 : 0;
                for (std::size_t k = 1; k < coinEdges.size(); ++k) bin += unit >= coinEdges[k] ? 1 : 0;
                ++s.histogram[bin];
            }
            i += count;
            sinceReport += count;
            if (sinceReport >= kChunk) {
                done.fetch_add(sinceReport, std::memory_order_relaxed);
                sinceReport = 0;
            }
        }
        done.fetch_add(sinceReport, std::memory_order_relaxed);
        s.spins = spins;
        s.hits = hits;
        sums[static_cast<std::size_t>(t)] = std::move(s);
    };

    std::vector<std::thread> pool;
    for (int t = 0; t < n; ++t) pool.emplace_back(worker, t);
    if (progress) {
        while (done.load() < paidSpins) {
            progress(done.load());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    for (auto& t : pool) t.join();
    if (progress) progress(done.load());

    SimulationStats out;
    out.paidSpins = paidSpins;
    out.histogram.assign(edges.size() + 1, 0);
    Wide win = 0;
    Wide win2 = 0;
    std::uint64_t hits = 0;
    std::int64_t max = 0;
    for (const Sums& s : sums) {
        win += s.win;
        win2 += s.win2;
        out.totalSpins += s.spins;
        hits += s.hits;
        max = std::max(max, s.max);
        for (std::size_t b = 0; b < s.histogram.size(); ++b) out.histogram[b] += s.histogram[b];
    }
    const auto count = static_cast<long double>(std::max<std::uint64_t>(paidSpins, 1));
    const long double mean = static_cast<long double>(win) / count;
    const long double mean2 = static_cast<long double>(win2) / count;
    out.rtp = static_cast<double>(mean / stake);
    out.stdError = static_cast<double>(std::sqrt(std::max<long double>(0.0L, mean2 - mean * mean) / count) / stake);
    out.maxWin = static_cast<double>(max) / stake;
    out.hitFrequency = out.totalSpins ? static_cast<double>(hits) / static_cast<double>(out.totalSpins) : 0.0;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return out;
}

}  // namespace

SimulationStats simulate(const Machine& m, std::uint64_t paidSpins, int threads, std::uint64_t seed,
                         const std::function<void(std::uint64_t)>& progress, bool reference) {
    MonteCarloOptions options;
    options.paidSpins = paidSpins;
    options.threads = threads;
    options.seed = seed;
    options.progress = progress;
    options.reference = reference;
    return toSimulationStats(m, runMonteCarlo(m, options));
}

SimulationStats simulate(const Machine& machine, const PlayMode& mode, std::uint64_t paidSpins, int threads,
                         std::uint64_t seed, const std::function<void(std::uint64_t)>& progress) {
    const Machine played = machineAsPlayed(machine, mode);
    const FastEvaluator fast(played);
    const double stake = static_cast<double>(played.lines.size()) * mode.holdMultiplier(played);
    return simulateWith(stake, paidSpins, threads, seed, progress, [&](int t) -> std::unique_ptr<ChainPlayer> {
        // The arranging rules draw from a stream of their own, apart from the stops.
        Random arranging(seed ^ 0x9E3779B97F4A7C15ull);
        for (int j = 0; j < t; ++j) arranging.jump();
        return std::make_unique<ModePlayer>(played, fast, mode, arranging);
    });
}

}  // namespace slots
