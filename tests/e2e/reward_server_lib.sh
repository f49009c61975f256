# start_reward_server BINARY DIR [ARGS...]: the local reward server on a free loopback port with its
# records in DIR/cashouts.db (and any further ARGS); the game is pointed at it through
# SLOTS_REDEEM_BASE_URL, the port is left in REWARD_PORT, and the server is stopped when the run ends.
reward_server_pid=""
stop_reward_server() {
  [ -n "$reward_server_pid" ] && kill "$reward_server_pid" 2>/dev/null && wait "$reward_server_pid" 2>/dev/null || true
}

start_reward_server() {
  local bin="$1" dir="$2"
  shift 2
  "$bin" --port 0 --quiet --db "$dir/cashouts.db" "$@" >"$dir/server.out" 2>"$dir/server.err" &
  reward_server_pid=$!
  trap stop_reward_server EXIT
  for _ in $(seq 100); do
    grep -q '^listening on ' "$dir/server.out" 2>/dev/null && break
    sleep 0.05
  done
  local line
  line="$(head -n1 "$dir/server.out")"
  case "$line" in
    "listening on 127.0.0.1:"*) ;;
    *) echo "the reward server did not listen on loopback: '$line'"; cat "$dir/server.err"; exit 1 ;;
  esac
  REWARD_PORT="${line##*:}"
  export SLOTS_REDEEM_BASE_URL="http://127.0.0.1:$REWARD_PORT"
}
