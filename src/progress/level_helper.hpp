#pragma once

#include <cstdint>

namespace slots {

// Experience and the level it maps to. The level is a float: its integer part is the level, its
// fraction the progress towards the next threshold.
class LevelHelper {
public:
    static constexpr const char* kXpKey = "user_xp";

    static void initLevel();
    static void updateXp(std::int64_t amount);  // ignores zero and negative amounts
    static void setXpToLocal(std::int64_t xp);
    [[nodiscard]] static std::int64_t getCurrentXp();
    [[nodiscard]] static float level();
    [[nodiscard]] static int levelInt();
    [[nodiscard]] static float getCurrentLevelPercentage();

    [[nodiscard]] static float xpToLevel(std::int64_t xp);
    [[nodiscard]] static int xpToLevelRounded(std::int64_t xp);
    [[nodiscard]] static float getXpOfLevel(int level);

    // Experience a regular machine's spin earns: more for a win, never below 10.
    [[nodiscard]] static std::int64_t xpForSpin(std::int64_t totalBet, bool won);
};

}  // namespace slots
