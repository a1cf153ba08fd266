#!/usr/bin/env bash
# TX_SETUP opens UTOOLS.DAT in TX_WORD: in TX_UTIL a right click on the tools
# toggle runs TX_SETUP, which starts TX_WORD C:\TALVEX\UTOOLS.DAT. The script
# types a description into the first tool's line, leaves with Esc and saves;
# TX_SETUP returns to TX_UTIL, which reads UTOOLS.DAT again. The file's bytes
# are the fifteen lines TX_UTIL created with the edit in the first.
#   setup_word_test.sh TXPC
set -euo pipefail
. "$(dirname "$0")/../scenario_lib.sh"

"$txpc" --init-drive "$work/c" >/dev/null 2>&1 || fail "txpc --init-drive failed"

cat >"$work/run.script" <<'SCRIPT'
until-text "[-B-]" 10s
wait 500ms
click 604 90 right
until-text "UTOOLS.DAT" 10s
wait 300ms
key Right
wait 200ms
key Right
wait 200ms
key Right
wait 200ms
key Right
wait 200ms
type "Mine"
wait 300ms
key Esc
wait 500ms
key Enter
wait 500ms
key Enter
until-text "[-B-]" 10s
wait 500ms
poweroff
SCRIPT
run_txpc --script "$work/run.script"

{
  printf '"","Mine",""\r\n'
  for k in $(seq 2 15); do printf '"","",""\r\n'; done
} >"$work/expected"
cmp -s "$work/c/TALVEX/UTOOLS.DAT" "$work/expected" ||
  fail "UTOOLS.DAT is not the edited file: $(od -c "$work/c/TALVEX/UTOOLS.DAT" | head -12)"
echo "passed: TX_SETUP opens UTOOLS.DAT in TX_WORD, which saves the edit, and TX_UTIL comes back"
