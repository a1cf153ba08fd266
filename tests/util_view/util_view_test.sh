#!/usr/bin/env bash
# The road of one request through the real txpc: TX_UTIL starts from
# AUTOEXEC.BAT, the script walks to C:\DOCS (Enter on "..", then on DOCS),
# tags README.TXT with Enter and clicks the View tool. TX_UTIL writes
# APP_RUN.BAT and ends; the command interpreter runs the batch, which starts
# TX_VIEW README.TXT in C:\DOCS. The first run pages through the file (first
# page, PgDn, End, five columns to the right) and is checked in the text dump
# taken inside TX_VIEW; the second leaves TX_VIEW with Esc, and the batch's
# last line starts TX_UTIL again, which lists C:\DOCS.
#   util_view_test.sh TXPC
set -euo pipefail
. "$(dirname "$0")/../scenario_lib.sh"

# From TX_UTIL's first listing to TX_VIEW: README.TXT tagged, then the View tool.
to_viewer() {
  tag_readme_script
  echo 'click 510 185'
  echo 'until-text "Viewing: README.TXT" 10s'
}

# A fresh C: for every run.
run() {
  lay_out_docs
  run_txpc --script "$work/run.script"
}

{
  to_viewer
  echo 'until-text "line 1 ABCDEFGHIJ" 2s'
  page_readme_script
} >"$work/run.script"
run
printf '@ECHO OFF\r\nCLS\r\nC:\r\nCD\\DOCS\r\nTX_VIEW readme.txt\r\nCD\\\r\nC:\r\nCD\\TALVEX\r\nTX_UTIL ' >"$work/batch"
cmp -s "$work/c/TALVEX/APP_RUN.BAT" "$work/batch" || fail "APP_RUN.BAT is not the view batch: $(od -c "$work/c/TALVEX/APP_RUN.BAT")"
[ "$(cat "$work/c/TALVEX/TX_NOW.IFO")" = $'C:\\DOCS\\*.*\r' ] || fail "TX_NOW.IFO does not hold the listing"
[ "$(cat "$work/c/TALVEX/UTIL\$\$\$.IFO")" = $'UTIL\r' ] || fail "UTIL\$\$\$.IFO is missing"
check_readme_last_page

{
  to_viewer
  cat <<'SCRIPT'
key Esc
until-text "readme.txt" 10s
until-text "C:\\DOCS\\*.*" 2s TALVEX2.FNT
until-text "notes.txt" 2s
poweroff
SCRIPT
} | sed "s|TALVEX2.FNT|$work/c/TALVEX/TALVEX2.FNT|" >"$work/run.script"
run
[ -f "$work/c/TALVEX/TX_NOW.IFO" ] && fail "TX_UTIL did not take TX_NOW.IFO back at its start"
echo "passed: TX_UTIL hands README.TXT to TX_VIEW through APP_RUN.BAT and comes back listing C:\\DOCS"
