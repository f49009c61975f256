/*
 * Keeps the experience total and the level derived from it, recomputing the level whenever the
 * total is loaded or set. Only the experience is stored, so a change to the curve in
 * getXpOfLevel() moves existing players to other levels. initLevel() must run before updateXp(),
 * or a total counted from 0 would overwrite the stored one.
 */
#include "progress/level_helper.hpp"

#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"
#include "platform/store/protected_value.hpp"

#include <algorithm>

namespace slots {

namespace {
ProtectedValue<std::int64_t>& xpValue() {
    static ProtectedValue<std::int64_t> xp(0);
    return xp;
}
float& levelValue() {
    static float level = 1.0f;
    return level;
}
}  // namespace

void LevelHelper::initLevel() {
    xpValue() = protectedPrefs().getLong(kXpKey, 0);
    levelValue() = xpToLevel(xpValue().get());
}

void LevelHelper::updateXp(std::int64_t amount) {
    if (amount > 0) setXpToLocal(xpValue().get() + amount);
}

void LevelHelper::setXpToLocal(std::int64_t xp) {
    xpValue() = xp;
    protectedPrefs().setLong(kXpKey, xp);
    levelValue() = xpToLevel(xp);
    if (!protectedPrefs().save()) log::error("levels: experience could not be saved; it is kept for the next save");
}

std::int64_t LevelHelper::getCurrentXp() { return xpValue().get(); }
float LevelHelper::level() { return levelValue(); }
int LevelHelper::levelInt() { return static_cast<int>(levelValue()); }
float LevelHelper::getCurrentLevelPercentage() { return levelValue() - static_cast<float>(levelInt()); }

// The total needed to reach a level: 150 for level 2, 300 for level 3, 550 for level 4.
float LevelHelper::getXpOfLevel(int level) {
    if (level <= 1) return 0.0f;
    const float steps = static_cast<float>(level - 1);
    return steps * steps * 50.0f + 100.0f;
}

// Climbs until the next threshold lies above xp, then adds the share of that step: 200 passes 150
// but not 300, giving 2 + 50/150, about 2.33.
float LevelHelper::xpToLevel(std::int64_t xp) {
    const float x = static_cast<float>(xp);
    float prev = 0.0f;
    int level = 1;
    float next = getXpOfLevel(level + 1);
    while (x >= next) {
        prev = next;
        ++level;
        next = getXpOfLevel(level + 1);
    }
    return static_cast<float>(level) + (x - prev) / (next - prev);
}

// The cast drops the fraction, so 2.9 gives 2.
int LevelHelper::xpToLevelRounded(std::int64_t xp) { return static_cast<int>(xpToLevel(xp)); }

// Integer division: a bet of 1,000,000 earns 1428 for a win and 1000 otherwise.
std::int64_t LevelHelper::xpForSpin(std::int64_t totalBet, bool won) {
    return std::max<std::int64_t>(totalBet / (won ? 700 : 1000), 10);
}

}  // namespace slots
