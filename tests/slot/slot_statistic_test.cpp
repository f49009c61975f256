#include <gtest/gtest.h>

#include "slot/slot_statistic.hpp"

namespace slots {
namespace {

// A long session keeps the last spins' figures only: past the cap, each new spin drops the oldest,
// so the list holds the same memory after ten thousand spins as after a million.
TEST(SlotStatisticList, KeepsTheNewestRecordsUpToTheCap) {
    SlotStatistic::clear();
    constexpr std::size_t extra = 250;
    for (std::size_t i = 0; i < SlotStatistic::kMaxRecords + extra; ++i) {
        StatisticData record;
        record.bet = static_cast<double>(i);
        record.lineWins.resize(i % 3);
        SlotStatistic::add(std::move(record));
        ASSERT_LE(SlotStatistic::list().size(), SlotStatistic::kMaxRecords);
    }
    const auto& list = SlotStatistic::list();
    ASSERT_EQ(list.size(), SlotStatistic::kMaxRecords);
    EXPECT_EQ(list.front().bet, static_cast<double>(extra));
    EXPECT_EQ(list.back().bet, static_cast<double>(SlotStatistic::kMaxRecords + extra - 1));
    SlotStatistic::clear();
    EXPECT_TRUE(SlotStatistic::list().empty());
}

}  // namespace
}  // namespace slots
