// The names that outlive a build: keys in the player's two stores, the item ids the analytics
// receiver counts, the templates and scene names authored data refers to. Each is read from the
// game's own definition and compared with the text a saved game, the receiver or an asset holds,
// so renaming code around them can never move a player's coins, flags or counters to a new key.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_placements.hpp"
#include "minigames/daily_reward.hpp"
#include "minigames/mini_game_helper.hpp"
#include "minigames/mission_helper.hpp"
#include "minigames/popup_mini_plinko.hpp"
#include "minigames/popup_stamp.hpp"
#include "minigames/stamp_helper.hpp"
#include "minigames/timed_reward_helper.hpp"
#include "platform/analytics/jsonl_analytics.hpp"
#include "platform/store/memory_preferences.hpp"
#include "platform/store/preferences.hpp"
#include "progress/coin_helper.hpp"
#include "progress/currency.hpp"
#include "progress/game_setting.hpp"
#include "progress/level_helper.hpp"
#include "progress/sound_master.hpp"
#include "redeem/cash_out_helper.hpp"
#include "redeem/iphone_piece_helper.hpp"
#include "redeem/redeem_achievement_manager.hpp"
#include "redeem/redeem_config_manager.hpp"
#include "redeem/redeem_store.hpp"
#include "redeem/server_time_helper.hpp"
#include "redeem/unsettled_cash_outs.hpp"
#include "shell/loading_scene.hpp"
#include "shell/online_time.hpp"
#include "shell/rating_helper.hpp"
#include "shell/scene_helper.hpp"
#include "shell/tutorial_flags.hpp"
#include "slot/jackpot.hpp"
#include "slot/machine.hpp"
#include "slot/spin_journal.hpp"
#include "spin/theme_helper.hpp"

namespace slots {
namespace {

// One entry of a pin list. A left side that is a string_view constant is wrapped in
// std::string(...) in the lists below, because that conversion is explicit and would not compile
// inside the braces; plain character constants and the results of the key builders go in as they
// are.
struct Pinned {
    // Owns its text, so a key returned by value from a builder such as itemKey or countKey stays
    // valid while the list is walked.
    std::string actual;
    // Only a view, which is enough because the right side of each pin is a string literal and
    // lives as long as the program. Write it out by hand; taking it from the same constant as the
    // left side would make the comparison prove nothing.
    std::string_view stored;
};

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports all the names that moved and
// not just the first. A failure is reported at the line of this loop, so the pin at fault is found
// by the two printed texts. The comparison is exact, including letter case.
void expectAll(const std::vector<Pinned>& pins) {
    for (const auto& pin : pins) EXPECT_EQ(pin.actual, pin.stored);
}

TEST(PersistedNames, PlainStoreKeysStayAsSavedGamesHoldThem) {
    // Two texts appear twice on purpose. "stamp_collection_tut" is reached through
    // TutorialFlags::kStampCollection and PopupStamp::kTutorialKey, and "tutorial_plinko" through
    // TutorialFlags::kPlinko and PopupMiniPlinko::kTutorialKey. Both constants of a pair have to
    // name the same entry; if only one changed, a flag written under one would not be found under
    // the other. The jackpot key is built from its two arguments around a fixed middle: "china",
    // then "_vq_slot_jackpot_", then "Grand".
    expectAll({
        {GameSetting::kSoundFxKey, "sound_fx"},
        {GameSetting::kMusicKey, "music"},
        {GameSetting::kVibrationKey, "vibration"},
        {GameSetting::kSupportUuidKey, "support_uuid"},
        {SoundMaster::kSoundOnKey, "vq_soundon"},
        {SoundMaster::kMusicOnKey, "vq_musicon"},
        {SoundMaster::kVolumeKey, "vq_volume"},
        {SoundMaster::kMusicVolumeKey, "vq_volume_music"},
        {RatingHelper::kDayKey, "date_request_rating"},
        {RatingHelper::kRatedKey, "rating_already_rated"},
        {LoadingScene::kSessionsKey, "sessions"},
        {TutorialFlags::kFirstGame, "first_game_tut"},
        {TutorialFlags::kIngame, "ingame_tutorial"},
        {TutorialFlags::kWinLine, "tutorial_win_line"},
        {TutorialFlags::kFreePP, "tut_free_pp"},
        {TutorialFlags::kLuckySpin, "tutorial_lucky_spin"},
        {TutorialFlags::kPlinko, "tutorial_plinko"},
        {TutorialFlags::kStampCollection, "stamp_collection_tut"},
        {PopupStamp::kTutorialKey, "stamp_collection_tut"},
        {PopupMiniPlinko::kTutorialKey, "tutorial_plinko"},
        {JackPot::key("china", "Grand"), "china_vq_slot_jackpot_Grand"},
    });
}

TEST(PersistedNames, ProtectedStoreKeysStayAsSavedGamesHoldThem) {
    // These entries live in the protected store, apart from the plain one above, so moving a key
    // between the stores would lose its saved value even with the text unchanged. The spelling
    // follows no single pattern: "Coins" has a capital, some keys start with "or_" and two mission
    // keys hold "3daymission" while the third holds "3day_mission". Tidying any of them would
    // change the key. For the shards only the prefix is pinned, not a complete key.
    expectAll({
        {CoinHelper::kCoinsKey, "Coins"},
        {LevelHelper::kXpKey, "user_xp"},
        {OnlineTime::kOnlineTimeKey, "or_online_time"},
        {OnlineTime::kLastOnlineDateKey, "or_last_online_date"},
        {SpinJournal::kOpenKey, "spin_journal_open"},
        {SpinJournal::kLastKey, "spin_journal_last"},
        {SpinJournal::kSeqKey, "spin_journal_seq"},
        {SpinJournal::kTotalBetsKey, "spin_journal_total_bets"},
        {SpinJournal::kTotalWinsKey, "spin_journal_total_wins"},
        {MissionHelper::kStartKey, "date_start_3daymission"},
        {MissionHelper::kStartServerKey, "date_start_3daymission_stime"},
        {MissionHelper::kProgressEnumKey, "3day_mission_progress_enum"},
        {std::string(MiniGameHelper::kPlinkoKey), "plinko_key"},
        {std::string(MiniGameHelper::kScratchKey), "scratch_key"},
        {std::string(MiniGameHelper::kStampKey), "stamp_key"},
        {std::string(MiniGameHelper::kWheelKey), "wheel_key"},
        {DailyReward::kSignedDayKey, "signed_day"},
        {DailyReward::kClaimDateKey, "or_claim_date"},
        {DailyReward::kClaimedIndexKey, "or_claimed_index"},
        {ThemeHelper::kShardsKeyPrefix, "collected_shards"},
        {UnsettledCashOuts::kKey, "cash_outs_unsettled"},
        {std::string(ServerTimeHelper::kLastServerTimestamp), "last_server_timestamp"},
        {std::string(ServerTimeHelper::kLastRequestedLocalTime), "last_requested_stime_local_time"},
        {std::string(IphonePieceHelper::kStatusKey), "rdm_iphone_status"},
        {std::string(IphonePieceHelper::kDateRedeemedKey), "rdm_date_redeemed_iphone"},
        {std::string(IphonePieceHelper::kSignedDayKey), "iphone_signed_day"},
        {std::string(IphonePieceHelper::kAchievementKey), "already_got_achiv_reward"},
    });
    // The nine address keys are compared as one list, so a missing, added or reordered key fails
    // as well as a misspelled one. Position matters to anything that goes through kAddressKeys by
    // index: entry 0 is the name and entry 8 the postal code.
    const std::vector<std::string_view> address = {"iadd_name",    "iadd_phone",   "iadd_email",
                                                   "iadd_address1", "iadd_address2", "iadd_city",
                                                   "iadd_state",   "iadd_country", "iadd_postal_code"};
    // The keys are copied into a vector so that both sides have the same type and gtest can
    // compare and print them as a whole.
    EXPECT_EQ(std::vector<std::string_view>(IphonePieceHelper::kAddressKeys.begin(),
                                            IphonePieceHelper::kAddressKeys.end()),
              address);
}

TEST(PersistedNames, CashOutKeysStayAsSavedOrdersHoldThem) {
    // Single keys come first, then three samples of itemKey, which joins the base key, the
    // currency's name and the item's index with no separator. For example "rdm_item_status" with
    // PayPal and 2 gives "rdm_item_statusPayPal2", and "rdm_num_ads_on_order" with IPhone13 and 1
    // ends in "iPhone131", where the last digit is the index. A separator or a changed currency
    // name would give existing orders new keys. The double l in "date_start24h_successfull" is
    // part of the stored text and has to stay.
    expectAll({
        {std::string(CashOutHelper::kItemStatus), "rdm_item_status"},
        {std::string(CashOutHelper::kDateStartDelivery), "rdm_date_start_delivery"},
        {std::string(CashOutHelper::kNumAdsOnDelivery), "rdm_num_ads_on_delivery"},
        {std::string(CashOutHelper::kDateStartOrder), "rdm_date_start_order"},
        {std::string(CashOutHelper::kNumAdsOnOrder), "rdm_num_ads_on_order"},
        {std::string(CashOutHelper::kDateRedeemed), "rdm_date_redeemed"},
        {std::string(CashOutHelper::kNumBreakPbOnDelivery), "rdm_num_break_pb_on_delivery"},
        {std::string(CashOutHelper::kBreakPiggyBankNumber), "break_piggy_bank_number"},
        {std::string(CashOutHelper::kDateStart24hRedeemed), "date_start24h_redeemed"},
        {std::string(CashOutHelper::kDateStart24hRedeemedStime), "date_start24h_redeemed_stime"},
        {std::string(CashOutHelper::k24hRedeemEmail), "24h_redeem_email"},
        {std::string(CashOutHelper::kRdm24hStatus), "rdm_24h_status"},
        {std::string(CashOutHelper::kAmountCashOut24h), "amount_cashout_24h"},
        {std::string(CashOutHelper::kDateStart24hPending), "date_start24h_pending"},
        {std::string(CashOutHelper::kDateStart24hPendingStime), "date_start24h_pending_stime"},
        {std::string(CashOutHelper::kNumAdsOn24hPending), "rdm_num_ads_on_24h_pending"},
        {std::string(CashOutHelper::kDateStart24hProcessing), "date_start24h_processing"},
        {std::string(CashOutHelper::kNumAdsOn24hProcessing), "rdm_num_ads_on_24h_processing"},
        {std::string(CashOutHelper::kDateStart24hSuccessful), "date_start24h_successfull"},
        {CashOutHelper::itemKey(CashOutHelper::kItemStatus, Currency::PayPal, 2), "rdm_item_statusPayPal2"},
        {CashOutHelper::itemKey(CashOutHelper::kDateRedeemed, Currency::Amazon, 0), "rdm_date_redeemedAmazon0"},
        {CashOutHelper::itemKey(CashOutHelper::kNumAdsOnOrder, Currency::IPhone13, 1),
         "rdm_num_ads_on_orderiPhone131"},
        {std::string(RedeemConfigManager::kFileName), "rdm_config.dat"},
    });
}

// The names built from an enum value: a saved counter of one stamp, mission day or timed reward.
TEST(PersistedNames, KeysBuiltFromGameValuesStayAsSavedGamesHoldThem) {
    // Each builder puts the value's name straight into the key, so the text given for an enum
    // value is saved data and not just a label. StampId::Boy gives "stamp_count" plus "Boy";
    // progressKey also appends its number, so ReachLv with 0 ends in "ReachLv0". The currency
    // names are pinned on their own because the cash-out item keys contain them. Note that
    // Currency::IPhone13 is written "iPhone13" with a small i, so the text can't be taken from the
    // enumerator's spelling.
    expectAll({
        {StampHelper::countKey(StampId::Diamond), "stamp_countDiamond"},
        {StampHelper::countKey(StampId::Heart), "stamp_countHeart"},
        {StampHelper::countKey(StampId::Spade), "stamp_countSpade"},
        {StampHelper::countKey(StampId::Club), "stamp_countClub"},
        {StampHelper::countKey(StampId::King), "stamp_countKing"},
        {StampHelper::countKey(StampId::Queen), "stamp_countQueen"},
        {StampHelper::countKey(StampId::Boy), "stamp_countBoy"},
        {StampHelper::countKey(StampId::Girl), "stamp_countGirl"},
        {StampHelper::countKey(StampId::Cat), "stamp_countCat"},
        {StampHelper::countKey(StampId::Mouse), "stamp_countMouse"},
        {MissionHelper::progressKey(MissionType::ReachLv, 0), "task_progressReachLv0"},
        {MissionHelper::progressKey(MissionType::BreakPiggyBank, 1), "task_progressBreakPiggyBank1"},
        {MissionHelper::progressKey(MissionType::ScratchCard, 2), "task_progressScratchCard2"},
        {MissionHelper::progressKey(MissionType::WatchAd, 0), "task_progressWatchAd0"},
        {MissionHelper::progressKey(MissionType::UnlockChinaTheme, 1), "task_progressUnlockChinaTheme1"},
        {TimedRewardHelper::lastClaimKey(TimedRewardId::DailyReward), "tr_last_claim_timestamp_DailyReward"},
        {TimedRewardHelper::lastClaimKey(TimedRewardId::LuckySpin), "tr_last_claim_timestamp_LuckySpin"},
        {TimedRewardHelper::lastClaimKey(TimedRewardId::MegaScratch), "tr_last_claim_timestamp_MegaScratch"},
        {TimedRewardHelper::lastClaimKey(TimedRewardId::DailyWheel), "tr_last_claim_timestamp_DailyWheel"},
        {TimedRewardHelper::lastClaimKey(TimedRewardId::IphoneSignIn), "tr_last_claim_timestamp_IphoneSignIn"},
        {TimedRewardHelper::lastClaimKey(TimedRewardId::IphoneSpin), "tr_last_claim_timestamp_IphoneSpin"},
        {TimedRewardHelper::remainingKey(TimedRewardId::DailyReward), "tr_remaining_reward_count_DailyReward"},
        {TimedRewardHelper::remainingKey(TimedRewardId::IphoneSpin), "tr_remaining_reward_count_IphoneSpin"},
        {std::string(currencyName(Currency::Ad)), "Ad"},
        {std::string(currencyName(Currency::Coin)), "Coin"},
        {std::string(currencyName(Currency::PayPal)), "PayPal"},
        {std::string(currencyName(Currency::Amazon)), "Amazon"},
        {std::string(currencyName(Currency::IPhone13)), "iPhone13"},
    });
}

// The reward service keeps its own values under "RDM_" names and a registry of them, which the
// status upload reads back.
TEST(PersistedNames, RewardServiceKeysStayAsSavedGamesHoldThem) {
    // This test also writes values, so it needs stores of its own. Starting from empty ones
    // matters for the registry check below, which compares the whole text and would fail on keys
    // left by an earlier write.
    installStores(std::make_unique<MemoryPreferences>(), std::make_unique<MemoryProtectedPreferences>());
    expectAll({
        {std::string(RedeemStore::kKeyPrefix), "RDM_"},
        {std::string(RedeemStore::kAllKeys), "RDM_all_keys"},
        {std::string(RedeemAchievementManager::kCashAmount), "cash_amount"},
        {std::string(RedeemAchievementManager::kRandCashAmount), "rand_cash_amount"},
        {std::string(RedeemAchievementManager::kShowAdNumber), "show_ad_number"},
        {std::string(RedeemAchievementManager::kActiveDay), "active_day"},
        {std::string(RedeemAchievementManager::kLastDate), "last_date"},
        {std::string(RedeemAchievementManager::kOpenTimes), "open_times"},
        {std::string(RedeemAchievementManager::kReviewId), "review_ids"},
        {std::string(RedeemAchievementManager::kCpLevel), "cp_level"},
        {std::string(RedeemAchievementManager::kCpTollgate), "cp_tollgate"},
    });
    // The setters take the short names, without "RDM_". One int, one string and one float are
    // written, in the same order in which the registry text below lists them; changing these calls
    // means checking that text again.
    RedeemStore::setInt(RedeemAchievementManager::kOpenTimes, 4);
    RedeemStore::setString(RedeemAchievementManager::kLastDate, "2026-12-31");
    RedeemStore::setFloat(RedeemAchievementManager::kCashAmount, 1.5f);
    // Reading goes directly to the protected store with the full key written out, not back through
    // RedeemStore. A getter there could share a wrong prefix with its setter and still return the
    // right value. The float can be compared exactly because 1.5 has an exact binary form.
    EXPECT_EQ(protectedPrefs().getInt("RDM_open_times", 0), 4);
    EXPECT_EQ(protectedPrefs().getString("RDM_last_date"), "2026-12-31");
    EXPECT_EQ(protectedPrefs().getFloat("RDM_cash_amount"), 1.5f);
    // The registry holds the prefixed keys, each followed by # and a number and closed by a comma,
    // including the last one. Code that splits this text therefore meets an empty piece at the
    // end.
    EXPECT_EQ(protectedPrefs().getString("RDM_all_keys"), "RDM_open_times#1,RDM_last_date#2,RDM_cash_amount#3,");
    // Takes the stores away again so later tests in the same process don't find these values. It
    // has to come after the reads above, and the EXPECT checks never return early, so it runs even
    // when one of them fails.
    installStores(nullptr, nullptr);
}

// The item ids the analytics receiver counts rewarded ads by, and the file it reads.
TEST(PersistedNames, AnalyticsItemIdsStayAsTheReceiverCountsThem) {
    // The constants' names are no guide to the ids: kFreeCoinsRequest is "diamond_free" while
    // kFreeCoinsSuccess is "coin_free". The two differ although they belong to one offer, and
    // giving them a common id would split or merge existing counts.
    expectAll({
        {std::string(ad_placement::kPending24h), "24h_pending"},
        {std::string(ad_placement::kProcessing24h), "24h_processing"},
        {std::string(ad_placement::kAddWild), "add_wild"},
        {std::string(ad_placement::kRestorePreviousTask), "restore_previous_task"},
        {std::string(ad_placement::kFlyingGift), "flying_gift"},
        {std::string(ad_placement::kBreakPiggyBank), "break_piggy_bank"},
        {std::string(ad_placement::kRedeemCardReward), "rdm_card_reward"},
        {std::string(ad_placement::kSpinLuckyWheel), "spin_lucky_wheel"},
        {std::string(ad_placement::kMoreScratchCard), "more_scratch_card"},
        {std::string(ad_placement::kXtraWheelSpin), "xtra_wheel_spin"},
        {std::string(ad_placement::kIphoneAchievement), "iphone_achievement"},
        {std::string(ad_placement::kSpinIphone), "spin_iphone"},
        {std::string(ad_placement::kSignIphone), "sign_iphone"},
        {std::string(ad_placement::kFreeCoinsRequest), "diamond_free"},
        {std::string(ad_placement::kFreeCoinsSuccess), "coin_free"},
        {JsonlAnalytics::kFileName, "analytics.jsonl"},
    });
}

// Machine ids and symbol names are the ones the files under assets/machines spell.
TEST(PersistedNames, AuthoredNamesStayAsTheAssetsSpellThem) {
    // Letter case counts here: the machine id is "china" in small letters, while symbol and scene
    // names start with a capital. "PayPal" and "Amazon" are also currency names, but they are
    // separate constants and are pinned separately. kSymbolNameFirstBigWin stands for the symbol
    // spelled "K", so its name and its text have nothing in common.
    expectAll({
        {std::string(kMachineIdMysterious), "mysterious"},
        {std::string(kMachineIdChina), "china"},
        {std::string(kMachineIdOlympic), "olympic"},
        {std::string(kSymbolNamePayPal), "PayPal"},
        {std::string(kSymbolNameAmazon), "Amazon"},
        {std::string(kSymbolNameWild), "Wild"},
        {std::string(kSymbolNameFirstBigWin), "K"},
        {kSceneHome, "Home"},
        {kSceneGame, "Game"},
        {kSceneLobby, "Lobby"},
        {kSceneLuckySpin, "LuckySpin"},
    });
}

}  // namespace
}  // namespace slots
