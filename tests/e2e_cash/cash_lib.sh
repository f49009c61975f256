# Shared by the cash end-to-end runs: bash NAME_e2e.sh SLOTS_BINARY PNG_CHECK WORK_DIR REDEEM_DEVSERVER
# Brings in tests/e2e/e2e_lib.sh (play, check) and adds a fresh local reward server, the stand-in's
# rewarded ads that always fill and close by themselves, and the paths and steps the runs share.
SOURCE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$SOURCE/tests/e2e/e2e_lib.sh"
SERVER_BIN="$4"

# make_config PYTHON: the game's own reward configuration, changed by the Python lines read from
# stdin (they see `doc`, and `currency(name)` for one currency's entry), into reward_config.json.
make_config() {
  python3 -c '
import json, sys
doc = json.load(open(sys.argv[1]))
def currency(name):
    return next(c for c in doc["data"]["mulit_currency"] if c["currency"] == name)
def pay_straight_away(name, event, amount):
    entry = currency(name)
    entry["pop_rules"] = [r for r in entry["pop_rules"] if r["event"] != event] + [
        {"name": "event_with_rate", "pick_condition": "direct", "param": "100", "event": event,
         "coin_rule_name": "fixed_coin", "coin_num": amount}]
exec(sys.stdin.read())
json.dump(doc, open("reward_config.json", "w"), indent=1)
' "$SOURCE/assets/redeem/config.json"
}

# start_cash_server: the devserver on a free loopback port with reward_config.json and its own
# records in cashouts.db; the game is pointed at it. Stopped when the run ends.
source "$SOURCE/tests/e2e/reward_server_lib.sh"
start_cash_server() {
  start_reward_server "$SERVER_BIN" "$WORK" --config reward_config.json --settings "$SOURCE/assets/settings.json"
}

export SLOTS_ADS_FILL=always SLOTS_ADS_AUTO_CLOSE=1 SLOTS_ADS_LOAD_SECONDS=0.5

lobby=lobby_scene/lobby
machine=machine_screen/machine
popups=CanvasGlobal/popups
card=$popups/PopupCardReward/root/window

# play_at CLOCK NAME: as play, with the wall clock starting at CLOCK (local date-time).
play_at() {
  local clock="$1" name="$2"
  cat >"$name.script"
  echo "--- $name"
  "$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data" --clock "$clock" --script "$name.script"
}

# Script steps of a first start: the lobby's first-game tutorial skipped, which opens the first
# machine; its four-step guide, if it shows, stepped through by taps on the title (which does nothing
# by itself; one tap more than it needs, in case the first comes too early for it).
first_machine_visit() {
  cat <<EOF_STEPS
waitfor $lobby/top_bar/currency_rdm/positive/am 20
waitfor $lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip 5
tap $lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip
waitfor $machine/cash_rdm/positive/am 10
wait 2
EOF_STEPS
  for _ in 1 2 3 4 5; do
    echo "tap 960 52"
    echo "wait 1"
  done
}

# Script steps that type ACCOUNT into both fields of the account entry ENTRY (a popup window's path)
# and wait; its send button is the caller's.
type_account() {
  echo "waitfor $1/input_email 5"
  echo "wait 0.8"
  echo "tap $1/input_email"
  echo "type $2"
  echo "tap $1/input_confirm_email"
  echo "type $2"
  echo "wait 0.2"
}

# Script steps: the gift box of BOX (gift_box_pp, gift_box_am) tapped once it shows, within WAIT
# seconds, and its cash card collected.
collect_gift_box() {
  cat <<EOF_STEPS
waitfor $machine/gift_box_slot/$1 ${2:-5}
tap $machine/gift_box_slot/$1
waitfor $card/button_collect 5
wait 1.6
EOF_STEPS
  if [ -n "${3:-}" ]; then echo "screenshot $3"; fi
  echo "tap $card/button_collect"
  echo "wait 2.5"
}
