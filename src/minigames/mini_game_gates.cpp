/*
 * Answers what a lobby button shows and whether it may open, reading the timed rewards and stored
 * plays afresh at each call. enter asks check first, then either shows the refusal as a toast or
 * passes the gate to the installed opener.
 */
#include "minigames/mini_game_gates.hpp"

#include "minigames/mini_game_helper.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "shell/canvas_global.hpp"

namespace slots {

namespace {
int uses(TimedRewardId id) {
    return TimedRewardHelper::getRewardSnapshot(id).rewardCount;
}
}  // namespace

int MiniGameGates::badge(Gate gate) {
    switch (gate) {
        case Gate::LuckySpin: return uses(TimedRewardId::LuckySpin);
        case Gate::Plinko: return MiniGameHelper::plinkoKeys();
        // Daily uses and stored plays are separate supplies, so the badge shows their sum.
        case Gate::Scratch: return uses(TimedRewardId::MegaScratch) + MiniGameHelper::scratchKeys();
        case Gate::Stamps: return MiniGameHelper::stampKeys();
        case Gate::Wheel: return uses(TimedRewardId::DailyWheel) + MiniGameHelper::wheelKeys();
        default: return 0;
    }
}

// Nothing is spent here. Gates that fall to the default, such as Wheel and Scratch, open even when
// their badge is 0.
std::optional<std::string> MiniGameGates::check(Gate gate) {
    switch (gate) {
        case Gate::LuckySpin:
            if (uses(TimedRewardId::LuckySpin) < 1) return std::string("Out of spins today, comeback tomorrow");
            break;
        case Gate::Mission:
            // While no source is installed, the mission counts as unfinished.
            if (sources_.missionDone && sources_.missionDone()) return std::string("You've finished this mission");
            break;
        case Gate::Plinko:
            if (MiniGameHelper::plinkoKeys() <= 0) return std::string("Spin slots to get more balls");
            break;
        default: break;
    }
    return std::nullopt;
}

void MiniGameGates::enter(Gate gate) {
    if (const auto refusal = check(gate)) {
        if (auto* canvas = CanvasGlobal::instance()) canvas->showToast(*refusal, 1.5);
        return;
    }
    if (sources_.open) sources_.open(gate);
}

}  // namespace slots
