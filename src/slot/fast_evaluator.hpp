#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "slot/machine.hpp"
#include "slot/stop_draws.hpp"
#include "slot/ways_table.hpp"
#include "slot/window.hpp"

namespace slots {

// What one spin pays under the live rules, in coins per unit of line bet.
struct SpinResult {
    std::uint32_t linePay = 0;
    std::uint32_t scatterPay = 0;  // the scatter row's pay times the lines played
    std::uint32_t freeSpins = 0;  // before the free-spin multiplier
    std::uint32_t winLines = 0;
    bool scatterWin = false;
    std::int64_t payMult = 1;
    std::int64_t freeSpinsMult = 1;

    [[nodiscard]] bool anyWin() const { return winLines > 0 || scatterWin; }
    [[nodiscard]] std::int64_t coins() const { return (static_cast<std::int64_t>(linePay) + scatterPay) * payMult; }
    [[nodiscard]] std::int64_t spins() const { return static_cast<std::int64_t>(freeSpins) * freeSpinsMult; }
};

// One paid spin with all the free spins it brought.
struct ChainResult {
    std::int64_t coins = 0;
    std::uint64_t spins = 0;
    std::uint64_t hits = 0;  // spins with any win
};

// The win search compiled for speed: every reel's window is precomputed per stop (with expanding
// wilds already applied), and a line's result depends only on the symbol in its first cell and how
// many cells qualify for it, so the whole pay table folds into one small lookup table. All lines are
// selected. Results are identical to WinController's; the tests hold it to that.
class FastEvaluator {
public:
    // The widest instructions the evaluator may use; tests hold every path to the same results.
    // Ways: machines whose lines are every path through the window count them by table (WaysTable).
    enum class Path { Plain, Vector128, Vector256, Ways };

    explicit FastEvaluator(const Machine& machine, Path widest = Path::Ways);
    FastEvaluator(const FastEvaluator&) = delete;
    FastEvaluator& operator=(const FastEvaluator&) = delete;

    [[nodiscard]] SpinResult evaluate(std::span<const int> stops) const;
    // Plays a paid spin and then its free spins, at most `maxSpins` in all; the simulation's loop.
    [[nodiscard]] ChainResult playChain(StopDraws& draws, std::uint64_t maxSpins) const;
    // The same for a batch of paid spins, one result each.
    void playChains(StopDraws& draws, std::uint64_t maxSpins, std::span<ChainResult> results) const;
    // The same loop drawing the stops of one spin per result and scoring nothing: the floor under it.
    void drawChains(StopDraws& draws, std::span<ChainResult> results) const;
    [[nodiscard]] int reelsCount() const { return reels_; }
    [[nodiscard]] int stripLength(int reel) const { return lengths_[static_cast<std::size_t>(reel)]; }
    [[nodiscard]] int linesCount() const { return lines_; }
    [[nodiscard]] bool vectorised() const { return simd_; }
    [[nodiscard]] Path path() const {
        return ways_ ? Path::Ways : wide_ ? Path::Vector256 : simd_ ? Path::Vector128 : Path::Plain;
    }

    // Window cells of a reel on a stop after the wild feature has changed them; for the exact maths.
    [[nodiscard]] const std::uint8_t* windowOf(int reel, int stop) const {
        return windows_[static_cast<std::size_t>(reel)].data() + static_cast<std::size_t>(stop) * 16;
    }
    [[nodiscard]] int scattersOf(int reel, int stop) const { return windowOf(reel, stop)[15]; }

    static constexpr std::uint8_t kNoSymbol = 0xFE;

private:
    friend struct FastKernel;
    SpinResult finish(const std::uint8_t* codes, const std::uint16_t* candidates, std::uint32_t scatters) const;
    void addScatter(SpinResult& result, std::uint32_t scatters) const;

    int reels_ = 0;
    int lines_ = 0;
    int blocks_ = 0;
    bool simd_ = false;
    bool wide_ = false;
    bool multipliers_ = false;
    std::uint8_t wild_ = kNoSymbol;
    std::array<int, kMaxReels> lengths_{};
    // 16 bytes per stop: the cells, then filler, and the scatter count in the last byte.
    std::array<std::vector<std::uint8_t>, kMaxReels> windows_;
    std::array<const std::uint8_t*, kMaxReels> base_{};
    // Per block of 16 lines and reel: the cell each lane reads (14 = none).
    std::vector<std::array<std::array<std::uint8_t, 16>, kMaxReels>> cellIndex_;
    std::vector<std::array<std::uint8_t, 16>> laneValid_;
    std::vector<std::array<std::array<std::uint8_t, 32>, kMaxReels>> cellIndex32_;
    std::vector<std::array<std::uint8_t, 32>> laneValid32_;
    bool sumsInVectors_ = false;
    int minWinCount_ = 8;
    std::array<std::array<std::uint8_t, 16>, 8> payLow_{};
    std::array<std::array<std::uint8_t, 16>, 8> payHigh_{};
    std::array<std::array<std::uint8_t, 16>, 8> spinsByte_{};
    std::array<std::int8_t, 16> minCountBelow_{};  // per symbol: smallest winning count - 1
    std::vector<std::uint8_t> substitutes_;  // 0xFF where the wild may stand in for the symbol
    std::array<std::uint8_t, 16> wildFor_{};  // per symbol: the wild where it may stand in, else no cell's value
    // Per code (symbol * 8 + qualifying cells): the line's pay, free spins and a win, packed.
    std::vector<std::uint64_t> lineResult_;
    std::vector<std::int32_t> linePayMult_;
    std::vector<std::int32_t> lineSpinsMult_;
    // Per scatter count in the window: what the scatter row for it adds to the spin (nothing without one).
    std::vector<SpinResult> scatterResult_;
    std::vector<std::vector<std::uint8_t>> lineCells_;  // the scalar path
    int symbols_ = 0;
    std::optional<WaysTable> ways_;
    [[nodiscard]] SpinResult evaluateWays(const int* stops) const;
    [[nodiscard]] SpinResult evaluatePlain(const int* stops) const;
};

// Applies the expanding wild: every reel whose window shows the wild becomes all wild.
void expandWilds(const Machine& machine, Window& window);

}  // namespace slots
