/*
 * Holds the fixed table of machine themes and works out which of them are open. Lookups by id or
 * scene index scan the table; the lock check then compares the player's level or the stored shard
 * count with the theme's unlocking value. Shard counts are kept in protectedPrefs under one key
 * per theme id.
 */
#include "spin/theme_helper.hpp"

#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"
#include "progress/level_helper.hpp"

namespace slots {

namespace {
std::string shardsKey(std::string_view id) {
    return std::string(ThemeHelper::kShardsKeyPrefix) + std::string(id);
}
}  // namespace

const std::vector<ThemeInfo>& ThemeHelper::listTheme() {
    // Built once and kept for the program's run, so the pointers getThemeInfo hands out stay
    // valid.
    static const std::vector<ThemeInfo> themes{
        {"mysterious", ThemeUnlockingStyle::Level, 1, 2},
        {"chinese_fes", ThemeUnlockingStyle::Level, 10, 3},
        {"olympic", ThemeUnlockingStyle::Level, 20, 4},
    };
    return themes;
}

const ThemeInfo* ThemeHelper::getThemeInfo(std::string_view id) {
    for (const auto& theme : listTheme()) {
        if (theme.id == id) return &theme;
    }
    return nullptr;
}

bool ThemeHelper::isThemeUnlocked(std::string_view id) {
    const ThemeInfo* theme = getThemeInfo(id);
    return theme != nullptr && isThemeUnlocked(*theme);
}

bool ThemeHelper::isThemeUnlocked(const ThemeInfo& theme) {
    switch (theme.unlockingStyle) {
        // Reaching the value is enough: olympic opens at level 20, while a fractional 19.5 falls
        // short.
        case ThemeUnlockingStyle::Level: return LevelHelper::level() >= static_cast<float>(theme.unlockingValue);
        case ThemeUnlockingStyle::Shard: return getCollectedShardsOfTheme(theme.id) >= theme.unlockingValue;
    }
    return false;
}

int ThemeHelper::getCollectedShardsOfTheme(std::string_view id) {
    return protectedPrefs().getInt(shardsKey(id), 0);
}

void ThemeHelper::updateCollectedShards(std::string_view id, int amount) {
    auto& store = protectedPrefs();
    // The amount is added to the stored count, which defaults to 0: 3 shards and an amount of 2
    // give 5.
    store.setInt(shardsKey(id), getCollectedShardsOfTheme(id) + amount);
    if (!store.save()) log::warn("theme: the shards of " + std::string(id) + " could not be saved");
}

std::string ThemeHelper::machineOfScene(int sceneIndex) {
    for (const auto& theme : listTheme()) {
        if (theme.sceneIndex == sceneIndex) return theme.id;
    }
    return {};
}

}  // namespace slots
