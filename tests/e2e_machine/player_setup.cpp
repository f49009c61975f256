// Prepares a player's data directory for an end-to-end run, through the game's own stores, so a
// short run can start where a long one would have got to.
//
//   player_setup DATA_DIR level N    experience at the start of level N (opens what it unlocks)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/game_stores.hpp"
#include "progress/level_helper.hpp"

int main(int argc, char** argv) {
    using namespace slots;
    if (argc != 4 || std::string(argv[2]) != "level") {
        std::fprintf(stderr, "usage: player_setup DATA_DIR level N\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    char* end = nullptr;
    const long level = std::strtol(argv[3], &end, 10);
    if (end == argv[3] || *end != '\0' || level < 1 || level > 1000) {
        std::fprintf(stderr, "player_setup: the level must be a number from 1 to 1000, not %s\n", argv[3]);
        return 2;
    }
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "player_setup: no data directory %s\n", dir.c_str());
        return 2;
    }
    installGameStores(dir);
    LevelHelper::initLevel();
    const auto xp = static_cast<std::int64_t>(std::ceil(LevelHelper::getXpOfLevel(static_cast<int>(level))));
    LevelHelper::setXpToLocal(std::max(xp, LevelHelper::getCurrentXp()));
    if (LevelHelper::levelInt() < level) {
        std::fprintf(stderr, "player_setup: experience %lld reads as level %d, not %ld\n",
                     static_cast<long long>(LevelHelper::getCurrentXp()), LevelHelper::levelInt(), level);
        return 1;
    }
    std::printf("level %d (experience %lld)\n", LevelHelper::levelInt(),
                static_cast<long long>(LevelHelper::getCurrentXp()));
    return 0;
}
