#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "slot/machine.hpp"

namespace slots {

class FastEvaluator;

// The line part of a spin on a machine whose lines are every path of one cell per reel ("ways"). A
// line's result depends only on its first cell's symbol and on how many further cells qualify for
// it, and over all paths those counts multiply out reel by reel: a first cell showing x with q_r
// qualifying cells on reel r heads Π((rows_r − q_r) + q_r·z) lines, the power of z being the count.
// So what all the lines through one first cell pay is a table lookup by x and (q_1 … q_n), and a
// spin costs a few lookups per cell of the first reel instead of one search per line.
class WaysTable {
public:
    // Empty when the machine's lines are not every path, or the table would be too large.
    [[nodiscard]] static std::optional<WaysTable> build(const Machine& machine, const FastEvaluator& fast);

    struct Lines {
        std::uint32_t pay = 0;
        std::uint32_t spins = 0;
        std::uint32_t wins = 0;
        std::int64_t payMult = 1;
        std::int64_t spinsMult = 1;
    };

    // `firstWindow` is the first reel's cells; `stops` every reel's stop. R is the number of reels.
    template <int R>
    [[nodiscard]] __attribute__((always_inline)) Lines lines(const std::uint8_t* firstWindow, const int* stops) const {
        std::array<const std::uint16_t*, R> at{};
        for (int r = 1; r < R; ++r) at[r] = offset_[r].data() + static_cast<std::size_t>(stops[r]) * symbols_;
        std::uint64_t sum = 0;
        Lines out;
        for (int c = 0; c < firstRows_; ++c) {
            const std::uint8_t x = firstWindow[c];
            std::size_t index = static_cast<std::size_t>(x) * entriesPerSymbol_;
            for (int r = 1; r < R; ++r) index += at[r][x];
            sum += packed_[index];
            if (multipliers_) {
                out.payMult *= payMult_[index];
                out.spinsMult *= spinsMult_[index];
            }
        }
        out.pay = static_cast<std::uint32_t>(sum & kPayMask);
        out.spins = static_cast<std::uint32_t>((sum >> kSpinsShift) & kSpinsMask);
        out.wins = static_cast<std::uint32_t>(sum >> kWinsShift);
        return out;
    }

    [[nodiscard]] bool multipliers() const { return multipliers_; }

private:
    // Pay, free spins and winning lines packed so that sums add field by field; the loader's limits
    // (4,096 lines, pay 100,000, 1,000 free spins) keep each sum inside its field.
    static constexpr int kSpinsShift = 29;
    static constexpr int kWinsShift = 51;
    static constexpr std::uint64_t kPayMask = (std::uint64_t{1} << kSpinsShift) - 1;
    static constexpr std::uint64_t kSpinsMask = (std::uint64_t{1} << (kWinsShift - kSpinsShift)) - 1;

    int reels_ = 0;
    int symbols_ = 0;
    int firstRows_ = 0;
    std::size_t entriesPerSymbol_ = 0;
    bool multipliers_ = false;
    // Per reel after the first, per stop and symbol: that reel's qualifying count times its stride.
    std::array<std::vector<std::uint16_t>, kMaxReels> offset_;
    std::vector<std::uint64_t> packed_;
    std::vector<std::int64_t> payMult_;
    std::vector<std::int64_t> spinsMult_;
};

}  // namespace slots
