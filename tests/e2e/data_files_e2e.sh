# The game run against a local reward server, from a data directory it makes itself: every file it
# leaves there is the player's alone (0600, the directory 0700), the seal key is in the config
# directory (0600, the directory 0700), the reward server listened on loopback only, and the
# transport key appears in no log line and no analytics event.
source "$(dirname "$0")/e2e_lib.sh"

server_bin="$(dirname "$SLOTS")/../redeem-devserver/redeem-devserver"
key="e2eTransport9Key"
data="$WORK/fresh/data"
umask 022

source "$(dirname "$0")/reward_server_lib.sh"

if [ -x "$server_bin" ]; then
  start_reward_server "$server_bin" "$WORK" --key "$key"
  port="$REWARD_PORT"
  # The kernel's own view: the socket is bound to 127.0.0.1 (0100007F), not to every address.
  hexport="$(printf '%04X' "$port")"
  if ! grep -q " 0100007F:$hexport 00000000:0000 0A " /proc/net/tcp; then
    echo "no loopback-only listening socket on port $port"; exit 1
  fi
fi
export SLOTS_REDEEM_TRANSPORT_KEY="$key"

cat >start.script <<'EOF_SCRIPT'
wait 8
quit
EOF_SCRIPT
"$SLOTS" --headless --virtual-time --seed 7 --data-dir "$data" --script start.script

[ -n "$reward_server_pid" ] && [ ! -f "$data/rdm_config.dat" ] && { echo "the game never saved the reward configuration"; exit 1; }

bad=0
dir_mode="$(stat -c '%a' "$data")"
[ "$dir_mode" = 700 ] || { echo "data directory is $dir_mode, not 700"; bad=1; }
count=0
while IFS= read -r -d '' file; do
  count=$((count + 1))
  mode="$(stat -c '%a' "$file")"
  [ "$mode" = 600 ] || { echo "$(basename "$file") is $mode, not 600"; bad=1; }
done < <(find "$data" -type f -print0)
[ "$count" -gt 3 ] || { echo "only $count files in the data directory"; bad=1; }

# The seal key sits in the config directory, owner-only, and never beside the data it seals.
[ -e "$data/seal.key" ] && { echo "the seal key is in the data directory"; bad=1; }
keys="$SLOTS_CONFIG_DIR"
[ "$(stat -c '%a' "$keys" 2>/dev/null)" = 700 ] || { echo "the key directory is $(stat -c '%a' "$keys" 2>/dev/null), not 700"; bad=1; }
[ "$(stat -c '%a %s' "$keys/seal.key" 2>/dev/null)" = "600 32" ] || { echo "no owner-only 32-byte seal key in $keys"; bad=1; }

for log in "$data/debug.log" "$data/analytics.jsonl"; do
  if [ -f "$log" ] && grep -q "$key" "$log"; then
    echo "the transport key is in $(basename "$log"):"; grep -n "$key" "$log" | head -3; bad=1
  fi
done
[ "$bad" = 0 ] && echo "$count data files owner-only, no key in the logs"
exit "$bad"
