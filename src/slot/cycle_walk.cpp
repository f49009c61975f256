/*
 * Plays through every combination of reel stops, or of a chosen subset, and sums up exactly what
 * the spins pay. Walker cuts the cycle into numbered jobs, one for each setting of all reels but
 * the last two, and a job sweeps those two. In walkCycle() the threads take job numbers from a
 * shared counter, each filling its own SpinDistribution, and merge them under a lock at the end.
 * estimateCycleSeconds() times a sample of the same jobs to predict the length of a walk. Small
 * wins sit in a dense array until finish() moves them into the `wins` map, so the map is complete
 * only after that.
 */
#include "slot/cycle_walk.hpp"

#include <algorithm>
#include <array>
#include <mutex>
#include <thread>

#include "slot/fast_evaluator.hpp"
#include "slot/row_odds.hpp"

namespace slots {

namespace {

using Clock = std::chrono::steady_clock;

// What a line adds to a spin: its pay, free spins, a win, and the multipliers it brings.
struct Part {
    std::int64_t pay = 0;
    std::int64_t spins = 0;
    std::int64_t wins = 0;
    // Multipliers start at 1, the neutral value for the products in add().
    std::int64_t payMult = 1;
    std::int64_t spinsMult = 1;

    // Callers pass false when every line multiplier is known to be 1, which saves the two
    // products.
    void add(const Part& o, bool multipliers) {
        pay += o.pay;
        spins += o.spins;
        wins += o.wins;
        if (multipliers) {
            payMult *= o.payMult;
            spinsMult *= o.spinsMult;
        }
    }
};

// Wins below this many coins are counted in an array, the rare larger ones in a map.
constexpr std::int64_t kDenseWins = 1 << 18;

// Avoids settling every line for every last-reel stop. With the other reels fixed, the last reel
// can only add one qualifying cell to a line, so each line has just two possible results. These
// are summed once per middle stop and then looked up for each last stop. runJob() writes to
// scratch members, so threads must not share a walker, and the machine must outlive it.
class Walker {
public:
    // `stops`, when given, lists per reel the stops walked; an empty list walks the whole strip.
    Walker(const Machine& m, const std::vector<std::vector<int>>* stops) : m_(m), fast_(m) {
        reels_ = m.reelsCount();
        symbols_ = static_cast<int>(m.slotIcons.size());
        wild_ = m.useWild ? m.wildId : -1;
        for (int r = 0; r < reels_; ++r) {
            if (stops && r < static_cast<int>(stops->size())) only_[r] = (*stops)[r];
            lengths_[r] = only_[r].empty() ? fast_.stripLength(r) : static_cast<int>(only_[r].size());
        }
        // Five reels of 30 stops give 30 * 30 * 30 = 27,000 jobs of 900 combinations each. With
        // two reels there are no outer ones and a single job covers everything.
        outer_ = std::max(0, reels_ - 2);
        jobs_ = 1;
        for (int r = 0; r < outer_; ++r) jobs_ *= static_cast<std::uint64_t>(lengths_[r]);
        // A lone reel has no last two to sweep, so each of its stops is a job.
        if (reels_ == 1) jobs_ = static_cast<std::uint64_t>(lengths_[0]);

        // Each symbol has room for counts 0 to kMaxReels + 1, so looking up `count + 1` stays
        // inside its row. Counts without a pay row keep the empty Part, which adds nothing.
        codes_.assign(static_cast<std::size_t>(symbols_) * (kMaxReels + 2), Part{});
        for (int x = 0; x < symbols_; ++x) {
            for (int c = 1; c <= kMaxReels; ++c) {
                const int row = settlingRow(m, x, c);
                if (row < 0) continue;
                const PayLine& p = m.payTableFull[static_cast<std::size_t>(row)];
                Part& part = code(x, c);
                // A pay multiplier below 2 and a free-spins multiplier of 0 both mean no
                // multiplier and become 1, so that they cannot wipe out the product.
                part = Part{p.pay, p.freeSpins, 1, p.payMult >= 2 ? p.payMult : 1, p.freeSpinsMult != 0 ? p.freeSpinsMult : 1};
                multipliers_ = multipliers_ || part.payMult != 1 || part.spinsMult != 1;
            }
        }
        sub_.assign(static_cast<std::size_t>(symbols_), 0);
        // The wild does not substitute for itself here; the test y == x already covers it.
        for (int x = 0; x < symbols_; ++x) sub_[x] = wild_ >= 0 && x != wild_ && m.slotIcons[x].useWildSubstitute;
        int cells = 0;
        for (const Reel& r : m.reels) cells += r.windowSize;
        // Indexed by the number of scatters on screen, from none to every cell, with -1 for a
        // count that pays nothing. If two rows name the same count, the later one holds.
        scatterRow_.assign(static_cast<std::size_t>(cells) + 1, -1);
        if (m.useScatter) {
            for (std::size_t i = 0; i < m.scatterPayTable.size(); ++i) {
                const int c = m.scatterPayTable[i].scattersCount;
                if (c > 0 && c <= cells) scatterRow_[static_cast<std::size_t>(c)] = static_cast<int>(i);
            }
        }
        for (const ScatterPay& s : m.scatterPayTable) multipliers_ = multipliers_ || s.payMult >= 2 || s.freeSpinsMult >= 2;
        lastRows_ = m.reels[static_cast<std::size_t>(reels_ - 1)].windowSize;
        // Multipliers are not packed, so these words are used only while multipliers_ is false.
        packedCodes_.assign(codes_.size(), 0);
        for (std::size_t i = 0; i < codes_.size(); ++i) {
            const Part& p = codes_[i];
            packedCodes_[i] = static_cast<std::uint64_t>(p.pay) | (static_cast<std::uint64_t>(p.spins) << kSpinsShift) |
                              (static_cast<std::uint64_t>(p.wins) << kWinsShift);
        }
        // Four banks, each with two sums (last cell missing or qualifying) for every last-reel
        // cell and first symbol.
        banks_.assign(static_cast<std::size_t>(lastRows_) * symbols_ * 2 * 4, 0);
        for (const LineDef& line : m.lines) {
            // Lines are laid out at a fixed stride of kMaxReels. Short ones are padded with 0, so
            // lineLength_ must be consulted before a cell is trusted.
            for (int r = 0; r < kMaxReels; ++r) lineCells_.push_back(r < static_cast<int>(line.cells.size()) ? static_cast<std::uint8_t>(line.cells[r]) : 0);
            lineLength_.push_back(static_cast<int>(line.cells.size()));
        }
        byTable_ = fast_.path() == FastEvaluator::Path::Ways;
        qualifies_.assign(static_cast<std::size_t>(symbols_) * symbols_, 0);
        for (int x = 0; x < symbols_; ++x) {
            for (int y = 0; y < symbols_; ++y) qualifies_[static_cast<std::size_t>(x) * symbols_ + y] = y == x || (y == wild_ && sub_[x]);
        }
    }

    [[nodiscard]] std::uint64_t jobs() const { return jobs_; }

    // Adds every combination of one job to `t`. Jobs do not depend on each other, so they may run
    // in any order and on any thread.
    void runJob(std::uint64_t job, SpinDistribution& t) {
        if (reels_ == 1) {
            const int stop = stopOf(0, static_cast<int>(job));
            t.count(fast_.evaluate(std::span<const int>(&stop, 1)));
            return;
        }
        std::array<int, kMaxReels> stops{};
        // The job number is read as digits, one per outer reel, the rightmost changing fastest.
        // With lengths 30, 20 and 10, job 1234 gives index 4 on the third reel, 3 on the second
        // and 6 on the first.
        for (int r = outer_ - 1; r >= 0; --r) {
            stops[r] = stopOf(r, static_cast<int>(job % static_cast<std::uint64_t>(lengths_[r])));
            job /= static_cast<std::uint64_t>(lengths_[r]);
        }
        const int mid = reels_ - 2;
        const int last = reels_ - 1;
        if (byTable_) {
            // Lines of every path: the table answers each combination in a few lookups.
            for (int i = 0; i < lengths_[mid]; ++i) {
                stops[mid] = stopOf(mid, i);
                for (int k = 0; k < lengths_[last]; ++k) {
                    stops[last] = stopOf(last, k);
                    t.count(fast_.evaluate(std::span<const int>(stops.data(), static_cast<std::size_t>(reels_))));
                }
            }
            return;
        }
        std::array<const std::uint8_t*, kMaxReels> w{};
        int outerScatters = 0;
        for (int r = 0; r < outer_; ++r) {
            w[r] = fast_.windowOf(r, stops[r]);
            outerScatters += fast_.scattersOf(r, stops[r]);
        }
        const std::size_t groups = static_cast<std::size_t>(lastRows_) * symbols_;
        std::vector<Part> a(groups);
        std::vector<Part> b(groups);
        std::vector<Part> byShown(groups);
        for (int i = 0; i < lengths_[mid]; ++i) {
            const int s = stopOf(mid, i);
            w[mid] = fast_.windowOf(mid, s);
            const int scatters = outerScatters + fast_.scattersOf(mid, s);
            // Must start empty for each middle stop, since lines that end on the middle reel
            // change with it.
            Part fixed;
            if (!multipliers_) {
                linesPacked(w, fixed, a, b);
            } else {
                linesWithMultipliers(w, fixed, a, b);
            }
            // For each last-reel cell and the symbol it shows: what all the lines through it add.
            for (int c = 0; c < lastRows_; ++c) {
                // The total through this cell if it helped no line at all, over all first symbols.
                Part none;
                for (int x = 0; x < symbols_; ++x) none.add(a[static_cast<std::size_t>(c) * symbols_ + x], multipliers_);
                for (int y = 0; y < symbols_; ++y) {
                    Part& out = byShown[static_cast<std::size_t>(c) * symbols_ + y];
                    // A symbol other than the wild can only help lines that start with it, so one
                    // group swaps its `a` for its `b`: 50 in all, with 10 replaced by 40, makes
                    // 80. The wild may help several groups, and a product cannot be undone by
                    // subtraction, so those cases are summed afresh below.
                    if (!multipliers_ && y != wild_) {
                        const Part& ay = a[static_cast<std::size_t>(c) * symbols_ + y];
                        const Part& by = b[static_cast<std::size_t>(c) * symbols_ + y];
                        out = Part{none.pay - ay.pay + by.pay, none.spins - ay.spins + by.spins, none.wins - ay.wins + by.wins};
                        continue;
                    }
                    out = Part{};
                    for (int x = 0; x < symbols_; ++x) {
                        const bool qualifies = y == x || (y == wild_ && sub_[x]);
                        out.add((qualifies ? b : a)[static_cast<std::size_t>(c) * symbols_ + x], multipliers_);
                    }
                }
            }
            for (int k = 0; k < lengths_[last]; ++k) {
                const int l = stopOf(last, k);
                const std::uint8_t* wl = fast_.windowOf(last, l);
                Part total = fixed;
                // One addition per visible row of the last reel replaces a pass over all the
                // lines.
                for (int c = 0; c < lastRows_; ++c) total.add(byShown[static_cast<std::size_t>(c) * symbols_ + wl[c]], multipliers_);
                SpinResult res;
                res.linePay = static_cast<std::uint32_t>(total.pay);
                res.freeSpins = static_cast<std::uint32_t>(total.spins);
                res.winLines = static_cast<std::uint32_t>(total.wins);
                res.payMult = total.payMult;
                res.freeSpinsMult = total.spinsMult;
                // The index cannot pass the end: scatterRow_ has an entry for every count up to
                // the number of visible cells.
                const int row = scatterRow_[static_cast<std::size_t>(scatters + fast_.scattersOf(last, l))];
                if (row >= 0) {
                    const ScatterPay& sp = m_.scatterPayTable[static_cast<std::size_t>(row)];
                    res.scatterWin = true;
                    // A scatter pays per total bet: its pay times the lines played.
                    res.scatterPay = static_cast<std::uint32_t>(sp.pay) * static_cast<std::uint32_t>(m_.lines.size());
                    res.freeSpins += static_cast<std::uint32_t>(sp.freeSpins);
                    if (sp.payMult >= 2) res.payMult *= sp.payMult;
                    if (sp.freeSpinsMult >= 2) res.freeSpinsMult *= sp.freeSpinsMult;
                }
                t.count(res);
            }
        }
    }

    // Each line's result without the last reel (a) and with one more qualifying cell there (b),
    // summed per last-reel cell and first symbol; lines that end before the last reel go to `fixed`.
    void linesWithMultipliers(const std::array<const std::uint8_t*, kMaxReels>& w, Part& fixed, std::vector<Part>& a,
                              std::vector<Part>& b) const {
        const int last = reels_ - 1;
        std::fill(a.begin(), a.end(), Part{});
        std::fill(b.begin(), b.end(), Part{});
        for (const LineDef& line : m_.lines) {
            const int x = w[0][line.cells[0]];
            const auto k = static_cast<int>(line.cells.size());
            // The last reel is left out even for a full-length line; its cell is what separates
            // `a` from `b`.
            const int upTo = std::min(k, reels_ - 1);
            int count = 1;
            for (int r = 1; r < upTo; ++r) {
                const int y = w[r][line.cells[r]];
                // Qualifying cells count wherever they stand, with no stop at a gap: A B A A
                // counts 3 for A. That is why the last reel can add exactly one whatever came
                // before. A line that opens on the wild counts only wilds.
                count += y == x || (y == wild_ && sub_[x]);
            }
            // A line that ends early is already settled, whatever the last reel shows.
            if (k < reels_) {
                fixed.add(code(x, count), multipliers_);
                continue;
            }
            const std::size_t g = static_cast<std::size_t>(line.cells[last]) * symbols_ + x;
            a[g].add(code(x, count), multipliers_);
            b[g].add(code(x, count + 1), multipliers_);
        }
    }

    // The same with the results packed into one word, so that each line costs two additions; four
    // banks of sums keep consecutive lines from waiting on each other's stores.
    void linesPacked(const std::array<const std::uint8_t*, kMaxReels>& w, Part& fixed, std::vector<Part>& a,
                     std::vector<Part>& b) {
        const std::size_t groups = a.size();
        // The banks are reused from call to call, so the sums of the previous middle stop must be
        // cleared first.
        std::fill(banks_.begin(), banks_.end(), 0);
        std::uint64_t fixedSum = 0;
        const int last = reels_ - 1;
        for (std::size_t l = 0; l < m_.lines.size(); ++l) {
            const std::uint8_t* cells = lineCells_.data() + l * kMaxReels;
            const int k = lineLength_[l];
            const int x = w[0][cells[0]];
            const int upTo = std::min(k, reels_ - 1);
            // Whether a cell qualifies is as good as random: a table lookup, not a branch.
            const std::uint8_t* qualifies = qualifies_.data() + static_cast<std::size_t>(x) * symbols_;
            int count = 1;
            for (int r = 1; r < upTo; ++r) count += qualifies[w[r][cells[r]]];
            // Points at the result for `count`; the next word is the result for one more
            // qualifying cell, hence packed[0] and packed[1] below.
            const std::uint64_t* packed = packedCodes_.data() + static_cast<std::size_t>(x) * (kMaxReels + 2) + count;
            if (k < reels_) {
                fixedSum += packed[0];
                continue;
            }
            std::uint64_t* bank = banks_.data() + (l & 3) * 2 * groups;
            const std::size_t g = static_cast<std::size_t>(cells[last]) * symbols_ + x;
            bank[g] += packed[0];
            bank[groups + g] += packed[1];
        }
        // Unpacking is left until all lines are summed. It costs a few shifts per group instead of
        // per line.
        fixed = unpack(fixedSum);
        for (std::size_t g = 0; g < groups; ++g) {
            std::uint64_t sa = 0;
            std::uint64_t sb = 0;
            for (std::size_t bank = 0; bank < 4; ++bank) {
                sa += banks_[bank * 2 * groups + g];
                sb += banks_[bank * 2 * groups + groups + g];
            }
            a[g] = unpack(sa);
            b[g] = unpack(sb);
        }
    }

    static Part unpack(std::uint64_t v) {
        // Wins are the topmost field, so the shift alone isolates them.
        return Part{static_cast<std::int64_t>(v & kPayMask), static_cast<std::int64_t>((v >> kSpinsShift) & kSpinsMask),
                    static_cast<std::int64_t>(v >> kWinsShift)};
    }

private:
    Part& code(int x, int count) { return codes_[static_cast<std::size_t>(x) * (kMaxReels + 2) + count]; }
    [[nodiscard]] const Part& code(int x, int count) const { return codes_[static_cast<std::size_t>(x) * (kMaxReels + 2) + count]; }

    // Pay, free spins and wins in one word, summed field by field (the loader's limits keep each
    // sum of up to 4,096 lines inside its field).
    static constexpr int kSpinsShift = 29;
    // This leaves 29 bits for pay, 22 for free spins and 13 for wins; 4,096 lines that all win
    // still fit in the last. A sum that outgrew its field would carry into the next one, so
    // raising the line or pay limits means checking these widths again.
    static constexpr int kWinsShift = 51;
    static constexpr std::uint64_t kPayMask = (std::uint64_t{1} << kSpinsShift) - 1;
    static constexpr std::uint64_t kSpinsMask = (std::uint64_t{1} << (kWinsShift - kSpinsShift)) - 1;
    std::vector<std::uint64_t> packedCodes_;
    std::vector<std::uint64_t> banks_;
    std::vector<std::uint8_t> lineCells_;
    std::vector<std::uint8_t> qualifies_;  // per first symbol and shown symbol: the cell counts for the line
    std::vector<int> lineLength_;

    const Machine& m_;
    FastEvaluator fast_;
    int reels_ = 0;
    int symbols_ = 0;
    int wild_ = -1;
    int outer_ = 0;
    int lastRows_ = 0;
    bool multipliers_ = false;
    bool byTable_ = false;
    std::uint64_t jobs_ = 0;
    std::array<int, kMaxReels> lengths_{};  // stops walked per reel
    std::array<std::vector<int>, kMaxReels> only_;
    // Turns a position in the walk into a real stop: with stops 4, 9 and 17 listed, index 1 is
    // stop 9. Without a list the two are the same.
    [[nodiscard]] int stopOf(int reel, int index) const { return only_[reel].empty() ? index : only_[reel][index]; }
    std::vector<Part> codes_;
    std::vector<std::uint8_t> sub_;
    std::vector<int> scatterRow_;
};

}  // namespace

// Adds one combination. The squares and the cross product go into WideSum because they grow far
// faster than the plain sums.
void SpinDistribution::count(const SpinResult& res) {
    const std::int64_t c = res.coins();
    const std::int64_t s = res.spins();
    const auto uc = static_cast<std::uint64_t>(c);
    const auto us = static_cast<std::uint64_t>(s);
    coins += uc;
    coins2 += static_cast<WideSum>(uc) * uc;
    const std::int64_t line = static_cast<std::int64_t>(res.linePay) * res.payMult;
    lineCoins += static_cast<std::uint64_t>(line);
    // Whatever the lines did not bring is booked as scatter coins, so the two shares add up to
    // `coins`.
    scatterCoins += static_cast<std::uint64_t>(c - line);
    spins += us;
    spins2 += static_cast<WideSum>(us) * us;
    coinsTimesSpins += static_cast<WideSum>(uc) * us;
    hits += res.anyWin() ? 1 : 0;
    paying += c > 0 ? 1 : 0;
    triggers += s > 0 ? 1 : 0;
    ++walked;
    if (c < kDenseWins) {
        // The array is allocated at the first small win and again if counting goes on after
        // finish(), which frees it.
        if (dense_.empty()) dense_.assign(kDenseWins, 0);
        ++dense_[static_cast<std::size_t>(c)];
    } else {
        ++wins[c];
    }
}

// `o` is finished first so that its small wins are in its map too; only the map is added over. The
// closing finish() refreshes the maximum.
void SpinDistribution::merge(SpinDistribution&& o) {
    o.finish();
    walked += o.walked;
    coins += o.coins;
    coins2 += o.coins2;
    lineCoins += o.lineCoins;
    scatterCoins += o.scatterCoins;
    spins += o.spins;
    spins2 += o.spins2;
    coinsTimesSpins += o.coinsTimesSpins;
    hits += o.hits;
    paying += o.paying;
    triggers += o.triggers;
    for (const auto& [c, k] : o.wins) wins[c] += k;
    finish();
}

// May be called repeatedly: the array is emptied once moved, so nothing is counted twice. The map
// is sorted by coins, so its last entry is the largest win and how often it came up. With nothing
// counted, both stay as they were.
void SpinDistribution::finish() {
    for (std::size_t i = 0; i < dense_.size(); ++i) {
        if (dense_[i]) wins[static_cast<std::int64_t>(i)] += dense_[i];
    }
    dense_.clear();
    dense_.shrink_to_fit();
    if (!wins.empty()) {
        maxCoins = wins.rbegin()->first;
        atMax = wins.rbegin()->second;
    }
}

// Always counts whole strips: five reels of 30 stops make 24,300,000.
std::uint64_t cycleCombinations(const Machine& m) {
    std::uint64_t n = 1;
    for (const Reel& r : m.reels) n *= r.symbOrder.size();
    return n;
}

double estimateCycleSeconds(const Machine& m, int threads) {
    Walker walker(m, nullptr);
    const std::uint64_t jobs = walker.jobs();
    SpinDistribution t;
    // A few jobs spread over the whole cycle, for at least a few milliseconds.
    const auto started = Clock::now();
    std::uint64_t done = 0;
    // Spread out because jobs may differ in cost along the strips. 27,000 jobs give a step of 421,
    // so at most 65 are timed.
    const std::uint64_t step = std::max<std::uint64_t>(1, jobs / 64);
    for (std::uint64_t j = 0; j < jobs; j += step) {
        walker.runJob(j, t);
        ++done;
        // Fast jobs run on past 20 ms and slow ones to at least eight, unless the cycle has fewer.
        if (done >= 8 && Clock::now() - started > std::chrono::milliseconds(20)) break;
    }
    const double perJob = std::chrono::duration<double>(Clock::now() - started).count() / static_cast<double>(done);
    // Assumes that threads share the work perfectly: 27,000 jobs of 0.1 ms on four threads come to
    // 0.675 s.
    return perJob * static_cast<double>(jobs) / std::max(1, threads);
}

CycleWalk walkCycle(const Machine& m, const CycleWalkOptions& options) {
    const auto started = Clock::now();
    CycleWalk out;
    out.combinations = 1;
    for (int r = 0; r < m.reelsCount(); ++r) {
        // The same choice as in Walker's constructor; the two must agree or the comparison behind
        // `complete` fails.
        const bool only = r < static_cast<int>(options.stops.size()) && !options.stops[r].empty();
        out.combinations *= only ? options.stops[r].size() : m.reels[r].symbOrder.size();
    }
    // Serves only to learn the number of jobs; each worker builds its own walker because of the
    // scratch sums.
    const Walker prototype(m, options.stops.empty() ? nullptr : &options.stops);
    const std::uint64_t jobs = prototype.jobs();
    std::atomic<std::uint64_t> nextJob{0};
    std::atomic<std::uint64_t> jobsDone{0};
    std::atomic<bool> stopped{false};
    std::mutex mutex;
    const int n = std::max(1, options.threads);

    auto worker = [&] {
        Walker walker(m, options.stops.empty() ? nullptr : &options.stops);
        SpinDistribution t;
        // The atomic increment hands each job number to one worker only. `stopped` is looked at
        // between jobs, so a job once begun is counted in full.
        for (std::uint64_t job = nextJob++; job < jobs && !stopped.load(std::memory_order_relaxed); job = nextJob++) {
            walker.runJob(job, t);
            jobsDone.fetch_add(1, std::memory_order_relaxed);
            if (options.deadline && Clock::now() > *options.deadline) stopped = true;
        }
        // Workers touch `out` only here, once each, so the lock is not contended during the walk.
        std::lock_guard lock(mutex);
        out.merge(std::move(t));
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < n; ++i) pool.emplace_back(worker);
    if (options.progress) {
        // Progress is reported from the calling thread about every 50 ms. Without a callback that
        // thread goes straight to the joins.
        while (jobsDone.load() < jobs && !stopped.load()) {
            options.progress(static_cast<double>(jobsDone.load()) / static_cast<double>(jobs));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    // `out` may be read only after the joins, when every worker has merged its counts.
    for (auto& t : pool) t.join();
    if (options.progress) options.progress(static_cast<double>(jobsDone.load()) / static_cast<double>(jobs));
    out.finish();
    // Judged by what was counted, not by `stopped`: a deadline that passes during the very last
    // job still leaves a complete walk.
    out.complete = out.walked == out.combinations;
    out.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return out;
}

}  // namespace slots
