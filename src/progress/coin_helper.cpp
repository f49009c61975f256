#include "progress/coin_helper.hpp"

#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"

namespace slots {

namespace {
struct Balance {
    std::int64_t value = CoinHelper::kDefaultCoins;
    [[nodiscard]] std::int64_t get() const { return value; }
    void set(std::int64_t v) { value = v; }
};
Balance& balance() {
    static Balance value;
    return value;
}

void persist() {
    protectedPrefs().setLong(CoinHelper::kCoinsKey, balance().get());
    if (!protectedPrefs().save()) log::error("coins: the balance could not be saved; it is kept for the next save");
}
}  // namespace

void CoinHelper::initCoins() { balance().set(protectedPrefs().getLong(kCoinsKey, kDefaultCoins)); }

std::int64_t CoinHelper::coins() { return balance().get(); }

void CoinHelper::update(std::int64_t amount) {
    if (amount == 0) return;
    balance().set(balance().get() + amount);
    persist();
}

void CoinHelper::setCoins(std::int64_t amount) {
    balance().set(amount);
    persist();
}

std::int64_t CoinHelper::getRewardAmountOnLevelUp(int newLevel) {
    return static_cast<std::int64_t>(newLevel) * 15'000 + 10'000;
}

const std::vector<CoinPack>& CoinHelper::coinPacks() {
    static const std::vector<CoinPack> packs = {{"", Currency::Ad, 50'000, "Free"}};
    return packs;
}

}  // namespace slots
