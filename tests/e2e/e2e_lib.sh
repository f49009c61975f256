# Shared by the end-to-end tests: bash NAME_e2e.sh SLOTS_BINARY PNG_CHECK WORK_DIR
set -euo pipefail
SLOTS="$1"
PNG_CHECK="$2"
WORK="$3"
rm -rf "$WORK"
mkdir -p "$WORK/data"
cd "$WORK"

# No reward server answers unless the test starts its own (start_reward_server points the game at
# it): nothing listens on the discard port and only root may, so a server that another run keeps on
# the default address of assets/settings.json cannot turn the cash features on under a test.
NO_REWARD_SERVER=http://127.0.0.1:9
export SLOTS_REDEEM_BASE_URL="$NO_REWARD_SERVER"
# The seal key, which the game keeps away from the data in the player's config directory: the
# test's own, never the machine user's.
export SLOTS_CONFIG_DIR="$WORK/config"

# play NAME: runs the game headless on the virtual clock with the script read from stdin, in the
# test's own data directory; screenshots land in the work directory.
play() {
  local name="$1"
  cat >"$name.script"
  echo "--- $name"
  "$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data" --script "$name.script"
}

check() {
  "$PNG_CHECK" "$@"
}

# first_start: a first start that only skips the lobby's tutorial, so the runs after it start in the
# lobby.
first_start() {
  play first <<EOS
waitfor lobby_scene/lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip 20
wait 0.5
tap lobby_scene/lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip
wait 3
EOS
}

# record_opened_links: a stand-in xdg-open on the PATH notes every page and mail the game opens,
# one a line in opened.txt of the work directory, instead of opening it.
record_opened_links() {
  mkdir -p "$WORK/bin"
  cat >"$WORK/bin/xdg-open" <<'SH'
#!/bin/sh
echo "$1" >>"$(dirname "$0")/../opened.txt"
SH
  chmod +x "$WORK/bin/xdg-open"
  export PATH="$WORK/bin:$PATH"
}

# one_spin_save: a saved game in the test's data directory: the tutorials skipped, one spin played on
# the first machine.
one_spin_save() {
  local spin=machine_screen/machine/panel/spin_slot/spin
  play saved <<EOS
waitfor lobby_scene/lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip 20
tap lobby_scene/lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip
waitfor scene/TutorialIngame/content/step_0/skip 10
tap scene/TutorialIngame/content/step_0/skip
waitfor $spin 10
wait 1
tap $spin
wait 10
tapif CanvasGlobal/popups/TutorialWinLine/content/step_0/skip 2
wait 3
quit
EOS
}
