# The whole game as a newcomer plays it, on the real binary against the real local reward server, in a
# fresh data directory: the 5 s first loading screen, the lobby tutorial, the first machine with its
# guide, spins until a level-up (and the cash they pop on the way), a locked theme refused, the lucky
# spin, the daily wheel, a scratch card, and a restart that keeps every balance, flag and phase.
# Every screen it passes is saved into one folder: SLOTS_E2E_SHOTS, else WORK_DIR/screens.
#   bash game_e2e.sh SLOTS_BINARY PNG_CHECK REDEEM_DEVSERVER WORK_DIR
set -euo pipefail
SLOTS="$1"
PNG_CHECK="$2"
SERVER="$3"
WORK="$4"
SHOTS="${SLOTS_E2E_SHOTS:-$WORK/screens}"
rm -rf "$WORK"
mkdir -p "$WORK" "$SHOTS"
SHOTS="$(cd "$SHOTS" && pwd)"
rm -f "$SHOTS"/*.png
data="$WORK/data"
# The seal key goes to the test's own config directory, never the machine user's.
export SLOTS_CONFIG_DIR="$WORK/config"

source "$(dirname "$0")/../e2e/reward_server_lib.sh"
start_reward_server "$SERVER" "$WORK"

# play NAME: the game headless on the virtual clock, the script read from stdin; screenshots land in
# the screens folder.
play() {
  local name="$1"
  cat >"$WORK/$name.script"
  echo "--- $name"
  (cd "$SHOTS" && "$SLOTS" --headless --virtual-time --seed 7 --data-dir "$data" --script "$WORK/$name.script")
}

# The stores as text, one "store key type value" a line, without what a start itself rewrites: the
# session count, today's online time, the reward service's open count and the server-time marks.
stores() {
  for store in prefs protected; do
    sqlite3 -separator ' ' "$data/$store.db" "SELECT '$store', key, type, quote(value) FROM entries ORDER BY key, type"
  done | grep -Ev "^(prefs|protected) (sessions|or_online_time|RDM_open_times|RDM_all_keys|last_server_timestamp|last_requested_stime_local_time) "
}

lobby=lobby_scene/lobby
machine=machine_screen/machine
spin=$machine/panel/spin_slot/spin
popups=CanvasGlobal/popups
card=$popups/PopupCardReward/root/window
lucky=lucky_spin_scene/machine_screen/machine

# One spin and what it may bring: celebrations skipped, a cash card collected (an ad card is closed
# unwatched), the rating request closed, the interstitial ad that may follow closed. Each is tapped
# only when it shows; the level-up and the rating request are photographed when they do.
spin_once() {
  cat <<EOS
tapif ad_overlay/close 0.5
tapif $spin 2
wait 4
shotif $popups/PopupLevelUp/root/window 18_level_up.png
tapif $popups/PopupBigWin/root/background 1
tapif $popups/PopupMegaWin/root/background 0
tapif $popups/PopupSuperWin/root/background 0
wait 1.5
shotif $popups/PopupLevelUp/root/window 18_level_up.png
wait 1
shotif $popups/PopupLevelUp/root/window 18_level_up.png
tapif $card/button_collect 1
tapif $card/button_close 4
wait 1.5
shotif $popups/PopupRating/window 19_rating.png
tapif $popups/PopupRating/window/close 0
tapif ad_overlay/close 1
wait 1
EOS
}

# At the first bet every spin earns 10 experience: level 2 (150) comes with the 15th spin. A tap that
# lands while a win is still being shown only skips it, so there are spins to spare.
spins_to_level_up() {
  for i in $(seq 24); do
    spin_once
    [ $((i % 6)) = 0 ] && echo "screenshot 17_spin_$i.png"
  done
  echo "tapif ad_overlay/close 0.5"
}

play first <<EOF_SCRIPT
wait 0.5
screenshot 01_loading.png
wait 4.3
expect LoadingScene/loading/status Loading...
waitfor $lobby/tutorial_area/TutorialLobbyRdm/content/step_0 3
wait 1.2
screenshot 02_lobby_tutorial_1.png
expect $lobby/machine_2/state/negative/lock/level Lv. 10
expect $lobby/machine_3/state/negative/lock/level Lv. 20
tap 960 540
wait 1
screenshot 03_lobby_tutorial_2.png
tap 960 540
wait 1
screenshot 04_lobby_tutorial_3.png
tap 960 540
wait 1
screenshot 05_lobby_tutorial_4.png
tap 960 540
waitfor $spin 10
wait 1.5
screenshot 06_machine_guide_1.png
tap 960 540
wait 1
screenshot 07_machine_guide_2.png
tap 960 540
wait 1
tap 960 540
wait 1
tap 960 540
wait 1
screenshot 08_first_machine.png
tap $spin
wait 8
screenshot 09_win_line_tutorial.png
tap 960 540
wait 1.5
screenshot 10_big_win.png
wait 1
tap $popups/PopupBigWin/root/background
waitfor $card/button_collect_ad 10
wait 1
screenshot 11_cash_card_ad.png
tap $card/button_collect_ad
wait 2
screenshot 12_rewarded_ad.png
wait 14
tap ad_overlay/close
waitfor $card/button_collect 10
wait 1
screenshot 13_cash_card_free.png
tap $card/button_collect
waitfor $popups/TutoriaFreePP/window/button 10
wait 1
screenshot 14_free_cash_tutorial.png
tap $popups/TutoriaFreePP/window/button
waitfor $popups/PopupRedeem24h/root/window/button_close 10
wait 1
screenshot 15_cash_out_24h.png
tap $popups/PopupRedeem24h/root/window/button_close
wait 1.5
screenshot 16_cash_collected.png
$(spins_to_level_up)
tap $machine/top_bar/back
waitfor $lobby/machine_2 10
wait 2
screenshot 20_lobby_level2.png
tap $lobby/machine_2
wait 0.5
expect CanvasGlobal/toast/textMessage Unlock at level 10
screenshot 21_locked_theme.png
wait 2
tap $lobby/meta/lucky_spin
waitfor lucky_spin_scene/lucky_spin/spin_left 10
wait 1.5
screenshot 22_lucky_spin_tutorial.png
tap 960 540
wait 1
tap 960 540
wait 1
tap $lucky/panel/spin_slot/spin
wait 5
screenshot 23_lucky_spin.png
tap $lucky/panel/spin_slot/spin
wait 5
screenshot 24_lucky_spin_2.png
tap $lucky/top_bar/back
waitfor $lobby/meta/wheel 10
wait 1.5
tap $lobby/meta/wheel
waitfor $popups/PopupWheelBonus/root/window/spin/positive 5
wait 2.6
screenshot 25_wheel.png
tap $popups/PopupWheelBonus/root/window/spin/positive
wait 10
screenshot 26_wheel_landed.png
tapif $card/button_collect 1
tapif $card/button_collect_ad 0.5
shotif ad_overlay/close 32_rewarded_ad_for_cash.png
wait 16
tapif ad_overlay/close 1
wait 1.5
wait 1.5
tapif ad_overlay/close 8
tap $popups/PopupWheelBonus/root/window/button_close
wait 1.5
tap $lobby/meta/scratch
waitfor $popups/PopupScratchCard/root/window/card 5
wait 1
screenshot 27_scratch.png
drag 490 385 1110 395
drag 490 455 1110 465
drag 490 525 1110 535
wait 1
screenshot 28_scratch_half.png
drag 490 605 1110 705
drag 490 725 1110 625
drag 490 750 1110 750
wait 2
screenshot 29_scratch_revealed.png
tapif $card/button_collect 1
tapif $card/button_collect_ad 0.5
shotif ad_overlay/close 32_rewarded_ad_for_cash.png
wait 16
tapif ad_overlay/close 1
wait 1.5
wait 1
tapif ad_overlay/close 8
tap $popups/PopupScratchCard/root/window/button_close
wait 2
tapif ad_overlay/close 1
wait 1
tapif $popups/PopupCoinReward/root/background 2
wait 2.5
screenshot 30_lobby_end.png
# Nothing is left covering the lobby: its settings open and close.
tap $lobby/top_bar/settings
waitfor $popups/PopupSetting/window/music 3
key escape
wait 1
quit
EOF_SCRIPT
stores >"$WORK/stores_before.txt"

# A restart: the lobby comes back without a tutorial, with the same balances, level and flags.
play second <<EOF_SCRIPT
waitfor $lobby/machine_2 10
wait 2
screenshot 31_restart_lobby.png
quit
EOF_SCRIPT
stores >"$WORK/stores_after.txt"
if ! diff -u "$WORK/stores_before.txt" "$WORK/stores_after.txt"; then
  echo "the restart changed the stores"
  exit 1
fi

# The run went where it should have: level 2 reached, every tutorial met, cash collected on the way.
value() { sqlite3 "$data/$1.db" "SELECT value FROM entries WHERE key = '$2'"; }
bad=0
[ "$(value protected user_xp)" -ge 150 ] || { echo "level 2 was not reached: $(value protected user_xp) experience"; bad=1; }
for flag in first_game_tut ingame_tutorial tutorial_win_line tut_free_pp tutorial_lucky_spin; do
  [ "$(value prefs "$flag")" = 1 ] || { echo "tutorial flag $flag is not set"; bad=1; }
done
[ "$(value prefs date_request_rating)" -gt 0 ] || { echo "the rating request was never shown"; bad=1; }
grep -q "showCollectWithEvent: eventName = FreePP" "$data/debug.log" || { echo "no free cash was offered"; bad=1; }
if grep 'no image "' "$data/debug.log" | head -5 | grep .; then
  echo "pictures are missing"; bad=1
fi

cd "$SHOTS"
"$PNG_CHECK" notblank ./*.png
"$PNG_CHECK" differ 01_loading.png 02_lobby_tutorial_1.png
"$PNG_CHECK" differ 02_lobby_tutorial_1.png 03_lobby_tutorial_2.png
"$PNG_CHECK" differ 08_first_machine.png 10_big_win.png
"$PNG_CHECK" differ 20_lobby_level2.png 21_locked_theme.png
"$PNG_CHECK" differ 27_scratch.png 29_scratch_revealed.png
for shot in 18_level_up.png 19_rating.png 25_wheel.png 26_wheel_landed.png 29_scratch_revealed.png 31_restart_lobby.png; do
  [ -f "$shot" ] || { echo "no $shot"; bad=1; }
done
[ "$bad" = 0 ] && echo "the whole game played: $(ls ./*.png | wc -l) screens in $SHOTS"
exit "$bad"
