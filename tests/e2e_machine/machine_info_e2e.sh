# The info screen of the three themed machines and of the lucky spin, opened with the info button
# beside the bet controls, with a screenshot of every page. The player starts at level 20, so all
# three machines are open without playing up to them. The back key closes the info screen and
# leaves the player on the machine.
source "$(dirname "$0")/../e2e/e2e_lib.sh"
PLAYER_SETUP="$4"

lobby=lobby_scene/lobby
popup=CanvasGlobal/popups/PopupMachineInfo/window
pages="pays lines features return"

# pages SCREEN NAME: opens the info screen of the machine SCREEN shows and photographs its pages;
# the return page once its figures are worked out.
pages() {
  local screen="$1" name="$2"
  cat <<EOS
waitfor $screen/panel/info 20
wait 1
tap $screen/panel/info
waitfor $popup/next 5
wait 1
screenshot ${name}_pays.png
tap $popup/next
wait 0.6
screenshot ${name}_lines.png
tap $popup/next
wait 0.6
screenshot ${name}_features.png
tap $popup/next
waitfor $popup/page/value 3600
wait 0.6
screenshot ${name}_return.png
key escape
wait 1
EOS
}

machine() {
  cat <<EOS
waitfor $lobby/machine_$1 20
wait 1
tap $lobby/machine_$1
EOS
  pages machine_screen/machine "machine$1"
  # The back key closed only the info screen: the lobby button is free to tap.
  echo "tap machine_screen/machine/top_bar/back"
}

first_start
"$PLAYER_SETUP" "$WORK/data" level 20

{
  machine 1
  machine 2
  machine 3
  cat <<EOS
waitfor $lobby/meta/lucky_spin 20
wait 1
tap $lobby/meta/lucky_spin
waitfor lucky_spin_scene/TutorialLuckySpin/content/step_0/skip 20
wait 0.5
tap lucky_spin_scene/TutorialLuckySpin/content/step_0/skip
wait 1
EOS
  pages lucky_spin_scene/machine_screen/machine lucky
} >game.script
echo "--- info screens"
"$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data" --script game.script

shots=()
for name in machine1 machine2 machine3 lucky; do
  for page in $pages; do shots+=("${name}_$page.png"); done
done
check notblank "${shots[@]}"
for name in machine1 machine2 machine3 lucky; do
  check differ "${name}_pays.png" "${name}_lines.png"
  check differ "${name}_lines.png" "${name}_features.png"
  check differ "${name}_features.png" "${name}_return.png"
done
check differ machine1_pays.png machine2_pays.png
check differ machine2_pays.png machine3_pays.png
check differ machine3_pays.png lucky_pays.png
echo "info screens shown"
