#!/usr/bin/env bash
# Prints a script that plays SPINS spins on the first machine on auto spins (one line, so the
# balance lasts), for the memory run of performance.md:
#   apps/slots/perf/spins.sh 10000 > /tmp/spins.script
#   /usr/bin/time -f '%M KB' slots --headless --virtual-time --seed 3 --data-dir D --script /tmp/spins.script
# A spin, its celebrations included, takes about seven seconds of game time; auto spins go on for
# 9999 paid spins, and free spins come on top. The tutorial, the rating popup and celebrations are
# tapped away. The game's log counts the spins ("Spins count from game start").
set -euo pipefail
spins="${1:?usage: spins.sh SPINS}"
screen=machine_screen/machine
popups=CanvasGlobal/popups
cat <<EOS
waitfor lobby_scene/lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip 20
tap lobby_scene/lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip
waitfor scene/TutorialIngame/content/step_0/skip 10
tap scene/TutorialIngame/content/step_0/skip
waitfor $screen/panel/spin_slot/spin 10
wait 1
EOS
for _ in $(seq 24); do echo "tap $screen/panel/lines_minus"; done
echo "longpress $screen/panel/spin_slot/spin 2.5"
for _ in $(seq $((spins * 7 / 3))); do
  echo "wait 3"
  echo "tapif $popups/TutorialWinLine/content/step_0/skip"
  echo "tapif $popups/PopupRating/window/close"
  echo "tap 960 690"
done
