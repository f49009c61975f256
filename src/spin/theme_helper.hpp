#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace slots {

enum class ThemeUnlockingStyle { Level = 0, Shard = 1 };

// One machine theme of the lobby: which machine scene it opens and what the player needs first.
struct ThemeInfo {
    std::string id;
    ThemeUnlockingStyle unlockingStyle = ThemeUnlockingStyle::Level;
    int unlockingValue = 1;  // the level, or the number of shards
    int sceneIndex = 0;      // build index of the theme's machine scene
};

// The themes in lobby order, and whether the player may open each. Unlocking is worked out on every
// check from the level or the shards, so nothing about it is stored.
class ThemeHelper {
  public:
    static constexpr const char* kShardsKeyPrefix = "collected_shards";

    [[nodiscard]] static const std::vector<ThemeInfo>& listTheme();
    // Null for an unknown id.
    [[nodiscard]] static const ThemeInfo* getThemeInfo(std::string_view id);
    // Unknown themes are never unlocked.
    [[nodiscard]] static bool isThemeUnlocked(std::string_view id);
    [[nodiscard]] static bool isThemeUnlocked(const ThemeInfo& theme);
    [[nodiscard]] static int getCollectedShardsOfTheme(std::string_view id);
    static void updateCollectedShards(std::string_view id, int amount);

    // The machine a scene index opens ("mysterious" for 2), empty for an index no theme has.
    [[nodiscard]] static std::string machineOfScene(int sceneIndex);
};

}  // namespace slots
