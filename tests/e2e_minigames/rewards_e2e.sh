# The rewards a player collects at the end of a road, played by the real game with cash off: a
# complete stamp collection redeemed, the three-day mission's prize taken, an extra scratch card
# bought with an ad and scratched open with one long drag across the whole card, the lobby's coin
# balance right after a wheel win, and the rating request's stars the first time level 2 is reached.
# player_setup puts the player where a long run would have got to.
#   bash rewards_e2e.sh SLOTS_BINARY PNG_CHECK WORK_DIR PLAYER_SETUP
source "$(dirname "$0")/../e2e/e2e_lib.sh"
SETUP="$4"

# No reward server answers (nothing listens on the discard port): cash stays off, prizes are coins.
export SLOTS_REDEEM_BASE_URL=http://127.0.0.1:9
# Rewarded ads fill at once and close themselves at their end.
export SLOTS_ADS_FILL=always SLOTS_ADS_AUTO_CLOSE=1 SLOTS_ADS_LOAD_SECONDS=0.5
# The rating's review and feedback open pages and mails: a stand-in xdg-open notes them.
record_opened_links

lobby=lobby_scene/lobby
popups=CanvasGlobal/popups
stamps=$popups/PopupStamp/root/window
redeem=$popups/PopupStampRedeem/root/window
mission=$popups/Popup3DayMission/root/window
scratch=$popups/PopupScratchCard/root/window
wheel=$popups/PopupWheelBonus/root/window
coins=$popups/PopupCoinReward/root
plinko=$popups/PopupMiniPlinko/root/window
rating=$popups/PopupRating/window
toast=CanvasGlobal/toast/textMessage

first_start
"$SETUP" "$WORK/data" stamps King=1 Queen=2
"$SETUP" "$WORK/data" mission complete

play rewards <<EOF_SCRIPT
waitfor $lobby/bottom_bar/stamps 20
wait 2
# The Royal Court is complete: redeeming it pays its coins and uses one of each stamp.
tap $lobby/bottom_bar/stamps
waitfor $stamps/button_collection 5
wait 1
tap $stamps/button_collection
wait 1
expect $stamps/view_collection/list_coin/row1/progress 2/2
screenshot 01_collection_complete.png
tap $stamps/view_collection/list_coin/row1/button_coin
waitfor $redeem/button_redeem 5
wait 1
screenshot 02_stamp_redeem.png
tap $redeem/button_redeem
wait 0.3
expect $toast Congratulation!
waitfor $coins/window/amount 5
wait 2
expect $coins/window/amount 1,000,000
screenshot 03_collection_paid.png
tap $coins/background
wait 3
tap $lobby/bottom_bar/stamps
waitfor $stamps/button_collection 5
wait 1
tap $stamps/button_collection
wait 1
expect $stamps/view_collection/list_coin/row1/progress 1/2
tap $stamps/button_lobby
wait 1.5

# Every task of the three days done: the mission pays its 10,000,000 coins, once. The days after
# today stay shut until their countdown ends.
tap $lobby/bottom_bar/mission
waitfor $mission/button_redeem 5
wait 1.5
screenshot 04_mission_complete.png
tap $mission/groups/tab2
wait 0.3
expect $toast Please wait until the countdown ends
wait 1.5
tap $mission/button_redeem
waitfor $coins/window/amount 5
wait 2
expect $coins/window/amount 10,000,000
screenshot 05_mission_paid.png
tap $coins/background
wait 3
tap $lobby/bottom_bar/mission
wait 0.3
expect $toast You've finished this mission
wait 2

# An extra scratch card for an ad, then one drag across the whole card: a scribble over the upper
# half opens it and goes on into the lower half, which then takes its strokes.
tap $lobby/meta/scratch
waitfor $scratch/card 5
wait 1
expect $scratch/card_left Card left: 3
tap $scratch/button_more_card
wait 17
expect $scratch/card_left Card left: 4
drag 480 365 1120 365 1120 400 480 400 480 435 1120 435 1120 470 480 470 480 505 1120 505 1120 540 480 540 480 620 1120 620 3
wait 1
screenshot 06_scratch_one_drag.png
drag 490 690 1110 700
drag 490 750 1110 740
wait 2
screenshot 07_scratch_revealed.png
wait 3
expect $scratch/card_left Card left: 3
tap $scratch/button_close
waitfor $coins/window/amount 5
wait 2.5
tap $coins/background
wait 3

# Plinko: a ball dropped, then Try again gives every ball back and starts the total afresh.
tap $lobby/meta/plinko
wait 1.6
tap 960 540
wait 1.5
tap 960 540
wait 1.5
tap $plinko/board_touch
wait 8
tap $plinko/button_try_again
wait 1
expect $plinko/ball_left BALL LEFT: 3
expect $plinko/total 0
tap $plinko/button_close
wait 1.5

# The wheel's two daily spins, then one more for an ad; a spin's coins are in the lobby's balance
# when the wheel closes.
tap $lobby/meta/wheel
waitfor $wheel/spin/positive 5
wait 2.6
tap $wheel/spin/positive
wait 16
tap $wheel/spin/positive
wait 16
expect $wheel/spin_left Free spins left: 0
tap $wheel/spin/negative
wait 30
tap $wheel/button_close
wait 3
screenshot 08_lobby_after_wheel.png
quit
EOF_SCRIPT

# The balance the lobby showed after the wheel is the stored one, as a restart shows it.
play restarted <<EOF_SCRIPT
waitfor $lobby/bottom_bar/stamps 20
wait 3
screenshot 09_lobby_restarted.png
quit
EOF_SCRIPT

# The first level-up to level 2 asks for a rating: a tap on Rate before any star is refused, two
# stars offer feedback, five the store; Rate then opens the store page and the request is over.
"$SETUP" "$WORK/data" almost-level 2
play rating <<EOF_SCRIPT
waitfor $lobby/machine_1 20
wait 2
tap $lobby/machine_1
waitfor machine_screen/machine/panel/spin_slot/spin 10
tapif TutorialIngame/content/step_0/skip 3
wait 2
tap machine_screen/machine/panel/spin_slot/spin
tapif $popups/TutorialWinLine/content/step_0/skip 8
waitfor $popups/PopupLevelUp/root/background 10
wait 1
tap $popups/PopupLevelUp/root/background
waitfor $rating/confirm 15
wait 1
screenshot 10_rating.png
tap $rating/confirm
wait 0.3
expect $toast Please tap a star to rate first
tap $rating/stars/star_1
wait 0.5
expect $rating/confirm/look/negative/label <b>Send feedback</b>
screenshot 11_rating_two_stars.png
tap $rating/stars/star_4
wait 0.5
expect $rating/confirm/look/positive/label <b>Rate</b>
screenshot 12_rating_five_stars.png
tap $rating/confirm
wait 2
quit
EOF_SCRIPT

check notblank 01_collection_complete.png 02_stamp_redeem.png 04_mission_complete.png 06_scratch_one_drag.png \
  10_rating.png
check differ 06_scratch_one_drag.png 07_scratch_revealed.png
check differ 11_rating_two_stars.png 12_rating_five_stars.png
# The coin balance at the top left of the lobby.
check same 08_lobby_after_wheel.png 09_lobby_restarted.png 40,10,440,80
grep -q "luckyreels" opened.txt || { echo "Rate opened nothing: $(cat opened.txt 2>/dev/null)"; exit 1; }
rated=$(sqlite3 data/prefs.db "SELECT value FROM entries WHERE key = 'rating_already_rated'")
[ "$rated" = 1 ] || { echo "the rating was not recorded: '$rated'"; exit 1; }
echo "rewards collected"
