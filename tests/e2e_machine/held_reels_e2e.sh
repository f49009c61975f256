# Olympic's hold feature as a player uses it: reels held before the first spin, kept, changed and
# let go over several manually stopped spins. After every spin the run dumps what the screen shows;
# the journal then tells what each spin was scored on, and the two must agree cell by cell: a held
# reel keeps the symbols the player saw, and no reel is scored on symbols that are not drawn.
source "$(dirname "$0")/../e2e/e2e_lib.sh"
PLAYER_SETUP="$4"

# The reward service stays away: a loopback port nothing listens on.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export SLOTS_REDEEM_BASE_URL="http://127.0.0.1:$port"

screen=machine_screen
spin=$screen/machine/panel/spin_slot/spin
# The reel held on each spin (0 is the left reel); olympic holds one reel at a time.
holds=("3" "3" "2" "" "1" "4" "4" "")

first_start
# Olympic opens at level 20.
"$PLAYER_SETUP" "$WORK/data" level 20

# hold_to FROM TO: taps the hold buttons that change the held set FROM into TO, releases first.
hold_to() {
  local r
  for r in 0 1 2 3 4; do
    if [[ " $1 " == *" $r "* && " $2 " != *" $r "* ]]; then echo "tap $screen/hold$r"; fi
  done
  for r in 0 1 2 3 4; do
    if [[ " $1 " != *" $r "* && " $2 " == *" $r "* ]]; then echo "tap $screen/hold$r"; fi
  done
}

{
  cat <<EOS
waitfor lobby_scene/lobby/machine_3 20
wait 1
tap lobby_scene/lobby/machine_3
waitfor $spin 10
wait 1
EOS
  held=""
  for i in "${!holds[@]}"; do
    hold_to "$held" "${holds[$i]}"
    held="${holds[$i]}"
    # What the player sees just before the spin; the held reels must still show it afterwards.
    cat <<EOS
dump before$i.txt
tap $spin
wait 2
tap $spin
wait 6
dump after$i.txt
screenshot spin$i.png
tapif CanvasGlobal/popups/TutorialWinLine/content/step_0/skip 2
wait 12
EOS
  done
} | play held_reels

"$SLOTS" --data-dir "$WORK/data" --last-spins >journal.txt
cat journal.txt

python3 - "$(dirname "$0")/../../assets/machines/olympic.json" journal.txt "${holds[@]}" <<'PY'
import json, re, sys

machine = json.load(open(sys.argv[1]))
names = [s["name"] for s in machine["symbols"]]
strips = [r["symbOrder"] for r in machine["reels"]]
rows = [r.get("windowSize", 3) for r in machine["reels"]]
holds = [[int(r) for r in h.split()] for h in sys.argv[3:]]
spins = [[int(s) for s in m.group(1).split()]
         for m in re.finditer(r"^#\d+ olympic .*?stops ([\d ]+) win", open(sys.argv[2]).read(), re.M)]
if len(spins) != len(holds):
    sys.exit(f"the journal holds {len(spins)} spins, the run made {len(holds)}")

def shown(path):
    reels = {}
    for line in open(path):
        m = re.match(r"machine_screen/reels/reel(\d+): (.*)$", line.rstrip("\n"))
        if m:
            reels[int(m.group(1))] = m.group(2).split(" | ")
    return [reels.get(r) for r in range(len(strips))]

def scored(stops):
    # Cell j of a reel (top first) shows the strip entry at stop + rows - 1 - j.
    return [[names[strip[(s + w - 1 - j) % len(strip)]] for j in range(w)]
            for strip, w, s in zip(strips, rows, stops)]

for i, (stops, held) in enumerate(zip(spins, holds)):
    before, after, window = shown(f"before{i}.txt"), shown(f"after{i}.txt"), scored(stops)
    print(f"spin {i + 1}: held {held or '-'} stops {stops} shown {[' '.join(c) for c in after]}")
    for r in range(len(strips)):
        if after[r] != window[r]:
            sys.exit(f"spin {i + 1}, reel {r + 1}: the screen shows {after[r]}, the spin was scored on {window[r]}")
        if r in held and before[r] != after[r]:
            sys.exit(f"spin {i + 1}, held reel {r + 1}: showed {before[r]} before the spin, {after[r]} after")
    if i > 0 and not any(after[r] != shown(f"after{i - 1}.txt")[r] for r in range(len(strips)) if r not in held):
        sys.exit(f"spin {i + 1}: no reel that was free to turn shows anything new")
print("every spin was scored on the window the screen shows")
PY

check notblank spin0.png spin6.png
check differ spin0.png spin6.png
