# One player's mini-games on the real game. The first start is eight minutes before midnight: a
# daily sign-in, a wheel spin, a plinko drop, a scratch card opened by drag paths, the mission
# counting that card, a stamp unboxed and the first online reward. The game stays open past
# midnight, where the sign-in and the wheel's daily spins renew. Then restarts: the next morning
# (nothing renews twice, nothing earned is gone), with the clock set back to the day before (no
# allowance at all), and two days on (the sign-in goes on with the third day's coins). A replay of
# the first start with the same seed lands the same wheel sector and the same plinko cell.
source "$(dirname "$0")/../e2e/e2e_lib.sh"

# No reward server answers (e2e_lib's address), so cash stays off and every prize is paid in coins.

# play NAME CLOCK: the game started with its wall clock at CLOCK (local time), script from stdin.
play_at() {
  local name="$1" at="$2"
  cat >"$name.script"
  echo "--- $name at $at"
  "$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data" --clock "$at" --script "$name.script"
}

lobby=lobby_scene/lobby
popups=CanvasGlobal/popups
daily=$popups/PopupDailyReward/root/window
wheel=$popups/PopupWheelBonus/root/window
plinko=$popups/PopupMiniPlinko/root/window
scratch=$popups/PopupScratchCard/root/window
mission=$popups/Popup3DayMission/root/window
stamps=$popups/PopupStamp/root/window
coins=$popups/PopupCoinReward/root
toast=CanvasGlobal/toast/textMessage

# signed_already SHOT: a later start's lobby, where the daily popup refuses a second sign-in today.
signed_already() {
  cat <<EOS
waitfor $lobby/bottom_bar/daily_login 20
wait 2
tap $lobby/bottom_bar/daily_login
waitfor $daily/sign/negative 5
wait 1
tap $daily/sign/negative
wait 0.3
expect $toast You've signed today, comeback tomorrow
screenshot $1
tap $daily/button_close
wait 1.5
EOS
}

# mission_step_kept: the mission popup open on the first day's tasks, the third one still at 1 / 5.
mission_step_kept() {
  cat <<EOS
tap $lobby/bottom_bar/mission
waitfor $mission/groups/group0 5
wait 1.5
expect $mission/groups/group0/progress2 1 / 5
EOS
}

play_at first 2026-03-10T23:52:00 <<EOF_SCRIPT
waitfor $lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip 20
wait 0.5
tap $lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip
# Skipping the first-game tutorial leads into the first machine, where the guide's tutorial is
# skipped too; back to the lobby.
waitfor machine_screen/machine/top_bar/back 10
waitfor TutorialIngame/content/step_0/skip 5
tap TutorialIngame/content/step_0/skip
wait 1
tap machine_screen/machine/top_bar/back
waitfor $lobby/meta/wheel 10
wait 1

# Daily sign-in: day 1 pays 200,000 coins, and once is all for today.
tap $lobby/bottom_bar/daily_login
waitfor $daily/sign/positive 5
wait 1
screenshot 01_daily.png
tap $daily/sign/positive
waitfor $coins/window/amount 5
wait 2
expect $coins/window/amount 200,000
screenshot 02_daily_signed.png
tap $coins/background
wait 3
tap $daily/sign/negative
wait 0.3
expect $toast You've signed today, comeback tomorrow
tap $daily/button_close
wait 1.5

# One wheel spin of the two a day.
tap $lobby/meta/wheel
waitfor $wheel/spin/positive 5
wait 2.6
expect $wheel/spin_left Free spins left: 2
screenshot 03_wheel_ready.png
tap $wheel/spin/positive
wait 3
screenshot 04_wheel_spinning.png
wait 10
screenshot 05_wheel_landed.png
expect $wheel/spin_left Free spins left: 1
tap $wheel/button_close
wait 1.5

# Plinko: the tutorial of the first opening, one ball dropped, Take pays what it won.
tap $lobby/meta/plinko
wait 1.6
tap 960 540
wait 1.5
tap 960 540
wait 1.5
expect $plinko/ball_left BALL LEFT: 3
screenshot 06_plinko_ready.png
tap $plinko/board_touch
wait 0.9
screenshot 07_plinko_falling.png
wait 8
expect $plinko/ball_left BALL LEFT: 2
screenshot 08_plinko_landed.png
tap $plinko/button_take
waitfor $coins/window/amount 5
wait 2.5
screenshot 09_plinko_paid.png
tap $coins/background
wait 3

# A scratch card: three strokes over the upper half, three over the lower one.
tap $lobby/meta/scratch
waitfor $scratch/card 5
wait 1
expect $scratch/card_left Card left: 3
screenshot 10_scratch_covered.png
drag 490 385 1110 395
drag 490 455 1110 465
drag 490 525 1110 535
wait 1
screenshot 11_scratch_upper_open.png
drag 490 605 1110 705
drag 490 725 1110 625
drag 490 750 1110 750
wait 1.6
screenshot 12_scratch_revealed.png
wait 3
expect $scratch/card_left Card left: 2
tap $scratch/button_close
waitfor $coins/window/amount 5
wait 2.5
screenshot 13_scratch_paid.png
tap $coins/background
wait 3

# The mission counts the card for its first day.
tap $lobby/bottom_bar/mission
waitfor $mission/groups/group0 5
wait 1.5
expect $mission/groups/group0/progress2 1 / 5
screenshot 14_mission.png
tap $mission/button_close
wait 1.5

# A stamp unboxed with one of the three keys.
tap $lobby/bottom_bar/stamps
waitfor $stamps/button_new 5
wait 1
screenshot 15_stamps_album.png
tap $stamps/button_new
wait 2
screenshot 16_stamps_new.png
tap $stamps/view_new/state/positive/card0
wait 1.5
screenshot 17_stamp_unboxed.png
expect $stamps/button_new/badge/count 2
tap $stamps/button_lobby
wait 1.5

# Five minutes into the run: the first online reward.
wait 240
tap $lobby/bottom_bar/daily_login
waitfor $daily/button_claim 5
wait 1
tap $daily/button_claim
waitfor $coins/window/amount 5
wait 2
expect $coins/window/amount 100,000
screenshot 18_online_reward.png
tap $coins/background
wait 3
tap $daily/button_close
wait 1.5

# Past midnight with the game open: a new sign-in day and two new wheel spins.
wait 240
tap $lobby/bottom_bar/daily_login
waitfor $daily/sign/positive 5
wait 1
screenshot 19_after_midnight.png
tap $daily/sign/positive
waitfor $coins/window/amount 5
wait 2
expect $coins/window/amount 300,000
tap $coins/background
wait 3
tap $daily/button_close
wait 1.5
tap $lobby/meta/wheel
waitfor $wheel/spin/positive 5
wait 2.6
expect $wheel/spin_left Free spins left: 2
tap $wheel/spin/positive
wait 13
expect $wheel/spin_left Free spins left: 1
screenshot 20_wheel_renewed.png
tap $wheel/button_close
wait 1.5
quit
EOF_SCRIPT

# The next morning: what was taken after midnight stays taken, and everything earned is still there.
play_at next_morning 2026-03-11T10:00:00 <<EOF_SCRIPT
$(signed_already 21_morning_signed.png)
tap $lobby/meta/wheel
waitfor $wheel/spin/positive 5
wait 2.6
expect $wheel/spin_left Free spins left: 1
tap $wheel/button_close
wait 1.5
$(mission_step_kept)
screenshot 22_morning_mission.png
tap $mission/button_close
wait 1.5
tap $lobby/bottom_bar/stamps
waitfor $stamps/button_new 5
wait 1
expect $stamps/button_new/badge/count 2
tap $stamps/button_lobby
wait 1.5
quit
EOF_SCRIPT

# The clock set back to the day before: no sign-in and no wheel spin until it catches up again, the
# online reward already taken is not offered again, and the mission keeps its count.
play_at clock_back 2026-03-10T12:00:00 <<EOF_SCRIPT
$(signed_already 23_clock_back_daily.png)
tap $lobby/meta/wheel
waitfor $wheel/spin/negative 5
wait 2.6
expect $wheel/spin_left Free spins left: 0
screenshot 24_clock_back_wheel.png
tap $wheel/button_close
wait 1.5
$(mission_step_kept)
tap $mission/button_close
wait 1.5
quit
EOF_SCRIPT

# Two days on: the sign-in goes on with day 3, paid once.
play_at two_days_on 2026-03-13T09:00:00 <<EOF_SCRIPT
waitfor $lobby/bottom_bar/daily_login 20
wait 2
tap $lobby/bottom_bar/daily_login
waitfor $daily/sign/positive 5
wait 1
tap $daily/sign/positive
waitfor $coins/window/amount 5
wait 2
expect $coins/window/amount 500,000
screenshot 25_day_three_signed.png
tap $coins/background
wait 3
tap $daily/sign/negative
wait 0.3
expect $toast You've signed today, comeback tomorrow
quit
EOF_SCRIPT

# The same seed plays the same game: the first start again up to the plinko landing, in a data
# directory of its own, photographs the same wheel, the same ball path and the same cell.
mkdir -p replay/data
{ sed '/08_plinko_landed/q' first.script; echo quit; } >replay.script
echo "--- replay"
(cd replay && "$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/replay/data" \
  --clock 2026-03-10T23:52:00 --script ../replay.script)
check same 05_wheel_landed.png replay/05_wheel_landed.png
check same 07_plinko_falling.png replay/07_plinko_falling.png
check same 08_plinko_landed.png replay/08_plinko_landed.png

check notblank 01_daily.png 03_wheel_ready.png 06_plinko_ready.png 10_scratch_covered.png 14_mission.png \
  15_stamps_album.png 19_after_midnight.png 21_morning_signed.png 24_clock_back_wheel.png 25_day_three_signed.png
check differ 01_daily.png 02_daily_signed.png
check differ 04_wheel_spinning.png 05_wheel_landed.png
check differ 07_plinko_falling.png 08_plinko_landed.png
check differ 10_scratch_covered.png 11_scratch_upper_open.png
check differ 11_scratch_upper_open.png 12_scratch_revealed.png
check differ 16_stamps_new.png 17_stamp_unboxed.png
echo "mini-games played"
