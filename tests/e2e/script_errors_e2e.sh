# A script that cannot be read, or a step that fails, ends the game with a non-zero status and the
# line that went wrong.
source "$(dirname "$0")/e2e_lib.sh"

expect_failure() {
  local name="$1" want_status="$2" want_text="$3"
  set +e
  play "$name" 2>"$name.err"
  local status=$?
  set -e
  cat "$name.err"
  if [ "$status" -ne "$want_status" ]; then
    echo "FAIL: $name exited with $status, expected $want_status"
    exit 1
  fi
  if ! grep -qF "$want_text" "$name.err"; then
    echo "FAIL: $name did not report: $want_text"
    exit 1
  fi
}

expect_failure parse_error 2 "line 3: unknown step \"jump\"" <<'EOF_SCRIPT'
# a typo on the third line
wait 1
jump lobby
EOF_SCRIPT

expect_failure missing_node 1 "line 2: waitfor lobby_scene/lobby/nowhere: not visible after 2 s" <<'EOF_SCRIPT'
waitfor lobby_scene/lobby/top_bar/settings 10
waitfor lobby_scene/lobby/nowhere 2
EOF_SCRIPT

expect_failure wrong_text 1 "line 2: expect lobby_scene/lobby/top_bar/currency_rdm/negative/title: text is \"<b>Lobby</b>\", not \"Casino\"" <<'EOF_SCRIPT'
waitfor lobby_scene/lobby/top_bar/currency_rdm/negative/title 10
expect lobby_scene/lobby/top_bar/currency_rdm/negative/title Casino
EOF_SCRIPT
echo "script errors reported"
