#!/usr/bin/env bash
# TX_VIEW through the real txpc, as the hand-off runs it: a batch changes to
# C:\DOCS and starts TX_VIEW README.TXT (a file with LF line ends, as the
# host writes them). The script pages with PgDn and End and scrolls sideways;
# the text dump taken inside the viewer shows the last page shifted by five
# columns. A second run leaves with Esc and is back at the prompt.
#   view_test.sh TXPC
set -euo pipefail
. "$(dirname "$0")/../scenario_lib.sh"

"$txpc" --init-drive "$work/c" >/dev/null 2>&1 || fail "txpc --init-drive failed"
write_readme
printf '@ECHO OFF\r\nCD \\DOCS\r\nTX_VIEW README.TXT\r\nCD \\\r\n' >"$work/c/VIEWDOC.BAT"

{
  echo 'until-text "Viewing: README.TXT" 10s'
  page_readme_script
} >"$work/view.script"
run_txpc --exec VIEWDOC --script "$work/view.script"
check_readme_last_page
grep -qF '(P)rint' "$work/screen.txt" || fail "the key line is missing"

cat >"$work/view.script" <<'SCRIPT'
until-text "Viewing: README.TXT" 10s
key Esc
until-text "C:\\>" 5s
poweroff
SCRIPT
run_txpc --exec VIEWDOC --script "$work/view.script"
grep -qF 'Viewing:' "$work/screen.txt" && fail "TX_VIEW's screen is still there after Esc"
exit 0
