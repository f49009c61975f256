#pragma once

#include "progress/currency.hpp"

#include <cstdint>
#include <vector>

namespace slots {

// The coin balance: loaded once at start-up, written through to the protected store on every change.
class CoinHelper {
public:
    static constexpr const char* kCoinsKey = "Coins";
    static constexpr std::int64_t kDefaultCoins = 1'000'000;

    static void initCoins();
    [[nodiscard]] static std::int64_t coins();
    // Adds a signed amount (negative to spend) and saves at once; 0 does nothing. Callers that
    // spend check the balance first: there is no clamp here, only a sum that never wraps.
    static void update(std::int64_t amount);
    static void setCoins(std::int64_t amount);
    [[nodiscard]] static std::int64_t getRewardAmountOnLevelUp(int newLevel);
    [[nodiscard]] static const std::vector<CoinPack>& coinPacks();
};

}  // namespace slots
