# Shared by the end-to-end tests: bash NAME_e2e.sh SLOTS_BINARY PNG_CHECK WORK_DIR
set -euo pipefail
SLOTS="$1"
PNG_CHECK="$2"
WORK="$3"
rm -rf "$WORK"
mkdir -p "$WORK/data"
cd "$WORK"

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
