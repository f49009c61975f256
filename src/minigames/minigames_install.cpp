/*
 * Routes events and popup requests between the mini-games and the rest of the game. Ad, piggy bank
 * and level events flow into MissionHelper as task progress, and box rewards and lobby gates are
 * each mapped to the popup they open.
 */
#include "minigames/minigames_install.hpp"

#include "ads/ad_manager.hpp"
#include "minigames/box_reward.hpp"
#include "minigames/mission_helper.hpp"
#include "minigames/popup_3day_mission.hpp"
#include "minigames/popup_daily_reward.hpp"
#include "minigames/popup_mini_plinko.hpp"
#include "minigames/popup_scratch_card.hpp"
#include "minigames/popup_stamp.hpp"
#include "minigames/popup_wheel_bonus.hpp"
#include "redeem/piggy_bank.hpp"
#include "redeem/redeem_helper.hpp"
#include "slot/spin_services.hpp"

namespace slots {

void reportLevelForMissions(int level) {
    MissionHelper::setTaskProgressValidateHigher(MissionType::ReachLv, level);
    // The test is "at least 10" because progress is kept per mission day: a player who passed
    // level 10 on an earlier day still gets the task at the next level report. Setting 1 instead
    // of adding keeps repeated reports at 1.
    if (level >= 10) MissionHelper::setTaskProgress(MissionType::UnlockChinaTheme, 1);
}

void installMiniGames() {
    RedeemHelper::setMissionReInit([] { MissionHelper::init(); });
    PiggyBankHooks::addBreakPiggyBankTask = [] {
        MissionHelper::increaseTaskProgress(MissionType::BreakPiggyBank, 1);
    };
    AdManager::setRewardedWatchedHook([] { MissionHelper::increaseTaskProgress(MissionType::WatchAd, 1); });
    BoxRewardHelper::openPlayingPopup = [](BoxReward type) -> Popup* {
        switch (type) {
            case BoxReward::Scratch:
                return showPopupScratchCard();
            case BoxReward::Plinko:
                return showPopupMiniPlinko();
            case BoxReward::Stamp:
                return showPopupStamp();
            case BoxReward::Wheel:
                return showPopupWheelBonus();
            // Coins are a plain payout with no game behind them.
            case BoxReward::Coin:
                return nullptr;
        }
        // Reached only by a value outside the enumerators. With no default case, a compiler that
        // checks enum switches can point out a newly added type.
        return nullptr;
    };
}

void fillMiniGameServices(SpinServices& services) {
    services.reportLevel = reportLevelForMissions;
}

Popup* openMiniGame(MiniGameGates::Gate gate) {
    using Gate = MiniGameGates::Gate;
    switch (gate) {
        case Gate::Wheel:
            return showPopupWheelBonus();
        case Gate::Stamps:
            return showPopupStamp();
        case Gate::DailyLogin:
            return showPopupDailyReward();
        case Gate::Mission:
            return showPopup3DayMission();
        case Gate::Plinko:
            return showPopupMiniPlinko();
        case Gate::Scratch:
            return showPopupScratchCard();
        case Gate::LuckySpin:
        case Gate::PhonePrize:
            return nullptr;
    }
    return nullptr;
}

}  // namespace slots
