# The real game started on a data directory whose stores were damaged between two sessions: garbage,
# cut short, emptied, an older copy put back, a folder where a store should be, a spoilt seal key, a
# key beside the data (an earlier version's, or someone else's). In
# every case the game reaches the lobby and quits normally, says in its log what it found, keeps a
# damaged file aside instead of deleting it, and leaves stores that pass SQLite's own check.
source "$(dirname "$0")/e2e_lib.sh"

cat >lobby.script <<'EOF_SCRIPT'
waitfor lobby_scene/lobby/machine_1 20
wait 3
quit
EOF_SCRIPT

# The seal key of a data directory DIR lives in DIR.keys, as the player's lives in their config
# directory, away from the data.
start() { SLOTS_CONFIG_DIR="$1.keys" "$SLOTS" --headless --virtual-time --seed 7 --data-dir "$1" --script lobby.script >"$1.out" 2>&1; }

# Two sessions make the pristine directory; a copy after the first is the "older file".
start "$WORK/data"
cp -a "$WORK/data" "$WORK/older"
start "$WORK/data"
cp -a "$WORK/data" "$WORK/pristine"
cp -a "$WORK/data.keys" "$WORK/pristine.keys"

integrity() {
  python3 - "$1" <<'PY'
import sqlite3, sys
print(sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True).execute("PRAGMA integrity_check").fetchone()[0])
PY
}

# case name | damage (run inside the data directory) | what the log must say ("" when nothing is wrong to see)
cases=(
  "garbage protected|head -c 12288 /dev/urandom >protected.db|was unreadable; kept as"
  "garbage prefs|head -c 5000 /dev/urandom >prefs.db|was unreadable; kept as"
  "protected cut in half|truncate -s \$((\$(stat -c %s protected.db) / 2)) protected.db|was unreadable; kept as"
  "protected header only|truncate -s 100 protected.db|was unreadable; kept as"
  "prefs emptied|: >prefs.db|was emptied; kept as"
  "protected emptied|: >protected.db|was emptied; kept as"
  "older protected put back|cp ../older/protected.db protected.db|"
  "folder in place of protected|rm protected.db && mkdir protected.db|protected.db is not a file"
  "seal key garbage|head -c 7 /dev/urandom >\"\$keys/seal.key\"|is damaged; protected values saved before read as absent"
  "seal key removed|rm \"\$keys/seal.key\"|made a new seal key"
  "seal key beside the data, as earlier versions kept it|mv \"\$keys/seal.key\" seal.key|moved the seal key out of the data directory"
  "another key put beside the data|head -c 32 /dev/urandom >seal.key|not this install's; it is put away unused"
)

bad=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name damage expected <<<"$entry"
  dir="$WORK/case_${name// /_}"
  keys="$dir.keys"
  rm -rf "$dir" "$keys"
  cp -a "$WORK/pristine" "$dir"
  cp -a "$WORK/pristine.keys" "$keys"
  (cd "$dir" && rm -f debug.log && eval "$damage")
  if ! start "$dir"; then
    echo "FAIL $name: the game did not reach the lobby and quit"; tail -5 "$dir.out"; bad=1; continue
  fi
  if [ -n "$expected" ] && ! grep -qF "$expected" "$dir/debug.log"; then
    echo "FAIL $name: the log never says \"$expected\""; bad=1
  fi
  for store in prefs.db protected.db; do
    [ -f "$dir/$store" ] || continue
    verdict="$(integrity "$dir/$store")"
    [ "$verdict" = ok ] || { echo "FAIL $name: $store after the start: $verdict"; bad=1; }
  done
  case "$expected" in
    *"kept as"*) ls "$dir" | grep -q '\.db\.corrupt-' || { echo "FAIL $name: the damaged file was not kept"; bad=1; } ;;
  esac
  # The session after the damaged one starts as well, from what that one saved.
  start "$dir" || { echo "FAIL $name: the next start failed"; bad=1; }
  [ "$bad" = 0 ] && echo "ok   $name"
done
[ "$bad" = 0 ] && echo "${#cases[@]} damaged stores, the game started on every one"
exit "$bad"
