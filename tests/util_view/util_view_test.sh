#!/usr/bin/env bash
# The road of one request through the real txpc: TX_UTIL lists C:\DOCS (the
# listing saved in TX_NOW.IFO), "+" tags its one file and the View tool hands
# it over through APP_RUN.BAT; the command interpreter runs TX_VIEW on it in
# C:\DOCS, Esc there ends the viewer, and the batch's last line starts TX_UTIL
# again, on the same listing.
#   util_view_test.sh TXPC
set -euo pipefail
txpc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $1" >&2
  for file in txpc.log; do
    [ -f "$work/$file" ] && { echo "--- $file" >&2; cat "$work/$file" >&2; }
  done
  exit 1
}

"$txpc" --init-drive "$work/c" >/dev/null 2>&1 || fail "txpc --init-drive failed"
mkdir -p "$work/c/DOCS"
for k in $(seq 1 30); do printf 'note %s\r\n' "$k"; done >"$work/c/DOCS/NOTES.TXT"
printf 'C:\\DOCS\\*.*\r\n' >"$work/c/TALVEX/TX_NOW.IFO"

cat >"$work/view.script" <<'SCRIPT'
until-text "C:\\DOCS\\*.*" 10s
wait 500ms
key +
wait 500ms
click 510 186
until-text "Viewing: NOTES.TXT" 10s
until-text "note 20" 2s
key Esc
until-text "C:\\DOCS\\*.*" 10s
until-text "notes.txt" 2s
poweroff
SCRIPT
"$txpc" --headless --drive "C=$work/c" --clock 1994-06-01T08:30:00 --max-time 60 \
  --script "$work/view.script" >"$work/txpc.log" 2>&1 || fail "txpc ended with exit code $?"
grep -qxF $'TX_VIEW notes.txt\r' "$work/c/TALVEX/APP_RUN.BAT" || fail "APP_RUN.BAT does not run TX_VIEW on the file"
[ -f "$work/c/TALVEX/TX_NOW.IFO" ] && fail "TX_NOW.IFO was not taken back"
echo "passed: TX_UTIL hands a tagged file to TX_VIEW and starts again on the same listing"
