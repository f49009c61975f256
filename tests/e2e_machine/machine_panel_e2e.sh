# The first machine's panel and menus as a player works them, with cash off (no reward server
# answers): the line numbers beside the reels, an auto run of three spins picked with "-" that counts
# down and ends by itself, a spin by the Space key, the lobby's cards with the jackpots at the amounts
# the machine showed, a long auto run that fills the super box meter until the super box opens into a box reward
# and its mini-game, after which the machine plays on; the slide-out menu (settings, pay table), the
# left panel's mini-games (plinko, the lucky spin and back to the machine), and in a 4:3 window the
# left panel hidden until its tab is tapped, with a terminal that shows only where the data lives.
source "$(dirname "$0")/../e2e/e2e_lib.sh"

export SLOTS_REDEEM_BASE_URL=http://127.0.0.1:9

lobby=lobby_scene/lobby
screen=machine_screen/machine
panel=$screen/panel
spin=$panel/spin_slot/spin
popups=CanvasGlobal/popups
left=$screen/left_side/left_panel

first_start

play panel <<EOS
waitfor $lobby/machine_1 20
wait 1
tap $lobby/machine_1
waitfor $spin 10
tapif TutorialIngame/content/step_0/skip 3
wait 1
screenshot 01_machine.png
expect $panel/info_text Click to SPIN to start!
expect $screen/super_box/percent 0%
expect $panel/auto_spins/value 25
tap machine_screen/line5
expect $panel/lines/value 5
tap machine_screen/line25
expect $panel/lines/value 25
$(for _ in $(seq 22); do echo "tap $panel/auto_spins/minus"; done)
expect $panel/auto_spins/value 3
tap $panel/auto
waitfor $panel/auto_group 5
expect $panel/auto_group/text AUTO SPIN 3
expect $panel/auto/label STOP
screenshot 02_auto_run.png
tapif $popups/TutorialWinLine/content/step_0/skip 20
waitfor $panel/auto_spins 120
expect $panel/auto_spins/value 3
expect $panel/auto/label AUTO
wait 2
key space
wait 0.6
screenshot 03_space_spin.png
wait 12
tapif $popups/TutorialWinLine/content/step_0/skip 1
screenshot 04_after_space.png
dump machine.txt
tap $screen/top_bar/back
waitfor $lobby/machine_1/jackpots/Grand/amount 10
wait 1
dump lobby.txt
screenshot 05_lobby_jackpots.png
quit
EOS

[ "$(grep -c 'Spins count from game start' data/debug.log)" = 4 ] || { echo "expected 3 auto spins and 1 by Space"; exit 1; }
# The lobby's card shows each jackpot at the amount the machine showed when the player left it.
for jp in 0:Grand 1:Major; do
  on_machine=$(grep "^machine_screen/machine/jackpots/jackpot${jp%%:*}/amount: " machine.txt | sed 's/^[^:]*: //')
  in_lobby=$(grep "^lobby_scene/lobby/machine_1/jackpots/${jp#*:}/amount/amount: " lobby.txt | sed 's/^[^:]*: //')
  echo "${jp#*:}: $on_machine on the machine, $in_lobby in the lobby"
  [ -n "$on_machine" ] && [ "$on_machine" = "$in_lobby" ] || { echo "the lobby's ${jp#*:} is not the machine's"; exit 1; }
done

# A long auto run: the meter fills and the super box bursts into a box reward. The reward's button
# leads into its mini-game; closing the mini-game lets the machine play on.
reward() {
  for kind in Scratch Plinko Stamp Wheel; do
    echo "shotif $popups/PopupReward$kind/root/window/button 08_reward_$kind.png"
    echo "tapif $popups/PopupReward$kind/root/window/button"
  done
}
play superbox <<EOS
waitfor $lobby/machine_1 20
wait 1
tap $lobby/machine_1
waitfor $spin 10
wait 1
longpress $panel/auto_spins/plus 2
tap $panel/auto
waitfor $popups/PopupOpenSuperBox/root/window/box 900
screenshot 06_meter_full.png
wait 1.2
screenshot 07_super_box.png
waitfor $popups/PopupOpenSuperBox/root/window/explosion_fx 5
wait 0.5
$(reward)
wait 2
screenshot 09_mini_game.png
tapif $popups/PopupMiniPlinko/TutorialPlinko/content/step_0/skip 2
tapif $popups/PopupMiniPlinko/root/window/button_close 2
tapif $popups/PopupScratchCard/root/window/button_close
tapif $popups/PopupWheelBonus/root/window/button_close
tapif $popups/PopupStamp/root/window/button_lobby
wait 8
tapif $popups/PopupRating/window/close 30
wait 3
screenshot 10_playing_on.png
tap $panel/auto
wait 15
tap $screen/top_bar/back
EOS

# The box burst into one box reward, and its mini-game opened from the reward's button; the machine
# spun on after it.
ls 08_reward_*.png >/dev/null 2>&1 || { echo "the super box opened into no box reward"; exit 1; }
echo "the $(grep -o 'super box: .*' data/debug.log | tail -n1)"
after=$(sed -n '/super box: /,$p' data/debug.log | grep -c 'Spins count from game start')
[ "$after" -ge 1 ] || { echo "no spin after the super box"; exit 1; }

play menus <<EOS
waitfor $lobby/machine_1 20
wait 1
tap $lobby/machine_1
waitfor $spin 10
wait 1
tap $screen/top_bar/menu
wait 0.5
screenshot 11_menu.png
tap $screen/menu_area/menu_panel/settings
waitfor $popups/PopupSetting/window/music 3
wait 1
screenshot 12_settings.png
key escape
wait 1
tap $screen/top_bar/menu
wait 0.5
tap $screen/menu_area/menu_panel/pay_table
waitfor CanvasGlobal/popups/PopupMachineInfo/window/next 5
wait 1
screenshot 13_pay_table.png
key escape
wait 1
tap $left/container/plinko
waitfor $popups/PopupMiniPlinko/root/window/button_close 5
wait 1
screenshot 14_plinko_from_machine.png
tapif $popups/PopupMiniPlinko/TutorialPlinko/content/step_0/skip 2
tap $popups/PopupMiniPlinko/root/window/button_close
wait 1.5
tap $left/toggle
wait 0.6
screenshot 15_left_panel_hidden.png
tap $left/toggle
wait 0.6
tap $left/container/lucky_spin
waitfor lucky_spin_scene/lucky_spin/spin_left 10
wait 1
screenshot 16_lucky_spin_from_machine.png
tapif lucky_spin_scene/TutorialLuckySpin/content/step_0/skip 3
wait 1
tap lucky_spin_scene/machine_screen/machine/top_bar/back
waitfor $spin 10
wait 1
screenshot 17_back_on_the_machine.png
quit
EOS

cat >narrow.script <<EOS
waitfor $lobby/machine_1 20
wait 1
tap $lobby/machine_1
waitfor $spin 10
wait 1
screenshot 18_machine_4x3.png
tap $left/toggle
wait 0.6
screenshot 19_machine_4x3_panel.png
quit
EOS
echo "--- narrow"
"$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data" --window 1440x1080 --script narrow.script \
  2>narrow.err
# The terminal told where the data lives and nothing of the game's chatter; the log has it all.
cat narrow.err
grep -q "the player's data is in $WORK/data" narrow.err || { echo "the terminal does not tell where the data is"; exit 1; }
if grep -E '\[(debug|info)\]' narrow.err; then echo "the terminal shows the debug log"; exit 1; fi
grep -q 'sdl: .* video' data/debug.log || { echo "the log in the data directory lacks the start-up"; exit 1; }

check notblank 01_machine.png 02_auto_run.png 03_space_spin.png 05_lobby_jackpots.png 06_meter_full.png \
  07_super_box.png 09_mini_game.png 10_playing_on.png 11_menu.png 12_settings.png 13_pay_table.png \
  14_plinko_from_machine.png 15_left_panel_hidden.png 16_lucky_spin_from_machine.png 17_back_on_the_machine.png \
  18_machine_4x3.png 19_machine_4x3_panel.png
check differ 01_machine.png 11_menu.png
check differ 11_menu.png 15_left_panel_hidden.png
check differ 18_machine_4x3.png 19_machine_4x3_panel.png
check differ 07_super_box.png 09_mini_game.png
echo "the machine panel played"
