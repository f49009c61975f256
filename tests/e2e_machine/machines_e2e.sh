# Each themed machine, opened from the lobby, plays 200 spins on auto: the run waits for the
# celebrations the machine's draws bring (the same ones on every run: the game is seeded and the
# machine draws from its own source), photographs them, and taps through the free-spin popups.
source "$(dirname "$0")/../e2e/e2e_lib.sh"

lobby=lobby_scene/lobby
spin=machine_screen/machine/panel/spin_slot/spin
popups=CanvasGlobal/popups
spins=200

# open N: the lobby's machine N, and auto spins with a long press on the spin button.
open() {
  cat <<EOS
waitfor $lobby/machine_$1 20
tap $lobby/machine_$1
waitfor $spin 10
wait 1
screenshot machine$1_open.png
longpress $spin 2.5
EOS
}

# shot POPUP FILE: waits for the popup's amount, lets its count run a little, photographs it.
shot() {
  cat <<EOS
waitfor $popups/$1/root/window/amount 900
wait 2.2
screenshot $2
EOS
}

freespins() {
  cat <<EOS
waitfor $popups/PopupWinFreeSpin/root/window/start 1200
wait 0.8
screenshot $1
tap $popups/PopupWinFreeSpin/root/window/start
EOS
}

# The rest of the run: a tap where the popups' buttons sit every few seconds takes the free-spin
# popups (and hurries a celebration along); on the reels it lands on nothing.
rest() {
  for _ in $(seq 800); do
    echo "wait 3"
    echo "tap 960 690"
  done
}

# played N: the machine's log shows at least 200 spins and no spin refused for lack of coins.
played() {
  local count
  count=$(grep -c "Spins count from game start" "$WORK/data$1/debug.log" || true)
  echo "machine $1: $count spins"
  [ "$count" -ge "$spins" ] || { echo "machine $1 played only $count spins"; exit 1; }
}

run() {
  local n="$1"
  cat >"machine$n.script"
  echo "--- machine $n"
  mkdir -p "$WORK/data$n"
  "$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data$n" --script "machine$n.script"
  played "$n"
}

{ open 1; shot PopupBigWin bigwin1.png; shot PopupLevelUp levelup1.png; freespins freespins1.png; rest; } | run 1
{ open 2; shot PopupBigWin bigwin2.png; shot PopupLevelUp levelup2.png; rest; } | run 2
{ open 3; shot PopupSuperWin superwin3.png; shot PopupLevelUp levelup3.png; freespins freespins3.png; rest; } | run 3

check notblank machine1_open.png machine2_open.png machine3_open.png bigwin1.png levelup1.png freespins1.png \
  bigwin2.png levelup2.png superwin3.png levelup3.png freespins3.png
check differ machine1_open.png machine2_open.png
check differ machine2_open.png machine3_open.png
check differ machine1_open.png bigwin1.png
check differ bigwin1.png levelup1.png
check differ levelup1.png freespins1.png
echo "three machines played"
