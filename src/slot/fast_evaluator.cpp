/*
 * Scores spins of a slot machine from tables built once in the constructor. Each stop of a reel
 * becomes a 16-byte window with wilds already expanded and its scatter count in the last byte. A
 * line is scored by counting the cells that match its first one and looking up symbol × 8 + count.
 * evaluate() scores given stops, while playChains() draws them and plays the free spins as well.
 * Both try the ways table first, then 32 lines at a time, then 16, then a scalar loop. Scoring
 * only reads the tables; the state that moves is the caller's generator.
 */
#include "slot/fast_evaluator.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SLOTS_HAVE_X86 1
#endif

namespace slots {

namespace {
constexpr std::uint8_t kNoWild = 0xFD;
// A line's result packed so that summing lines sums each field: pay in bits 0-31, free spins in
// 32-54, one win in 55-63. The loader's limits (pay 100,000, free spins 1,000, 4,096 lines) keep
// every sum inside its field.
constexpr int kSpinsShift = 32;
constexpr int kWinShift = 55;
// 23 bits: 4,096 lines of 1,000 free spins sum to 4,096,000, below 8,388,608. The win count above
// them has 9 bits and holds up to 511.
constexpr std::uint64_t kSpinsMask = (std::uint64_t{1} << (kWinShift - kSpinsShift)) - 1;
constexpr int kLanes = 16;
// Byte 14 of a window is never a cell; byte 15 holds the window's scatter count.
constexpr std::uint8_t kMissingCell = 14;
constexpr int kScatterByte = 15;

// Calls f with the number of reels as a constant, so that loops over the reels unroll.
template <class F>
decltype(auto) withReels(int reels, F&& f) {
    // The default takes 5 and whatever else arrives, so the reel count has to be 1 to 5. f is
    // instantiated for each constant and has to return the same type for all of them.
    switch (reels) {
        case 1: return f(std::integral_constant<int, 1>{});
        case 2: return f(std::integral_constant<int, 2>{});
        case 3: return f(std::integral_constant<int, 3>{});
        case 4: return f(std::integral_constant<int, 4>{});
        default: return f(std::integral_constant<int, 5>{});
    }
}

// The simulation's loop, the same on every path: a paid spin, then its free spins while any are
// pending, at most `maxSpins` in all. `spin` scores the stops of one spin of R reels.
template <int R, class Spin>
__attribute__((always_inline)) inline void playChainsWith(const std::array<int, kMaxReels>& lengths, StopDraws& shared,
                                                         std::uint64_t maxSpins, std::span<ChainResult> results,
                                                         Spin spin) {
    StopDraws draws = shared;  // a local copy stays in registers
    std::array<int, kMaxReels> stops{};
    for (ChainResult& out : results) {
        // Sums in locals, and a win counted without a branch: three spins in four win something, so
        // a branch on it would be mispredicted often.
        std::int64_t coins = 0;
        std::uint64_t spins = 0;
        std::uint64_t hits = 0;
        std::uint64_t pending = 0;
        do {
            // The first spin is the paid one; later ones are taken from `pending`. A paid spin
            // that awards 10, with no further award, makes a chain of 11.
            if (spins > 0) --pending;
#pragma GCC unroll 8
            // One draw per reel in reel order, whichever path scores the spin, so equal generators
            // give equal stops on each path.
            for (int r = 0; r < R; ++r) stops[r] = static_cast<int>(draws.below(static_cast<std::uint32_t>(lengths[r])));
            const SpinResult res = spin(stops.data());
            coins += res.coins();
            pending += static_cast<std::uint64_t>(res.spins());
            hits += static_cast<std::uint64_t>((res.winLines != 0) | res.scatterWin);
            ++spins;
        } while (pending > 0 && spins < maxSpins);
        // The limit is tested after a spin, so a chain has at least one spin even when maxSpins is
        // 0. Free spins still pending at the limit are dropped.
        out = ChainResult{coins, spins, hits};
    }
    // Hands the advanced generator back; without this the caller's next batch would repeat the
    // same draws.
    shared = draws;
}
}  // namespace

// A wild in a visible row turns all visible rows of its reel wild. A reel with 0 rows finds
// nothing and stays as it is, which the constructor uses to expand one reel at a time.
void expandWilds(const Machine& machine, Window& window) {
    if (!machine.useWild || machine.wildFeature != WildFeatureKind::Expanding) return;
    for (int r = 0; r < window.reels; ++r) {
        const auto begin = window.id[r].begin();
        if (std::find(begin, begin + window.rows[r], machine.wildId) == begin + window.rows[r]) continue;
        std::fill(begin, begin + window.rows[r], machine.wildId);
    }
}

// Builds the tables in order of need: windows, wild lookups, line results and what derives from
// them, scatters, line layouts, then the choice of path. `widest` is an upper limit; the machine
// or the processor can still force a narrower path.
FastEvaluator::FastEvaluator(const Machine& machine, Path widest) {
    reels_ = machine.reelsCount();
    lines_ = static_cast<int>(machine.lines.size());
    symbols_ = static_cast<int>(machine.slotIcons.size());
    wild_ = machine.useWild ? static_cast<std::uint8_t>(machine.wildId) : kNoWild;

    int maxScatters = 0;
    for (int r = 0; r < reels_; ++r) {
        const Reel& reel = machine.reels[static_cast<std::size_t>(r)];
        const auto n = static_cast<int>(reel.symbOrder.size());
        lengths_[r] = n;
        // Sixteen bytes per stop let one load fetch a whole window; bytes that no cell fills keep
        // the filler.
        windows_[r].assign(static_cast<std::size_t>(n) * 16, kNoSymbol);
        Window w;
        w.reels = reels_;
        for (int stop = 0; stop < n; ++stop) {
            for (int rr = 0; rr < reels_; ++rr) w.rows[rr] = machine.reels[static_cast<std::size_t>(rr)].windowSize;
            for (int c = 0; c < reel.windowSize; ++c) w.id[r][c] = cellSymbol(reel, stop, c);
            // Only this reel matters for its own expansion; the others are left empty.
            for (int rr = 0; rr < reels_; ++rr) {
                if (rr != r) w.rows[rr] = 0;
            }
            expandWilds(machine, w);
            int scatters = 0;
            for (int c = 0; c < reel.windowSize; ++c) {
                windows_[r][static_cast<std::size_t>(stop) * 16 + c] = static_cast<std::uint8_t>(w.id[r][c]);
                // Counted after the expansion, so a scatter covered by an expanding wild doesn't
                // count.
                scatters += machine.useScatter && w.id[r][c] == machine.scatterId;
            }
            windows_[r][static_cast<std::size_t>(stop) * 16 + kScatterByte] = static_cast<std::uint8_t>(scatters);
        }
        maxScatters += reel.windowSize;
        // Points into windows_[r], so that vector must not be resized from here on.
        base_[r] = windows_[r].data();
    }

    substitutes_.assign(static_cast<std::size_t>(std::max(symbols_, 16)), 0);
    for (int x = 0; x < symbols_; ++x) {
        substitutes_[static_cast<std::size_t>(x)] = machine.useWild && machine.slotIcons[static_cast<std::size_t>(x)].useWildSubstitute ? 0xFF : 0;
    }
    wildFor_.fill(kNoWild);
    for (int x = 0; x < 16 && x < symbols_; ++x) {
        if (substitutes_[static_cast<std::size_t>(x)] != 0) wildFor_[static_cast<std::size_t>(x)] = wild_;
    }

    // The best row for every (first symbol, qualifying cells), chosen exactly as the live search
    // walks the full table.
    lineResult_.assign(256 * 8, 0);
    // All three tables have 2,048 entries, enough for a whole byte of symbol and counts 0 to 7, so
    // a byte that is no symbol still reads inside and finds 0, no win. Multipliers start at 1 so
    // that a losing line leaves a product unchanged.
    linePayMult_.assign(lineResult_.size(), 1);
    lineSpinsMult_.assign(lineResult_.size(), 1);
    for (int x = 0; x < symbols_; ++x) {
        for (int count = 1; count < 8; ++count) {
            const PayLine* best = nullptr;
            for (const PayLine& row : machine.payTableFull) {
                if (row.symbolId != x || count < row.symbolCount) continue;
                // The order of the table matters: a row takes over when it beats the best so far
                // on pay or on free spins alone. After pay 50 without spins, a row of pay 10 with
                // 5 spins takes over; in the reverse order the pay of 50 does. Sorting the rows
                // would change results.
                if (!best || row.pay > best->pay || row.freeSpins > best->freeSpins) best = &row;
            }
            if (!best) continue;
            const auto code = static_cast<std::size_t>(x * 8 + count);
            // Pay 20 with 5 free spins becomes 20 + 5 × 2^32 + 2^55, and two such lines add up to
            // pay 40, 10 spins and 2 wins. The win bit keeps a matching row non-zero even if it
            // pays nothing.
            lineResult_[code] = static_cast<std::uint64_t>(best->pay) |
                                (static_cast<std::uint64_t>(best->freeSpins) << kSpinsShift) | (std::uint64_t{1} << kWinShift);
            linePayMult_[code] = best->payMult >= 2 ? best->payMult : 1;
            lineSpinsMult_[code] = best->freeSpinsMult != 0 ? best->freeSpinsMult : 1;
            multipliers_ = multipliers_ || linePayMult_[code] != 1 || lineSpinsMult_[code] != 1;
        }
    }
    // More qualifying cells never lose a match, so a line can win only from its symbol's smallest
    // winning count on; the vector path looks at no other line.
    minCountBelow_.fill(127);
    for (int x = 0; x < 16 && x < symbols_; ++x) {
        for (int count = 1; count < 8; ++count) {
            if (lineResult_[static_cast<std::size_t>(x * 8 + count)] != 0) {
                // One less than the count because the vector test is "greater than": a smallest
                // winning count of 3 is stored as 2. A symbol without wins keeps 127, which no
                // count exceeds.
                minCountBelow_[static_cast<std::size_t>(x)] = static_cast<std::int8_t>(count - 1);
                break;
            }
        }
    }

    // Pays and free spins per (winning count, first symbol) as byte tables, so the vector path can look
    // them up with shuffles and add them without a branch per line.
    sumsInVectors_ = !multipliers_ && symbols_ <= 16;
    // Above the counts a line can reach, so without a winning row the vector loops over counts
    // look nothing up.
    minWinCount_ = 8;
    for (int x = 0; x < 16 && x < symbols_; ++x) {
        for (int count = 1; count < 8; ++count) {
            const std::uint64_t r = lineResult_[static_cast<std::size_t>(x * 8 + count)];
            if (r == 0) continue;
            minWinCount_ = std::min(minWinCount_, count);
            const auto pay = static_cast<std::uint32_t>(r & 0xFFFFFFFFu);
            const auto spins = static_cast<std::uint32_t>((r >> kSpinsShift) & kSpinsMask);
            // The 128-bit path adds pays as signed 16-bit values, and free spins travel in one
            // byte. A single larger value turns vector sums off for the whole machine, and
            // finish() or the scalar loop adds up the packed results instead.
            if (pay > 32767 || spins > 255) sumsInVectors_ = false;
            payLow_[count][x] = static_cast<std::uint8_t>(pay & 0xFF);
            payHigh_[count][x] = static_cast<std::uint8_t>(pay >> 8);
            spinsByte_[count][x] = static_cast<std::uint8_t>(spins);
        }
    }

    // What the scatters add for every count in the window, so that a spin looks it up without a
    // branch: a scatter win comes in a few spins in a hundred, too irregular to predict.
    scatterResult_.assign(static_cast<std::size_t>(maxScatters) + 1, SpinResult{});
    if (machine.useScatter) {
        for (const ScatterPay& row : machine.scatterPayTable) {
            const int c = row.scattersCount;
            // Rows for no scatters, or for more than the windows can show, are skipped; the latter
            // would index past the table.
            if (c <= 0 || c > maxScatters) continue;
            SpinResult& out = scatterResult_[static_cast<std::size_t>(c)];  // a later row for the count wins
            out.scatterWin = true;
            // A scatter pays per total bet: its pay times the lines played.
            out.scatterPay = static_cast<std::uint32_t>(row.pay) * static_cast<std::uint32_t>(lines_);
            out.freeSpins = static_cast<std::uint32_t>(row.freeSpins);
            out.payMult = row.payMult >= 2 ? row.payMult : 1;
            out.freeSpinsMult = row.freeSpinsMult >= 2 ? row.freeSpinsMult : 1;
        }
    }
    // addScatter() applies multipliers only when this flag is set, so scatter rows have to raise
    // it as well as line rows.
    for (const ScatterPay& row : machine.scatterPayTable) {
        multipliers_ = multipliers_ || row.payMult >= 2 || row.freeSpinsMult >= 2;
    }

    for (const LineDef& line : machine.lines) {
        std::vector<std::uint8_t> cells(line.cells.begin(), line.cells.end());
        lineCells_.push_back(std::move(cells));
    }
    blocks_ = (lines_ + kLanes - 1) / kLanes;
    cellIndex_.assign(static_cast<std::size_t>(blocks_), {});
    laneValid_.assign(static_cast<std::size_t>(blocks_), {});
    for (int b = 0; b < blocks_; ++b) {
        for (int r = 0; r < kMaxReels; ++r) cellIndex_[b][r].fill(kMissingCell);
        for (int lane = 0; lane < kLanes; ++lane) {
            const int l = b * kLanes + lane;
            if (l >= lines_) continue;
            // Without this mask an unused lane would look like a full match, since its cells all
            // read the same filler byte. With 20 lines the second block has 4 valid lanes and 12
            // unused ones.
            laneValid_[b][lane] = 0xFF;
            for (std::size_t r = 0; r < lineCells_[l].size(); ++r) cellIndex_[b][r][lane] = lineCells_[l][r];
        }
    }

#ifdef SLOTS_HAVE_X86
    // A shuffle index picks one of 16 bytes, hence at most 16 symbols, and run() has room for the
    // codes of 256 lines.
    simd_ = widest != Path::Plain && symbols_ <= 16 && lines_ <= 256 && __builtin_cpu_supports("ssse3");
    // run256() has no way through finish(), so it needs the sums in vectors. Path::Ways allows
    // this path too, for when ways_ is empty.
    wide_ = (widest == Path::Vector256 || widest == Path::Ways) && simd_ && sumsInVectors_ && __builtin_cpu_supports("avx2");
    for (int b = 0; b < (lines_ + 31) / 32; ++b) {
        std::array<std::array<std::uint8_t, 32>, kMaxReels> idx{};
        std::array<std::uint8_t, 32> valid{};
        for (int half = 0; half < 2; ++half) {
            // Joins the 16-line blocks 2b and 2b + 1; an odd last block is paired with lanes
            // marked invalid.
            const int b16 = b * 2 + half;
            for (int r = 0; r < kMaxReels; ++r) {
                for (int lane = 0; lane < kLanes; ++lane) {
                    idx[r][half * kLanes + lane] = b16 < blocks_ ? cellIndex_[b16][r][lane] : kMissingCell;
                }
            }
            for (int lane = 0; lane < kLanes; ++lane) valid[half * kLanes + lane] = b16 < blocks_ ? laneValid_[b16][lane] : 0;
        }
        cellIndex32_.push_back(idx);
        laneValid32_.push_back(valid);
    }
#endif
    if (widest == Path::Ways) ways_ = WaysTable::build(machine, *this);
}

// Adds up the lines marked in `candidates`, finding each result by its code byte. run() comes here
// when the sums can't be done in vectors. It handles at most 256 lines, so the 9-bit win field
// can't overflow.
SpinResult FastEvaluator::finish(const std::uint8_t* codes, const std::uint16_t* candidates,
                                 std::uint32_t scatters) const {
    SpinResult result;
    std::uint64_t sum = 0;
    for (int b = 0; b < blocks_; ++b) {
        // Clearing the lowest set bit visits just the marked lanes: binary 1010 gives lane 1, then
        // lane 3.
        for (unsigned bits = candidates[b]; bits != 0; bits &= bits - 1) {
            sum += lineResult_[codes[b * kLanes + std::countr_zero(bits)]];
        }
    }
    result.linePay = static_cast<std::uint32_t>(sum & 0xFFFFFFFFu);
    result.freeSpins = static_cast<std::uint32_t>((sum >> kSpinsShift) & kSpinsMask);
    result.winLines = static_cast<std::uint32_t>(sum >> kWinShift);
    // Multipliers combine as a product, which the packed sum can't carry: winning lines with 2 and
    // 3 give 6.
    if (multipliers_) {
        for (int b = 0; b < blocks_; ++b) {
            for (unsigned bits = candidates[b]; bits != 0; bits &= bits - 1) {
                const std::uint8_t code = codes[b * kLanes + std::countr_zero(bits)];
                result.payMult *= linePayMult_[code];
                result.freeSpinsMult *= lineSpinsMult_[code];
            }
        }
    }
    addScatter(result, scatters);
    return result;
}

// Overwrites the scatter fields but adds to the free spins and multiplies into the multipliers, so
// the line part has to be filled in first. `scatters` is the sum of the windows' last bytes, which
// can't exceed the table's last index.
void FastEvaluator::addScatter(SpinResult& result, std::uint32_t scatters) const {
    const SpinResult& s = scatterResult_[scatters];
    result.scatterWin = s.scatterWin;
    result.scatterPay = s.scatterPay;
    result.freeSpins += s.freeSpins;
    if (multipliers_) {
        result.payMult *= s.payMult;
        result.freeSpinsMult *= s.freeSpinsMult;
    }
}

// The scoring code behind FastEvaluator, as templates on the reel count. run(), run256() and
// ways() score one spin and are forced inline; the eval and chains functions around the first two
// carry the instruction set, so ordinary code can call them once the constructor has chosen a
// path.
struct FastKernel {
#ifdef SLOTS_HAVE_X86
    // Sixteen lines at a time: a byte shuffle reads each line's cell on a reel from that reel's
    // window, and the qualifying cells are counted lane by lane. The reel count is a template
    // argument so the windows stay in registers.
    template <int R>
    __attribute__((target("ssse3"), always_inline)) static inline SpinResult run(const FastEvaluator& e,
                                                                                 const int* stops) {
        const __m128i one = _mm_set1_epi8(1);
        const __m128i wildFor = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e.wildFor_.data()));
        const __m128i minBelow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e.minCountBelow_.data()));
        __m128i win[R];
        std::uint32_t scatters = 0;
        for (int r = 0; r < R; ++r) {
            const std::uint8_t* w = e.base_[r] + static_cast<std::size_t>(stops[r]) * 16;
            win[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
            scatters += w[kScatterByte];
        }
        alignas(16) std::uint8_t codes[256];
        std::uint16_t candidates[16];
        const bool sums = e.sumsInVectors_;
        const __m128i zero = _mm_setzero_si128();
        const __m128i ones16 = _mm_set1_epi16(1);
        __m128i payAcc = zero;
        __m128i spinsAcc = zero;
        std::uint32_t winLines = 0;
        for (int b = 0; b < e.blocks_; ++b) {
            const auto& idx = e.cellIndex_[static_cast<std::size_t>(b)];
            const __m128i x =
                _mm_shuffle_epi8(win[0], _mm_loadu_si128(reinterpret_cast<const __m128i*>(idx[0].data())));
            const __m128i wx = _mm_shuffle_epi8(wildFor, x);  // as in the 256-bit search
            __m128i count = one;
            for (int r = 1; r < R; ++r) {
                const __m128i c =
                    _mm_shuffle_epi8(win[r], _mm_loadu_si128(reinterpret_cast<const __m128i*>(idx[r].data())));
                // A match compares to 0xFF, which is -1, so subtracting adds 1 to a count that
                // starts at 1 for the first cell. The OR keeps a cell that passes both tests from
                // counting twice. Matches needn't be adjacent: A B A wild A, with a wild that
                // stands in for A, counts 4.
                count = _mm_sub_epi8(count, _mm_or_si128(_mm_cmpeq_epi8(c, x), _mm_cmpeq_epi8(c, wx)));
            }
            // Three doublings make x × 8, as there is no shift for byte lanes. A symbol up to 15
            // and a count up to 5 give at most 125, which fits the byte.
            __m128i x8 = _mm_add_epi8(x, x);
            x8 = _mm_add_epi8(x8, x8);
            x8 = _mm_add_epi8(x8, x8);
            const __m128i valid =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(e.laneValid_[static_cast<std::size_t>(b)].data()));
            const __m128i may = _mm_and_si128(_mm_cmpgt_epi8(count, _mm_shuffle_epi8(minBelow, x)), valid);
            if (sums) {
                __m128i low = zero;
                __m128i high = zero;
                __m128i spins = zero;
                // A lane has a single count, so it passes the mask for at most one c and the ORs
                // can't mix two pays.
                for (int c = e.minWinCount_; c <= R; ++c) {
                    const __m128i m = _mm_and_si128(_mm_cmpeq_epi8(count, _mm_set1_epi8(static_cast<char>(c))), may);
                    const auto* lowTable = reinterpret_cast<const __m128i*>(e.payLow_[c].data());
                    const auto* highTable = reinterpret_cast<const __m128i*>(e.payHigh_[c].data());
                    const auto* spinsTable = reinterpret_cast<const __m128i*>(e.spinsByte_[c].data());
                    low = _mm_or_si128(low, _mm_and_si128(_mm_shuffle_epi8(_mm_loadu_si128(lowTable), x), m));
                    high = _mm_or_si128(high, _mm_and_si128(_mm_shuffle_epi8(_mm_loadu_si128(highTable), x), m));
                    spins = _mm_or_si128(spins, _mm_and_si128(_mm_shuffle_epi8(_mm_loadu_si128(spinsTable), x), m));
                }
                // Interleaving the low and high bytes forms 16-bit pays, and multiplying by 1 adds
                // neighbours into 32-bit lanes. Even 256 lines of 32,767 stay far below their
                // limit.
                payAcc = _mm_add_epi32(payAcc, _mm_madd_epi16(_mm_unpacklo_epi8(low, high), ones16));
                payAcc = _mm_add_epi32(payAcc, _mm_madd_epi16(_mm_unpackhi_epi8(low, high), ones16));
                spinsAcc = _mm_add_epi64(spinsAcc, _mm_sad_epu8(spins, zero));
                winLines += static_cast<std::uint32_t>(std::popcount(static_cast<unsigned>(_mm_movemask_epi8(may))));
            } else {
                _mm_store_si128(reinterpret_cast<__m128i*>(codes + b * kLanes), _mm_add_epi8(x8, count));
                candidates[b] = static_cast<std::uint16_t>(_mm_movemask_epi8(may));
            }
        }
        if (!sums) return e.finish(codes, candidates, scatters);
        alignas(16) std::uint32_t pays[4];
        alignas(16) std::uint64_t spinSums[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(pays), payAcc);
        _mm_store_si128(reinterpret_cast<__m128i*>(spinSums), spinsAcc);
        SpinResult result;
        result.linePay = pays[0] + pays[1] + pays[2] + pays[3];
        result.freeSpins = static_cast<std::uint32_t>(spinSums[0] + spinSums[1]);
        result.winLines = winLines;
        e.addScatter(result, scatters);
        return result;
    }

    static __attribute__((target("avx2"), always_inline)) inline __m256i both(const void* sixteenBytes) {
        return _mm256_broadcastsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(sixteenBytes)));
    }

    // The same search over 32 lines at a time where the processor has 256-bit shuffles; the shuffles
    // work within each 128-bit half, so every window and table is repeated in both halves.
    // OneBlock: the machine has at most 32 lines, so the loop over blocks goes and the windows stay
    // in registers.
    template <int R, bool OneBlock = false>
    __attribute__((target("avx2"), always_inline)) static inline SpinResult run256(const FastEvaluator& e,
                                                                                   const int* stops) {
        const __m256i one = _mm256_set1_epi8(1);
        const __m256i wildFor = both(e.wildFor_.data());
        const __m256i minBelow = both(e.minCountBelow_.data());
        const __m256i zero = _mm256_setzero_si256();
        __m256i win[R];
        std::uint32_t scatters = 0;
        for (int r = 0; r < R; ++r) {
            const std::uint8_t* w = e.base_[r] + static_cast<std::size_t>(stops[r]) * 16;
            win[r] = both(w);
            scatters += w[kScatterByte];
        }
        __m256i payAcc = zero;
        __m256i spinsAcc = zero;
        std::uint32_t winLines = 0;
        // OneBlock requires cellIndex32_ to have exactly one entry, as chains256() checks; with
        // more, later lines would be left out.
        const std::size_t blocks = OneBlock ? 1 : e.cellIndex32_.size();
        for (std::size_t b = 0; b < blocks; ++b) {
            const auto& idx = e.cellIndex32_[b];
            const __m256i x = _mm256_shuffle_epi8(win[0], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx[0].data())));
            // The wild where it stands in for the line's symbol, else a value no cell holds.
            const __m256i wx = _mm256_shuffle_epi8(wildFor, x);
            __m256i count = one;
            for (int r = 1; r < R; ++r) {
                const __m256i c =
                    _mm256_shuffle_epi8(win[r], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx[r].data())));
                count = _mm256_sub_epi8(count, _mm256_or_si256(_mm256_cmpeq_epi8(c, x), _mm256_cmpeq_epi8(c, wx)));
            }
            const __m256i valid = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e.laneValid32_[b].data()));
            const __m256i may = _mm256_and_si256(_mm256_cmpgt_epi8(count, _mm256_shuffle_epi8(minBelow, x)), valid);
            __m256i low = zero;
            __m256i high = zero;
            __m256i spins = zero;
#pragma GCC unroll 8
            for (int c = 1; c <= R; ++c) {
                // Skipped here rather than at the loop's start, so that the trip count stays the
                // constant R and the loop can unroll.
                if (c < e.minWinCount_) continue;
                const __m256i m = _mm256_and_si256(_mm256_cmpeq_epi8(count, _mm256_set1_epi8(static_cast<char>(c))), may);
                low = _mm256_or_si256(low, _mm256_and_si256(_mm256_shuffle_epi8(both(e.payLow_[c].data()), x), m));
                high = _mm256_or_si256(high, _mm256_and_si256(_mm256_shuffle_epi8(both(e.payHigh_[c].data()), x), m));
                spins = _mm256_or_si256(spins, _mm256_and_si256(_mm256_shuffle_epi8(both(e.spinsByte_[c].data()), x), m));
            }
            // Byte sums of the low and high pay bytes: pay = low + 256 × high, summed lane by lane.
            payAcc = _mm256_add_epi64(payAcc, _mm256_sad_epu8(low, zero));
            // The shift by 8 is the × 256. Pays of 300 and 20 give a low sum of 44 + 20 = 64 and a
            // high sum of 1, so 64 + 256 = 320.
            payAcc = _mm256_add_epi64(payAcc, _mm256_slli_epi64(_mm256_sad_epu8(high, zero), 8));
            spinsAcc = _mm256_add_epi64(spinsAcc, _mm256_sad_epu8(spins, zero));
            winLines += static_cast<std::uint32_t>(std::popcount(static_cast<unsigned>(_mm256_movemask_epi8(may))));
        }
        // Four 64-bit lanes of each sum, folded without a trip through memory.
        const __m128i pay2 = _mm_add_epi64(_mm256_castsi256_si128(payAcc), _mm256_extracti128_si256(payAcc, 1));
        const __m128i spins2 = _mm_add_epi64(_mm256_castsi256_si128(spinsAcc), _mm256_extracti128_si256(spinsAcc, 1));
        // Regroups the halves so that one addition leaves the pay in the low 64 bits and the free
        // spins in the high ones.
        const __m128i sums = _mm_add_epi64(_mm_unpacklo_epi64(pay2, spins2), _mm_unpackhi_epi64(pay2, spins2));
        SpinResult result;
        result.linePay = static_cast<std::uint32_t>(_mm_cvtsi128_si64(sums));
        result.freeSpins = static_cast<std::uint32_t>(_mm_extract_epi64(sums, 1));
        result.winLines = winLines;
        // This path serves only machines without multipliers.
        const SpinResult& s = e.scatterResult_[scatters];
        result.scatterWin = s.scatterWin;
        result.scatterPay = s.scatterPay;
        result.freeSpins += s.freeSpins;
        return result;
    }

    // Not forced inline, because evaluate() carries no SSSE3 target itself and so can't absorb
    // run() directly.
    template <int R>
    __attribute__((target("ssse3"))) static SpinResult eval128(const FastEvaluator& e, const int* stops) {
        return run<R>(e, stops);
    }

    template <int R>
    __attribute__((target("avx2"))) static SpinResult eval256(const FastEvaluator& e, const int* stops) {
        return run256<R>(e, stops);
    }

    // Drawing and scoring are compiled as one SSSE3 loop: `flatten` pulls the calls in, and the
    // lambda repeats the target so that run() can be inlined into it.
    template <int R>
    __attribute__((target("ssse3"), flatten)) static void chains128(const FastEvaluator& e, StopDraws& draws,
                                                                    std::uint64_t maxSpins, std::span<ChainResult> results) {
        playChainsWith<R>(e.lengths_, draws, maxSpins, results,
                          [&](const int* stops) __attribute__((target("ssse3"))) { return run<R>(e, stops); });
    }

    template <int R>
    __attribute__((target("avx2"), flatten)) static void chains256(const FastEvaluator& e, StopDraws& draws,
                                                                   std::uint64_t maxSpins, std::span<ChainResult> results) {
        if (e.cellIndex32_.size() == 1) {
            return playChainsWith<R>(e.lengths_, draws, maxSpins, results,
                                     [&](const int* stops) __attribute__((target("avx2"))) { return run256<R, true>(e, stops); });
        }
        playChainsWith<R>(e.lengths_, draws, maxSpins, results,
                          [&](const int* stops) __attribute__((target("avx2"))) { return run256<R>(e, stops); });
    }
#endif

    // One spin of a machine whose lines are every path: the lines by table, the scatters by count.
    template <int R>
    __attribute__((always_inline)) static inline SpinResult ways(const FastEvaluator& e, const int* stops) {
        std::uint32_t scatters = 0;
        for (int r = 0; r < R; ++r) scatters += e.base_[r][static_cast<std::size_t>(stops[r]) * 16 + kScatterByte];
        // Takes the first reel's window bytes and the stops. The result covers the lines alone, so
        // scatters are counted from the windows and added afterwards.
        const WaysTable::Lines lines = e.ways_->lines<R>(e.base_[0] + static_cast<std::size_t>(stops[0]) * 16, stops);
        SpinResult result;
        result.linePay = lines.pay;
        result.freeSpins = lines.spins;
        result.winLines = lines.wins;
        result.payMult = lines.payMult;
        result.freeSpinsMult = lines.spinsMult;
        e.addScatter(result, scatters);
        return result;
    }
};

SpinResult FastEvaluator::evaluateWays(const int* stops) const {
    return withReels(reels_, [&](auto reels) { return FastKernel::ways<reels()>(*this, stops); });
}

ChainResult FastEvaluator::playChain(StopDraws& draws, std::uint64_t maxSpins) const {
    ChainResult out;
    playChains(draws, maxSpins, std::span<ChainResult>(&out, 1));
    return out;
}

// Picks the path once for the whole batch, in the same order as evaluate(). `draws` is advanced,
// and each element of `results` is overwritten with one chain.
void FastEvaluator::playChains(StopDraws& draws, std::uint64_t maxSpins, std::span<ChainResult> results) const {
    withReels(reels_, [&](auto reels) {
        constexpr int reelCount = reels();
        if (ways_) {
            return playChainsWith<reelCount>(lengths_, draws, maxSpins, results, [&](const int* stops) {
                return FastKernel::ways<reelCount>(*this, stops);
            });
        }
#ifdef SLOTS_HAVE_X86
        if (wide_) return FastKernel::chains256<reelCount>(*this, draws, maxSpins, results);
        if (simd_) return FastKernel::chains128<reelCount>(*this, draws, maxSpins, results);
#endif
        playChainsWith<reelCount>(lengths_, draws, maxSpins, results,
                                  [&](const int* stops) { return evaluatePlain(stops); });
    });
}

// The same loop with scoring replaced by the parity of the stops, so that what remains is mostly
// the drawing. The limit of 1 gives one spin per result. Stops 3, 7 and 1 sum to 11 and leave
// linePay at 1.
void FastEvaluator::drawChains(StopDraws& draws, std::span<ChainResult> results) const {
    withReels(reels_, [&](auto reels) {
        playChainsWith<reels()>(lengths_, draws, 1, results, [reels](const int* stops) {
            SpinResult result;  // something of every stop, so that no draw is left out
            for (int r = 0; r < reels(); ++r) result.linePay += static_cast<std::uint32_t>(stops[r]);
            result.linePay &= 1;
            return result;
        });
    });
}

// `stops` needs one entry per reel, from 0 to that reel's length less one; the kernels turn them
// into window offsets without a check.
SpinResult FastEvaluator::evaluate(std::span<const int> stops) const {
    if (ways_) return evaluateWays(stops.data());
#ifdef SLOTS_HAVE_X86
    if (wide_) return withReels(reels_, [&](auto reels) { return FastKernel::eval256<reels()>(*this, stops.data()); });
    if (simd_) return withReels(reels_, [&](auto reels) { return FastKernel::eval128<reels()>(*this, stops.data()); });
#endif
    return evaluatePlain(stops.data());
}

// The same counting in scalar code, one line at a time. It has no limit of 16 symbols or 256
// lines, so it takes what the vector paths refuse, and it also runs when Path::Plain is asked for.
SpinResult FastEvaluator::evaluatePlain(const int* stops) const {
    const std::uint8_t* windows[kMaxReels];
    std::uint32_t scatters = 0;
    for (int r = 0; r < reels_; ++r) {
        windows[r] = windowOf(r, stops[static_cast<std::size_t>(r)]);
        scatters += windows[r][kScatterByte];
    }
    SpinResult result;
    std::uint64_t sum = 0;
    std::uint32_t wins = 0;
    for (int l = 0; l < lines_; ++l) {
        const auto& cells = lineCells_[static_cast<std::size_t>(l)];
        const std::uint8_t x = windows[0][cells[0]];
        // The bound covers a byte beyond the table, which is no symbol: it gets no wild, and its
        // lookup below finds no win.
        const bool sub = x < substitutes_.size() && substitutes_[x] != 0;
        int count = 1;
        for (std::size_t r = 1; r < cells.size(); ++r) {
            const std::uint8_t c = windows[r][cells[r]];
            // Matches count wherever they stand on the line. If the first cell is itself the wild,
            // other wilds match it but ordinary symbols don't.
            count += c == x || (sub && c == wild_);
        }
        const auto code = static_cast<std::size_t>(x) * 8 + static_cast<std::size_t>(count);
        const std::uint64_t packed = lineResult_[code];
        // This path serves machines with thousands of lines: wins are counted outside the packing.
        sum += packed & ((std::uint64_t{1} << kWinShift) - 1);
        wins += static_cast<std::uint32_t>(packed >> kWinShift);
        // Losing lines hold 1 in both tables, so no test for a win is needed here.
        if (multipliers_) {
            result.payMult *= linePayMult_[code];
            result.freeSpinsMult *= lineSpinsMult_[code];
        }
    }
    result.linePay = static_cast<std::uint32_t>(sum & 0xFFFFFFFFu);
    result.freeSpins = static_cast<std::uint32_t>((sum >> kSpinsShift) & kSpinsMask);
    result.winLines = wins;
    addScatter(result, scatters);
    return result;
}

}  // namespace slots
