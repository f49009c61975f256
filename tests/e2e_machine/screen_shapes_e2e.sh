# The lobby and the first machine with the cash balances on (the local reward server answers), in
# windows of 16:9, 4:3 and 21:9: the lobby's header with its balances, the machine's balances, meter,
# counts and menus clear of the reel frame, and the +WILD counter after the add-wild booster's ad.
#   bash screen_shapes_e2e.sh SLOTS_BINARY PNG_CHECK WORK_DIR REDEEM_DEVSERVER
source "$(dirname "$0")/../e2e/e2e_lib.sh"
SERVER="$4"
source "$(dirname "$0")/../e2e/reward_server_lib.sh"
start_reward_server "$SERVER" "$WORK"

lobby=lobby_scene/lobby
screen=machine_screen/machine
spin=$screen/panel/spin_slot/spin
popups=CanvasGlobal/popups

first_start

# shapes NAME: the lobby and the machine in the window the run was started with.
shapes() {
  cat <<EOS
waitfor $lobby/top_bar/currency_rdm/positive/am 20
wait 1.5
screenshot ${1}_lobby.png
tap $lobby/machine_1
waitfor $screen/cash_rdm/positive/am 10
wait 1.5
screenshot ${1}_machine.png
EOS
}

for shape in 1920x1080:16x9 1440x1080:4x3 2520x1080:21x9; do
  size=${shape%%:*}
  name=${shape##*:}
  { shapes "$name"; echo quit; } >"$name.script"
  echo "--- $name"
  "$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data" --window "$size" --script "$name.script"
done

# The add-wild booster: a watched ad brings 20 added wilds, counted on the +WILD button.
{
  cat <<EOS
waitfor $lobby/machine_1 20
wait 1
tap $lobby/machine_1
waitfor $screen/top_bar/add_wild 10
wait 2
tap $screen/top_bar/add_wild
waitfor overlay/ad_overlay/close 30
wait 11
tap overlay/ad_overlay/close
waitfor $popups/PopupWinAddWild/root/window/collect 10
wait 1
tap $popups/PopupWinAddWild/root/window/collect
wait 2
expect $screen/top_bar/add_wild/count 20
screenshot add_wild_count.png
quit
EOS
} >add_wild.script
echo "--- add wild"
"$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data" --ads-fill always --script add_wild.script

check notblank 16x9_lobby.png 16x9_machine.png 4x3_lobby.png 4x3_machine.png 21x9_lobby.png 21x9_machine.png \
  add_wild_count.png
check differ 16x9_lobby.png 16x9_machine.png
echo "the screens in three shapes"
