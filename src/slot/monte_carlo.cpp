/*
 * Plays a number of paid spins on several threads, each with the free spins it leads to, and adds
 * up coins, hits, chain lengths and a histogram of wins per bet. Threads take numbered chunks from
 * a shared counter, play them in batches and keep private sums, which are merged once every thread
 * has joined. A chunk's random stream depends on its number and the seed alone, so a completed
 * run's counts don't depend on the thread count. Spins are scored by the shared fast evaluator or,
 * for a reference run, by a scorer built on the game's own win search.
 */
#include "slot/monte_carlo.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "platform/core/random.hpp"
#include "slot/fast_evaluator.hpp"
#include "slot/slot_math.hpp"
#include "slot/stop_draws.hpp"
#include "slot/wild_features.hpp"
#include "slot/win_evaluator.hpp"
#include "slot/window.hpp"

namespace slots {

namespace {

using Clock = std::chrono::steady_clock;

// A chain of free spins that never ends would hang the run; the loader refuses machines whose free
// spins average one or more a spin, and this caps the rare long chain of the others.
constexpr std::uint64_t kMaxChain = 1'000'000;
// The stop flag and the deadline are looked at once per batch, so a thread still finishes its
// current batch after a stop.
constexpr std::size_t kBatch = 256;
// The chunk size decides which stream plays which spin, so changing it changes the results of a
// given seed.
constexpr std::uint64_t kChunk = std::uint64_t{1} << 18;  // paid spins a thread takes at a time

// One spin scored the way the game scores it: the window read from the stops, the wild feature,
// then the game's win search.
class GameScorer {
public:
    explicit GameScorer(const Machine& m) : machine_(m), wins_(m), expanding_(m) {}

    SpinResult score(std::span<const int> stops) {
        Window window = windowAt(machine_, stops);
        const bool expand = machine_.useWild && machine_.wildFeature == WildFeatureKind::Expanding;
        // The end-of-spin hook goes before the win search and the start-of-spin hook after it, on
        // the same window. The feature object lives on between spins, so the pair has to be
        // completed before the next window is scored.
        if (expand) expanding_.endSpinEventHandler(window);
        wins_.searchWinSymbols(window);
        if (expand) expanding_.startSpinEventHandler(window);
        bool line = false;
        bool scatter = false;
        SpinResult res;
        res.winLines = static_cast<std::uint32_t>(wins_.getWinLinesCount());
        // The call fills both flags, so it must stay left of the && for scatter to be read after
        // it is set.
        res.scatterWin = wins_.hasAnyWin(line, scatter) && scatter;
        res.linePay = static_cast<std::uint32_t>(wins_.getLineWinCoins());
        // Scatter coins are multiplied by the selected line count here, while line coins are taken
        // as they come.
        res.scatterPay = static_cast<std::uint32_t>(wins_.getScatterWinCoins() * wins_.selectedLinesCount());
        res.freeSpins = static_cast<std::uint32_t>(wins_.getWinSpins());
        res.payMult = wins_.getPayMultiplier();
        res.freeSpinsMult = wins_.getFreeSpinsMultiplier();
        return res;
    }

private:
    // Held by reference, so the machine must outlive the scorer.
    const Machine& machine_;
    WinController wins_;
    ExpandingWildFeature expanding_;
};

struct Sums {
    std::uint64_t paid = 0;
    std::uint64_t spins = 0;
    std::uint64_t hits = 0;
    WideSum coins = 0;
    WideSum coins2 = 0;
    std::int64_t max = 0;
    std::uint64_t longest = 0;
    std::vector<std::uint64_t> histogram;
    SpinDistribution single;
};

}  // namespace

MonteCarloRun runMonteCarlo(const Machine& m, const MonteCarloOptions& o) {
    const auto started = Clock::now();
    const FastEvaluator fast(m);
    const double lines = o.stake > 0 ? o.stake : static_cast<double>(m.lines.size());
    const auto& edges = winHistogramEdges();
    // The bin of every win below the last edge, looked up rather than compared edge by edge.
    std::vector<std::uint8_t> binOf;
    {
        std::vector<std::int64_t> coinEdges;
        // Wins are whole coins, so rounding an edge up keeps the comparison exact: an edge of 2.5
        // at 9 lines is 22.5 coins, first reached by a win of 23.
        for (double e : edges) coinEdges.push_back(static_cast<std::int64_t>(std::ceil(e * lines)));
        binOf.assign(static_cast<std::size_t>(coinEdges.back()), 0);
        for (std::int64_t c = 1; c < coinEdges.back(); ++c) {
            // Bin 0 is left to chains that win nothing. Any win starts in bin 1 and moves up one
            // for each later edge it reaches, so a win past them all gets edges.size(), the same
            // as lastBin.
            std::uint8_t bin = 1;
            for (std::size_t k = 1; k < coinEdges.size(); ++k) bin += c >= coinEdges[k] ? 1 : 0;
            binOf[static_cast<std::size_t>(c)] = bin;
        }
    }
    const auto lastBin = static_cast<std::uint8_t>(edges.size());
    const int n = std::max(1, o.threads);
    std::vector<Sums> sums(static_cast<std::size_t>(n));
    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> stopped{false};
    std::atomic<bool> runaway{false};
    const int reels = m.reelsCount();
    // Scenarios that leave every reel to its draw need none of the slower path.
    const bool arranged = std::any_of(o.scenarios.begin(), o.scenarios.end(), [](const StopScenario& sc) {
        return std::any_of(sc.stops.begin(), sc.stops.end(), [](const std::vector<int>& l) { return !l.empty(); });
    });
    // Weights need not add up to 1: weights 1 and 3 give 1 and 4, and a draw scaled to 4 picks the
    // first scenario below 1 and the second from 1 on.
    std::vector<double> upTo;  // cumulative weights of the scenarios
    for (const StopScenario& sc : o.scenarios) upTo.push_back((upTo.empty() ? 0.0 : upTo.back()) + sc.weight);

    // The paid spins are dealt out in chunks as threads come free, so a thread slowed by other work on
    // its core holds up no one; chunk c plays the stream of `seed` jumped c times.
    std::atomic<std::uint64_t> nextChunk{0};
    auto worker = [&](int t) {
        Random random(o.seed);
        std::uint64_t jumped = 0;
        StopDraws draws(random);
        std::optional<GameScorer> game;
        // Scoring changes the scorer's state, so each thread builds its own; the fast evaluator is
        // const and shared.
        if (o.reference) game.emplace(m);
        Sums s;
        s.histogram.assign(edges.size() + 1, 0);
        std::uint64_t i = 0;
        std::uint64_t end = 0;
        std::array<ChainResult, kBatch> batch;
        std::array<int, kMaxReels> stops{};
        const std::span<const int> stopSpan(stops.data(), static_cast<std::size_t>(reels));
        while (!stopped.load(std::memory_order_relaxed)) {
            if (i == end) {
                const std::uint64_t chunk = nextChunk.fetch_add(1);
                // Rounded up so that a partial last chunk is played: 600,000 spins make 3 chunks,
                // the last with 75,712 spins. Zero paid spins give no chunk at all.
                if (chunk >= (o.paidSpins + kChunk - 1) / kChunk) break;
                // The chunk numbers a thread receives only rise, so jumping forward is enough:
                // after chunk 0, taking chunk 3 needs three more jumps.
                for (; jumped < chunk; ++jumped) random.jump();
                draws = StopDraws(random);
                i = chunk * kChunk;
                end = std::min(o.paidSpins, i + kChunk);
            }
            const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kBatch, end - i));
            const std::span<ChainResult> chains(batch.data(), count);
            // A draws-only run takes precedence over the other options. The spin-by-spin loop
            // serves runs that need the game's scorer, single-spin counts or arranged stops; the
            // rest go to the evaluator's chain player.
            if (o.drawsOnly) {
                fast.drawChains(draws, chains);
            } else if (o.reference || o.singleSpins || arranged) {
                for (ChainResult& c : chains) {
                    // The batch array is reused, so the previous chain's totals must be cleared
                    // first.
                    c = ChainResult{};
                    std::uint64_t pending = 0;
                    do {
                        // The first spin is the paid one and uses up no free spin. If it wins 10
                        // and none of those wins more, the chain ends after 11 spins.
                        if (c.spins > 0) --pending;
                        const StopScenario* scenario = nullptr;
                        if (arranged) {
                            const double u = static_cast<double>(draws.below(1u << 31)) / static_cast<double>(1u << 31) * upTo.back();
                            const auto at = std::upper_bound(upTo.begin(), upTo.end(), u) - upTo.begin();
                            scenario = &o.scenarios[std::min<std::size_t>(static_cast<std::size_t>(at), o.scenarios.size() - 1)];
                        }
                        for (int r = 0; r < reels; ++r) {
                            const std::vector<int>* only = scenario ? &scenario->stops[r] : nullptr;
                            // An empty list leaves the reel to a draw over its whole strip;
                            // otherwise one of the listed stops is drawn with equal chance, a stop
                            // listed twice counting double.
                            stops[r] = only && !only->empty()
                                           ? (*only)[draws.below(static_cast<std::uint32_t>(only->size()))]
                                           : static_cast<int>(draws.below(static_cast<std::uint32_t>(fast.stripLength(r))));
                        }
                        const SpinResult res = game ? game->score(stopSpan) : fast.evaluate(stopSpan);
                        if (o.singleSpins) s.single.count(res);
                        c.coins += res.coins();
                        pending += static_cast<std::uint64_t>(res.spins());
                        c.hits += res.anyWin() ? 1 : 0;
                        ++c.spins;
                    } while (pending > 0 && c.spins < kMaxChain);
                }
            } else {
                fast.playChains(draws, kMaxChain, chains);
            }
            for (const ChainResult& c : chains) {
                // A chain that reaches the cap stops all threads and marks the run as runaway,
                // even if its last spin left nothing pending.
                if (c.spins >= kMaxChain) stopped = runaway = true;
                const auto w = static_cast<std::uint64_t>(c.coins);
                s.coins += w;
                // Widened before multiplying: a chain of 5 billion coins squares to 2.5e19, more
                // than 64 bits hold.
                s.coins2 += static_cast<WideSum>(w) * w;
                s.max = std::max(s.max, c.coins);
                s.longest = std::max(s.longest, c.spins);
                s.spins += c.spins;
                s.hits += c.hits;
                ++s.histogram[w < binOf.size() ? binOf[w] : lastBin];
            }
            s.paid += count;
            i += count;
            done.fetch_add(count, std::memory_order_relaxed);
            if (o.deadline && Clock::now() > *o.deadline) stopped = true;
        }
        // Each thread writes only its own slot, once, and the slots are read after the joins, so
        // no lock is needed.
        sums[static_cast<std::size_t>(t)] = std::move(s);
    };

    std::vector<std::thread> pool;
    for (int t = 0; t < n; ++t) pool.emplace_back(worker, t);
    if (o.progress) {
        // Progress is reported from the calling thread. A stop must end this wait too, since the
        // count may then never reach the target.
        while (done.load() < o.paidSpins && !stopped.load()) {
            o.progress(done.load());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    for (auto& t : pool) t.join();
    if (o.progress) o.progress(done.load());

    MonteCarloRun out;
    out.histogram.assign(edges.size() + 1, 0);
    for (Sums& s : sums) {
        out.paidSpins += s.paid;
        out.totalSpins += s.spins;
        out.hits += s.hits;
        out.chainCoins += s.coins;
        out.chainCoins2 += s.coins2;
        out.maxChainCoins = std::max(out.maxChainCoins, s.max);
        out.longestChain = std::max(out.longestChain, s.longest);
        for (std::size_t b = 0; b < s.histogram.size(); ++b) out.histogram[b] += s.histogram[b];
        if (o.singleSpins) out.single.merge(std::move(s.single));
    }
    out.runaway = runaway;
    // A deadline can leave the count short, but one that passes during the final batches still
    // gives a complete run.
    out.complete = out.paidSpins == o.paidSpins && !out.runaway;
    out.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return out;
}

}  // namespace slots
