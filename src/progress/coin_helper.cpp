#include "progress/coin_helper.hpp"

#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"
#include "platform/store/protected_value.hpp"
#include "progress/coin_sum.hpp"

namespace slots {

namespace {
ProtectedValue<std::int64_t>& balance() {
    static ProtectedValue<std::int64_t> value(CoinHelper::kDefaultCoins);
    return value;
}

void persist() {
    protectedPrefs().setLong(CoinHelper::kCoinsKey, balance().get());
    if (!protectedPrefs().save()) log::error("coins: the balance could not be saved; it is kept for the next save");
}
}  // namespace

void CoinHelper::initCoins() {
    // A balance that was saved but fails its seal (and so does its copy) is no first start: it is
    // worth no coins, never the new player's million.
    const std::int64_t fallback = protectedPrefs().failedSeal(kCoinsKey) ? 0 : kDefaultCoins;
    balance().set(protectedPrefs().getLong(kCoinsKey, fallback));
}

std::int64_t CoinHelper::coins() { return balance().get(); }

void CoinHelper::update(std::int64_t amount) {
    if (amount == 0) return;
    balance().set(coins::add(balance().get(), amount));
    persist();
}

void CoinHelper::setCoins(std::int64_t amount) {
    balance().set(amount);
    persist();
}

// Grows by 15,000 a level: level 5 gives 75,000 + 10,000 = 85,000.
std::int64_t CoinHelper::getRewardAmountOnLevelUp(int newLevel) {
    return static_cast<std::int64_t>(newLevel) * 15'000 + 10'000;
}

const std::vector<CoinPack>& CoinHelper::coinPacks() {
    static const std::vector<CoinPack> packs = {{"", Currency::Ad, 50'000, "Free"}};
    return packs;
}

}  // namespace slots
