# The three themed machines played from the lobby, each on auto spins for 200 spins and more: the
# first in a new game, the other two once the player stands at level 20, where they open. On the first
# machine the run waits for the celebrations its draws bring (the same ones on every run: the game
# is seeded and a machine draws from its own source), photographs them and taps through the
# free-spin popup.
source "$(dirname "$0")/../e2e/e2e_lib.sh"
PLAYER_SETUP="$4"

lobby=lobby_scene/lobby
screen=machine_screen/machine
spin=$screen/panel/spin_slot/spin
popups=CanvasGlobal/popups

# open N: the lobby's machine N, a long auto run picked by holding the count's "+" (single steps,
# then tens: some 800 spins), and auto spins with a long press on the spin button.
open() {
  cat <<EOS
waitfor $lobby/machine_$1 20
wait 1
tap $lobby/machine_$1
waitfor $spin 10
wait 1
screenshot machine$1_open.png
longpress $screen/panel/auto_spins/plus 8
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

# winline: the first winning line explains itself once; skipped.
winline() {
  cat <<EOS
waitfor $popups/TutorialWinLine/content/step_0/skip 900
tap $popups/TutorialWinLine/content/step_0/skip
EOS
}

# rating: level 2 asks for a rating once; closed.
rating() {
  cat <<EOS
waitfor $popups/PopupRating/window/close 900
tap $popups/PopupRating/window/close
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

# play SECONDS: auto spins go on; a tap where the popups' buttons sit every few seconds takes the
# free-spin popups (and hurries a celebration along); on the reels it lands on nothing. When the tap
# meets a super box's reward, its button leads into the mini-game, which is closed again.
play() {
  for _ in $(seq $(($1 / 3))); do
    echo "wait 3"
    echo "tap 960 690"
    echo "tapif $popups/PopupMiniPlinko/TutorialPlinko/content/step_0/skip"
    for close in PopupMiniPlinko/root/window/button_close PopupScratchCard/root/window/button_close \
      PopupWheelBonus/root/window/button_close PopupStamp/root/window/button_lobby; do
      echo "tapif $popups/$close"
    done
  done
}

# back: auto off with a tap on the spin button, let the spin end, back to the lobby.
back() {
  cat <<EOS
tap $spin
wait 12
screenshot machine$1_played.png
tap $screen/top_bar/back
EOS
}

# skiptutorial: the lobby's first-start tutorial is skipped, and the guide's in the machine it opens.
skiptutorial() {
  cat <<EOS
waitfor $lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip 20
wait 0.5
tap $lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip
waitfor TutorialIngame/content/step_0/skip 10
tap TutorialIngame/content/step_0/skip
wait 3
EOS
}

# A first start that only skips the lobby's tutorial, so the game below starts in the lobby.
skiptutorial >first.script
echo "--- first start"
"$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data" --script first.script

{
  open 1; winline; shot PopupBigWin bigwin1.png; rating; shot PopupLevelUp levelup1.png; freespins freespins1.png
  play 1300; back 1
} >first_machine.script
echo "--- the first machine"
"$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data" --script first_machine.script

# The other two open at level 20; the player is brought there through the game's own stores rather
# than by another thousand and more spins.
"$PLAYER_SETUP" "$WORK/data" level 20
{
  open 2; play 2000; back 2
  open 3; play 1600; back 3
} >other_machines.script
echo "--- the other two machines"
"$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data" --script other_machines.script

# Spins per machine, from the game's log: a spin logs its number since its machine opened.
counts=$(awk '/Spins count from game start: 1$/ { n++ } /Spins count from game start:/ { c[n] = $NF } END { for (i = 1; i <= n; i++) print c[i] }' "$WORK/data/debug.log")
echo "spins per machine: $(echo $counts)"
[ "$(echo "$counts" | wc -l)" -eq 3 ] || { echo "expected three machines played"; exit 1; }
for c in $counts; do [ "$c" -ge 200 ] || { echo "a machine played only $c spins"; exit 1; }; done

check notblank machine1_open.png machine2_open.png machine3_open.png bigwin1.png levelup1.png freespins1.png \
  machine1_played.png machine2_played.png machine3_played.png
check differ machine1_open.png machine2_open.png
check differ machine2_open.png machine3_open.png
check differ machine1_open.png bigwin1.png
check differ bigwin1.png levelup1.png
check differ levelup1.png freespins1.png
echo "three machines played"
