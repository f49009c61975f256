/*
 * Holds four play counts in memory and writes each change through to the protected store. init
 * must load them before the first update: an update works from the count in memory, so it would
 * otherwise start from the built-in default and overwrite the saved one.
 */
#include "minigames/mini_game_helper.hpp"

#include <algorithm>
#include <limits>

#include "platform/store/preferences.hpp"

namespace slots {

namespace {

void update(int& keys, std::string_view key, int amount) {
    // The sum is made in a wider type so it cannot overflow before the clamp: 2 plays with -5 give
    // -3, stored as 0.
    const long long next = static_cast<long long>(keys) + amount;
    keys = static_cast<int>(std::clamp<long long>(next, 0, std::numeric_limits<int>::max()));
    protectedPrefs().setInt(key, keys);
    (void)protectedPrefs().save();
}

}  // namespace

void MiniGameHelper::init() {
    auto& store = protectedPrefs();
    // The first start's supplies, unless a saved count failed its seal: then none.
    const auto read = [&store](std::string_view key, int firstStart) {
        // A negative stored count is raised to 0.
        return std::max(0, store.getInt(key, store.failedSeal(key) ? 0 : firstStart));
    };
    plinkoKeys_ = read(kPlinkoKey, 3);
    scratchKeys_ = read(kScratchKey, 0);
    stampKeys_ = read(kStampKey, 3);
    wheelKeys_ = read(kWheelKey, 0);
}

void MiniGameHelper::updatePlinkoKeys(int amount) { update(plinkoKeys_, kPlinkoKey, amount); }
void MiniGameHelper::updateScratchKeys(int amount) { update(scratchKeys_, kScratchKey, amount); }
void MiniGameHelper::updateStampKeys(int amount) { update(stampKeys_, kStampKey, amount); }
void MiniGameHelper::updateWheelKeys(int amount) { update(wheelKeys_, kWheelKey, amount); }

}  // namespace slots
