/*
 * Keeps the recent spins' figures in one process-wide record, together with the balance at the
 * first of them; clear() drops both, so the next add() notes a new starting balance.
 */
#include "slot/slot_statistic.hpp"

#include <utility>

#include "progress/coin_helper.hpp"

namespace slots {

namespace {
struct Records {
    std::deque<StatisticData> list;
    std::optional<std::int64_t> startCoins;
};
Records& records() {
    static Records r;
    return r;
}
}  // namespace

void SlotStatistic::add(StatisticData record) {
    Records& r = records();
    // Later records leave this balance alone, even after the first one has been dropped.
    if (!r.startCoins) r.startCoins = CoinHelper::coins();
    r.list.push_back(std::move(record));
    while (r.list.size() > kMaxRecords) r.list.pop_front();
}

const std::deque<StatisticData>& SlotStatistic::list() {
    return records().list;
}

std::int64_t SlotStatistic::startCoins() {
    return records().startCoins.value_or(0);
}

void SlotStatistic::clear() {
    records() = Records{};
}

}  // namespace slots
