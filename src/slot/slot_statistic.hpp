#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "slot/win_evaluator.hpp"

namespace slots {

// One spin's figures for the designers.
struct StatisticData {
    double bet = 0.0;
    double winCoins = 0.0;
    bool isFreeSpin = false;
    std::vector<WinData> lineWins;
    std::optional<WinData> scatterWin;
    std::vector<WinData> jpWins;
};

// The spins of the run, the oldest dropped past kMaxRecords. Kept in memory only.
class SlotStatistic {
  public:
    static constexpr std::size_t kMaxRecords = 10000;
    static void add(StatisticData record);
    [[nodiscard]] static const std::deque<StatisticData>& list();
    // The balance when the first record was added.
    [[nodiscard]] static std::int64_t startCoins();
    static void clear();
};

}  // namespace slots
