# The game on a data folder it cannot write: read-only at the start, a full disk at the start, and a
# disk that fills in the middle of auto spins. The saved game is read and shown all the same, the
# player is told on screen why nothing can be saved, no spin is played while it cannot be saved, and
# once the disk allows, the game saves by itself, says so, and play goes on. Needs a mount namespace
# (`unshare -rm`, no root needed where user namespaces are on) for the read-only folder and the
# small disk; where there is none, the test is skipped.
source "$(dirname "$0")/e2e_lib.sh"

if ! unshare -rm true 2>/dev/null; then
  echo "no mount namespace here (unshare -rm); skipped"
  exit 77
fi

lobby=lobby_scene/lobby
spin=machine_screen/machine/panel/spin_slot/spin
notice=CanvasGlobal/popups/DialogCannotSave/window
toast=CanvasGlobal/toast/textMessage
tail_text="so nothing won now could be kept. The game goes on by itself as soon as it can save again."

value() { python3 - "$WORK/$1/protected.db" "$2" <<'PY'
import sqlite3, sys
row = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True).execute(
    "SELECT value FROM entries WHERE key = ?", (sys.argv[2],)).fetchone()
print(row[0] if row else "")
PY
}
integrity() { python3 - "$1" <<'PY'
import sqlite3, sys
print(sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True).execute("PRAGMA integrity_check").fetchone()[0])
PY
}
# run NAME DIR: the game on DIR with the script NAME.script, in this shell's namespace.
run() { "$SLOTS" --headless --verbose --virtual-time --seed 7 --data-dir "$2" --script "$WORK/$1.script" >"$WORK/$1.out" 2>&1; }
coins_text() { python3 -c "import sys; print(f'{int(sys.argv[1]):,}')" "$1"; }

one_spin_save
coins="$(value data Coins)"
[ -n "$coins" ] || { echo "the saved game holds no coins"; exit 1; }
shown="$(coins_text "$coins")"
bad=0
fail() { echo "FAIL $*"; bad=1; }

# 1. A read-only data folder: the saved balance is on screen with the notice, and nothing changes.
cp -a "$WORK/data" "$WORK/readonly"
cat >readonly.script <<EOS
waitfor $lobby/machine_1 20
waitfor $notice/content 5
screenshot readonly.png
expect $lobby/top_bar/coins/value $shown
expect $notice/title Progress cannot be saved
expect $notice/content The game's data folder cannot be written, $tail_text
quit
EOS
before="$(sha256sum "$WORK"/readonly/*.db | sha256sum)"
unshare -rm bash -c "mount --bind -o ro '$WORK/readonly' '$WORK/readonly' && '$SLOTS' --headless --verbose --virtual-time --seed 7 \
  --data-dir '$WORK/readonly' --script '$WORK/readonly.script'" >"$WORK/readonly.out" 2>&1 || fail "read-only folder: $(tail -1 "$WORK/readonly.out")"
grep -q "cannot be written (the game's data folder cannot be written); its saved values are read" "$WORK/readonly.out" ||
  fail "read-only folder: the log does not say the values were read"
[ "$(sha256sum "$WORK"/readonly/*.db | sha256sum)" = "$before" ] || fail "read-only folder: the stores changed"
[ "$bad" = 0 ] && echo "ok   read-only folder: $shown coins read, the notice shown"

# 2. A full disk at the start: the notice names it; once space is freed the game saves by itself.
cat >fullstart.script <<EOS
waitfor $lobby/machine_1 20
waitfor $notice/content 5
screenshot full_at_start.png
expect $lobby/top_bar/coins/value $shown
expect $notice/content The disk is full, $tail_text
waitfor $toast 36000
expect $toast Your progress is saved again.
wait 1
tap $lobby/machine_1/state/positive/play
waitfor $spin 10
wait 1
tap $spin
wait 10
quit
EOS
seq_before="$(value data spin_journal_seq)"
unshare -rm bash -s >"$WORK/fullstart.sh.out" 2>&1 <<EOS || fail "full disk at start: $(tail -3 "$WORK/fullstart.out")"
set -e
mkdir -p '$WORK/fullstart'
mount -t tmpfs -o size=512k tmpfs '$WORK/fullstart'
cp -a '$WORK/data/.' '$WORK/fullstart/'
dd if=/dev/zero of='$WORK/fullstart/filler' bs=4k 2>/dev/null || true
'$SLOTS' --headless --verbose --virtual-time --seed 7 --data-dir '$WORK/fullstart' --script '$WORK/fullstart.script' >'$WORK/fullstart.out' 2>&1 &
game=\$!
for _ in \$(seq 400); do grep -q 'progress cannot be saved' '$WORK/fullstart.out' && break; sleep 0.05; done
sleep 0.3
rm '$WORK/fullstart/filler'
wait \$game
cp -a '$WORK/fullstart' '$WORK/fullstart_kept'
EOS
grep -q "progress is saved again" "$WORK/fullstart.out" || fail "full disk at start: never saved again"
[ "$(value fullstart_kept spin_journal_seq)" -gt "$seq_before" ] || fail "full disk at start: the spin after it was not saved"
[ "$bad" = 0 ] && echo "ok   full disk at start: told, saved again once space was freed, play went on"

# 3. The disk fills during auto spins: the notice says why and the run waits under it (or, when the
# next spin came first, is refused and stops); once space is freed everything the session did is
# saved, and the spins played after it are saved.
cat >midplay.script <<EOS
waitfor $lobby/machine_1 20
wait 1
tap $lobby/machine_1/state/positive/play
waitfor $spin 10
wait 1
longpress $spin 2.5
waitfor $notice/content 36000
expect $notice/content The disk is full, $tail_text
screenshot $WORK/full_in_play.png
waitfor $toast 36000
expect $toast Your progress is saved again.
wait 3
tap $spin
wait 15
quit
EOS
unshare -rm bash -s >"$WORK/midplay.sh.out" 2>&1 <<EOS || fail "full disk in play: $(tail -3 "$WORK/midplay.out")"
set -e
mkdir -p '$WORK/midplay'
mount -t tmpfs -o size=2m tmpfs '$WORK/midplay'
cp -a '$WORK/data/.' '$WORK/midplay/'
'$SLOTS' --headless --verbose --virtual-time --seed 7 --data-dir '$WORK/midplay' --script '$WORK/midplay.script' >'$WORK/midplay.out' 2>&1 &
game=\$!
start="\$(python3 -c "import sqlite3; print(sqlite3.connect('file:$WORK/midplay/protected.db?mode=ro', uri=True).execute(\\"SELECT value FROM entries WHERE key='spin_journal_seq'\\").fetchone()[0])")"
for _ in \$(seq 600); do
  now="\$(python3 -c "import sqlite3; print(sqlite3.connect('file:$WORK/midplay/protected.db?mode=ro', uri=True).execute(\\"SELECT value FROM entries WHERE key='spin_journal_seq'\\").fetchone()[0])" 2>/dev/null || echo 0)"
  [ "\$now" -ge \$((start + 2)) ] && break
  sleep 0.05
done
echo "filled after spin \$now"
dd if=/dev/zero of='$WORK/midplay/filler' bs=4k 2>/dev/null || true
for _ in \$(seq 1200); do [ -f '$WORK/full_in_play.png' ] && break; sleep 0.05; done
filled="\$(python3 -c "import sqlite3; print(sqlite3.connect('file:$WORK/midplay/protected.db?mode=ro', uri=True).execute(\\"SELECT value FROM entries WHERE key='spin_journal_seq'\\").fetchone()[0])")"
echo "on disk while full: spin \$filled"
rm '$WORK/midplay/filler'
wait \$game
cp -a '$WORK/midplay' '$WORK/midplay_kept'
EOS
kept="$WORK/midplay_kept"
for store in prefs.db protected.db; do
  [ "$(integrity "$kept/$store")" = ok ] || fail "full disk in play: $store fails its check"
done
[ -z "$(value midplay_kept spin_journal_open)" ] || fail "full disk in play: a spin was left open"
on_disk_while_full="$(sed -n 's/^on disk while full: spin //p' "$WORK/midplay.sh.out")"
[ "$(value midplay_kept spin_journal_seq)" -gt "${on_disk_while_full:-0}" ] || fail "full disk in play: no spin saved after space was freed"
SLOTS_CONFIG_DIR="$SLOTS_CONFIG_DIR" "$SLOTS" --data-dir "$kept" --last-spins >"$WORK/last_spins.txt" 2>/dev/null
grep -q unpaid "$WORK/last_spins.txt" && fail "full disk in play: a spin was not paid in full"
[ "$bad" = 0 ] && echo "ok   full disk in play: $(grep -o 'filled after spin [0-9]*' "$WORK/midplay.sh.out"), waited, saved again, $(tail -1 "$WORK/last_spins.txt")"
exit "$bad"
