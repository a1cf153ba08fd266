#!/usr/bin/env bash
# TX_VIEW through the real txpc, as the hand-off runs it: a batch changes to
# C:\DOCS and starts TX_VIEW README.TXT (a file with LF line ends, as the
# host writes them). The script pages with PgDn and End and scrolls sideways;
# the text dump taken inside the viewer shows the last page shifted by five
# columns. A second run leaves with Esc and is back at the prompt.
#   view_test.sh TXPC
set -euo pipefail
txpc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $1" >&2
  for file in txpc.log screen.txt; do
    [ -f "$work/$file" ] && { echo "--- $file" >&2; cat "$work/$file" >&2; }
  done
  exit 1
}

"$txpc" --init-drive "$work/c" >/dev/null 2>&1 || fail "txpc --init-drive failed"
mkdir -p "$work/c/DOCS"
for k in $(seq 1 60); do echo "line $k ABCDEFGHIJ"; done >"$work/c/DOCS/README.TXT"
printf '@ECHO OFF\r\nCD \\DOCS\r\nTX_VIEW README.TXT\r\nCD \\\r\n' >"$work/c/VIEWDOC.BAT"

run() {
  "$txpc" --headless --drive "C=$work/c" --clock 1994-06-01T08:30:00 --max-time 60 --exec VIEWDOC \
    --script "$work/view.script" --text-dump "$work/screen.txt" >"$work/txpc.log" 2>&1 ||
    fail "txpc ended with exit code $?"
}

cat >"$work/view.script" <<'SCRIPT'
until-text "Viewing: README.TXT" 10s
until-text "line 23 ABCDEFGHIJ" 2s
key PgDn
until-text "line 46 ABCDEFGHIJ" 2s
key End
until-text "line 60 ABCDEFGHIJ" 2s
key Right
key Right
key Right
key Right
key Right
wait 500ms
poweroff
SCRIPT
run
grep -qF 'Viewing: README.TXT' "$work/screen.txt" || fail "the title row is missing"
grep -qF '(P)rint' "$work/screen.txt" || fail "the key line is missing"
grep -qx '38 ABCDEFGHIJ *' "$work/screen.txt" || fail "the last page does not start with line 38, five columns on"
grep -qx '60 ABCDEFGHIJ *' "$work/screen.txt" || fail "the last page does not end with line 60, five columns on"

cat >"$work/view.script" <<'SCRIPT'
until-text "Viewing: README.TXT" 10s
key Esc
until-text "C:\\>" 5s
poweroff
SCRIPT
run
grep -qF 'Viewing:' "$work/screen.txt" && fail "TX_VIEW's screen is still there after Esc"
exit 0
