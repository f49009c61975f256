#pragma once

#include <string_view>

namespace slots::ad_placement {

// The "item_id" the rewarded-ad analytics pair carries for each feature that offers an ad. Both
// events of a placement carry the same name, except the free coins of the shop.
inline constexpr std::string_view kPending24h = "24h_pending";
inline constexpr std::string_view kProcessing24h = "24h_processing";
inline constexpr std::string_view kAddWild = "add_wild";
inline constexpr std::string_view kRestorePreviousTask = "restore_previous_task";
inline constexpr std::string_view kFlyingGift = "flying_gift";
inline constexpr std::string_view kBreakPiggyBank = "break_piggy_bank";
inline constexpr std::string_view kRedeemCardReward = "rdm_card_reward";
inline constexpr std::string_view kSpinLuckyWheel = "spin_lucky_wheel";
inline constexpr std::string_view kMoreScratchCard = "more_scratch_card";
inline constexpr std::string_view kXtraWheelSpin = "xtra_wheel_spin";
inline constexpr std::string_view kIphoneAchievement = "iphone_achievement";
inline constexpr std::string_view kSpinIphone = "spin_iphone";
inline constexpr std::string_view kSignIphone = "sign_iphone";
inline constexpr std::string_view kFreeCoinsRequest = "diamond_free";
inline constexpr std::string_view kFreeCoinsSuccess = "coin_free";

}  // namespace slots::AdPlacement
