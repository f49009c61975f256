#pragma once

#include <string_view>

namespace slots::AdPlacement {

// The "item_id" the rewarded-ad analytics pair carries for each feature that offers an ad. Both
// events of a placement carry the same name, except the free coins of the shop.
inline constexpr std::string_view Pending24h = "24h_pending";
inline constexpr std::string_view Processing24h = "24h_processing";
inline constexpr std::string_view AddWild = "add_wild";
inline constexpr std::string_view RestorePreviousTask = "restore_previous_task";
inline constexpr std::string_view FlyingGift = "flying_gift";
inline constexpr std::string_view BreakPiggyBank = "break_piggy_bank";
inline constexpr std::string_view RdmCardReward = "rdm_card_reward";
inline constexpr std::string_view SpinLuckyWheel = "spin_lucky_wheel";
inline constexpr std::string_view MoreScratchCard = "more_scratch_card";
inline constexpr std::string_view XtraWheelSpin = "xtra_wheel_spin";
inline constexpr std::string_view IphoneAchievement = "iphone_achievement";
inline constexpr std::string_view SpinIphone = "spin_iphone";
inline constexpr std::string_view SignIphone = "sign_iphone";
inline constexpr std::string_view FreeCoinsRequest = "diamond_free";
inline constexpr std::string_view FreeCoinsSuccess = "coin_free";

}  // namespace slots::AdPlacement
