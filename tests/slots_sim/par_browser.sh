#!/usr/bin/env bash
# Opens the report page in a headless Chromium, as a designer opens it from disk (no server), and
# checks that the page the browser built holds the figures of the text report of the same run, and
# that it draws something. Chromium comes from `scripts/bootstrap --browser`.
set -euo pipefail
sim="$1" html_check="$2" png_check="$3" work="$4"
browser="${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
if [ -z "$browser" ]; then
  echo "par_browser: no chromium on PATH (install it with scripts/bootstrap --browser)" >&2
  exit 77
fi
rm -rf "$work" && mkdir -p "$work/profile"
"$sim" par lucky_spin --threads 2 --spins 20000 --html "$work/report.html" > "$work/report.txt"
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
  --disable-component-update --disable-sync --user-data-dir="$work/profile")
# Chromium refuses to start as root without this; a designer's own account needs no such flag.
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
timeout 60 "$browser" "${flags[@]}" --dump-dom "file://$work/report.html" > "$work/dom.html" 2> "$work/browser.log"
"$html_check" html "$work/dom.html" "$work/report.txt"
timeout 60 "$browser" "${flags[@]}" --window-size=1000,2400 --screenshot="$work/report.png" \
  "file://$work/report.html" >> "$work/browser.log" 2>&1
"$png_check" notblank "$work/report.png"
