# Edits a player could make to a saved game between two sessions, each on a copy of the same save,
# and what the real game then shows: an edited balance reads as its last good copy, one edited in
# both copies reads as nothing (never as a new player's million), values re-sealed with a key put
# beside the data are refused, and a jackpot raised by hand, in the protected store or where earlier
# versions kept it, never shows more than the spins played can have grown it.
source "$(dirname "$0")/e2e_lib.sh"

lobby=lobby_scene/lobby
spin=machine_screen/machine/panel/spin_slot/spin

one_spin_save

# sql DIR STATEMENT: runs one statement on DIR's protected store (or prefs store, with -p).
sql() {
  local db=protected.db
  [ "$1" = -p ] && { db=prefs.db; shift; }
  python3 - "$1/$db" "$2" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1]); c.execute(sys.argv[2]); c.commit()
PY
}
value() { python3 - "$1/protected.db" "$2" <<'PY'
import sqlite3, sys
row = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True).execute(
    "SELECT value FROM entries WHERE key = ?", (sys.argv[2],)).fetchone()
print(row[0] if row else "")
PY
}
# reseal DIR KEYFILE KEY VALUE: seals a long the way the game does, with the key in KEYFILE, in both
# copies.
reseal() { python3 - "$1/protected.db" "$2" "$3" "$4" <<'PY'
import hashlib, hmac, sqlite3, struct, sys
db, keyfile, key, value = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
text = lambda t: struct.pack(">I", len(t)) + t
message = text(b"slots seal 2") + text(b"protected") + text(key.encode()) + bytes([4]) + struct.pack(">q", value)
seal = hmac.new(open(keyfile, "rb").read(), message, hashlib.sha256).digest()
c = sqlite3.connect(db)
for table in ("entries", "last_good"):
    c.execute(f"UPDATE {table} SET value = ?, seal = ? WHERE key = ?", (value, seal, key))
c.commit()
PY
}
coins_text() { python3 -c "import sys; print(f'{int(sys.argv[1]):,}')" "$1"; }

saved="$WORK/data"
coins="$(value "$saved" Coins)"
grand="$(value "$saved" mysterious_vq_slot_jackpot_Grand)"
spins="$(value "$saved" spin_journal_seq)"
[ -n "$coins" ] && [ -n "$grand" ] && [ "$spins" = 1 ] || { echo "the saved game is not what the cases start from"; exit 1; }
# The Grand's start and its growth a spin, as the machine's data has them.
start_grand=60000
grand_step=1

# case name | edit (in the copy DIR, its keys in KEYS) | coins shown | Grand jackpot shown | the log says
cases=(
  "coins raised in the entry|sql \$dir \"UPDATE entries SET value = 999999999 WHERE key = 'Coins'\"|$coins|$grand|'Coins' failed its seal; its last good copy is read"
  "coins raised in both copies|sql \$dir \"UPDATE entries SET value = 999999999 WHERE key = 'Coins'\"; sql \$dir \"UPDATE last_good SET value = 999999999 WHERE key = 'Coins'\"|0|$grand|'Coins' failed its seal and has no good copy"
  "coins re-sealed with a key put beside the data|head -c 32 /dev/urandom >\$dir/seal.key; reseal \$dir \$dir/seal.key Coins 999999999|0|$grand|not this install's; it is put away unused"
  "jackpot raised in both copies|sql \$dir \"UPDATE entries SET value = '999999999999999' WHERE key = 'mysterious_vq_slot_jackpot_Grand'\"; sql \$dir \"UPDATE last_good SET value = '999999999999999' WHERE key = 'mysterious_vq_slot_jackpot_Grand'\"|$coins|$start_grand|'mysterious_vq_slot_jackpot_Grand' failed its seal and has no good copy"
  "jackpot raised where earlier versions kept it|sql \$dir \"DELETE FROM entries WHERE key = 'mysterious_vq_slot_jackpot_Grand'\"; sql \$dir \"DELETE FROM last_good WHERE key = 'mysterious_vq_slot_jackpot_Grand'\"; sql -p \$dir \"INSERT INTO entries VALUES('mysterious_vq_slot_jackpot_Grand', 3, '999999999999999', NULL)\"|$coins|$((start_grand + grand_step * spins))|more than 1 spins can have grown it"
)

bad=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name edit want_coins want_grand expected <<<"$entry"
  dir="$WORK/case_${name// /_}"
  keys="$dir.keys"
  rm -rf "$dir" "$keys"
  cp -a "$saved" "$dir"
  cp -a "$SLOTS_CONFIG_DIR" "$keys"
  rm -f "$dir/debug.log"
  eval "$edit"
  cat >"$dir.script" <<EOS
waitfor $lobby/machine_1 20
wait 1
expect $lobby/top_bar/coins/value $(coins_text "$want_coins")
tap $lobby/machine_1/state/positive/play
waitfor $spin 10
wait 1
expect machine_screen/machine/jackpots/jackpot0/amount $(coins_text "$want_grand")
quit
EOS
  if ! SLOTS_CONFIG_DIR="$keys" "$SLOTS" --headless --virtual-time --seed 7 --data-dir "$dir" --script "$dir.script" >"$dir.out" 2>&1; then
    echo "FAIL $name: $(tail -1 "$dir.out")"; bad=1; continue
  fi
  grep -qF "$expected" "$dir/debug.log" || { echo "FAIL $name: the log never says \"$expected\""; bad=1; continue; }
  echo "ok   $name: $(coins_text "$want_coins") coins, Grand $(coins_text "$want_grand")"
done
exit "$bad"
