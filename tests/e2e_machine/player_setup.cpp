// Prepares a player's data directory for an end-to-end run, through the game's own stores, so a
// short run can start where a long one would have got to.
//
//   player_setup DATA_DIR level N            experience at the start of level N (opens what it unlocks)
//   player_setup DATA_DIR almost-level N     experience one short of level N: the next win reaches it
//   player_setup DATA_DIR stamps ID=COUNT... stamps owned (King=1 Queen=2)
//   player_setup DATA_DIR mission complete   every task of the three-day mission done
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "minigames/mission_helper.hpp"
#include "minigames/stamp_helper.hpp"
#include "platform/store/game_stores.hpp"
#include "platform/store/preferences.hpp"
#include "progress/level_helper.hpp"

namespace {

using namespace slots;

int usage() {
    std::fprintf(stderr,
                 "usage: player_setup DATA_DIR level N | almost-level N | stamps ID=COUNT... | mission complete\n");
    return 2;
}

bool number(const std::string& text, long low, long high, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0' && out >= low && out <= high;
}

int setLevel(const std::string& text, bool almost) {
    long level = 0;
    if (!number(text, almost ? 2 : 1, 1000, level)) {
        std::fprintf(stderr, "player_setup: the level must be a number from %d to 1000, not %s\n", almost ? 2 : 1,
                     text.c_str());
        return 2;
    }
    LevelHelper::initLevel();
    auto xp = static_cast<std::int64_t>(std::ceil(LevelHelper::getXpOfLevel(static_cast<int>(level))));
    if (almost) xp -= 1;
    LevelHelper::setXpToLocal(almost ? xp : std::max(xp, LevelHelper::getCurrentXp()));
    const long reached = LevelHelper::levelInt();
    if (almost ? reached != level - 1 : reached < level) {
        std::fprintf(stderr, "player_setup: experience %lld reads as level %ld\n",
                     static_cast<long long>(LevelHelper::getCurrentXp()), reached);
        return 1;
    }
    std::printf("level %ld (experience %lld)\n", reached, static_cast<long long>(LevelHelper::getCurrentXp()));
    return 0;
}

int setStamps(const std::vector<std::string>& owned) {
    for (const std::string& entry : owned) {
        const auto eq = entry.find('=');
        const auto id = StampHelper::stampFromName(entry.substr(0, eq));
        long count = 0;
        if (eq == std::string::npos || !id || !number(entry.substr(eq + 1), 0, 1000, count)) {
            std::fprintf(stderr, "player_setup: a stamp is ID=COUNT with a stamp's name, not %s\n", entry.c_str());
            return 2;
        }
        StampHelper::setStampCount(*id, static_cast<int>(count));
        std::printf("%s: %ld\n", entry.substr(0, eq).c_str(), count);
    }
    return 0;
}

int completeMission() {
    for (int day = 0; day < MissionHelper::kDays; ++day) {
        for (const TaskInfo& task : MissionHelper::listDailyMission()[static_cast<std::size_t>(day)].tasks) {
            protectedPrefs().setInt(MissionHelper::progressKey(task.type, day), task.value);
        }
    }
    if (!protectedPrefs().save()) {
        std::fprintf(stderr, "player_setup: the mission could not be saved\n");
        return 1;
    }
    std::printf("every mission task done\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::filesystem::path dir = argv[1];
    const std::string what = argv[2];
    const std::vector<std::string> rest(argv + 3, argv + argc);
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "player_setup: no data directory %s\n", dir.c_str());
        return 2;
    }
    installGameStores(dir);
    if ((what == "level" || what == "almost-level") && rest.size() == 1) return setLevel(rest[0], what == "almost-level");
    if (what == "stamps") return setStamps(rest);
    if (what == "mission" && rest.size() == 1 && rest[0] == "complete") return completeMission();
    return usage();
}
