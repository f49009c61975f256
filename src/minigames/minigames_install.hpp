#pragma once

#include "minigames/mini_game_gates.hpp"

namespace slots {

class Popup;
struct SpinServices;

// Connects the mini-games and reward features to the rest of the game: the three-day mission's
// start and its progress sources (broken piggy banks, watched rewarded ads), and the box rewards
// that lead straight into a mini-game. Start-up calls it once, after the ad manager is set up.
void installMiniGames();

// The mission progress of a spin's level-up, for the machine's services.
void fillMiniGameServices(SpinServices& services);
// Progress of a level-up: the level task and, from level 10, the Chinese Festival theme.
void reportLevelForMissions(int level);

// Opens the screen behind a lobby mini-game button (the gate's check has passed); null for the
// buttons whose screens belong to other features (lucky spin, phone prize) or when it cannot open.
Popup* openMiniGame(MiniGameGates::Gate gate);

}  // namespace slots
