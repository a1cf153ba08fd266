#!/usr/bin/env bash
# TX_UTIL hands a file to TX_WORD and comes back: TX_UTIL starts from
# AUTOEXEC.BAT, the script walks to C:\DOCS, tags README.TXT (LF line ends)
# and clicks the Edit tool. The command interpreter runs APP_RUN.BAT, which
# starts TX_WORD README.TXT in C:\DOCS; a few keys edit the first line, Esc
# asks "Save Changes ?", Enter answers it and Enter takes the name offered.
# TX_WORD saves and ends, and the batch's last line starts TX_UTIL again,
# which lists C:\DOCS. The saved file has CR LF line ends.
#   util_word_test.sh TXPC
set -euo pipefail
. "$(dirname "$0")/../scenario_lib.sh"

lay_out_docs

{
  tag_readme_script
  cat <<'SCRIPT'
click 592 143
until-text "line 1 ABCDEFGHIJ" 10s
wait 300ms
type "New "
key Ctrl-PgDn
type "end."
wait 300ms
key Esc
wait 500ms
key Enter
wait 500ms
key Enter
until-text "notes.txt" 10s
poweroff
SCRIPT
} >"$work/run.script"
run_txpc --script "$work/run.script"

printf '@ECHO OFF\r\nCLS\r\nC:\r\nCD\\DOCS\r\nTX_WORD readme.txt\r\nCD\\\r\nC:\r\nCD\\TALVEX\r\nTX_UTIL ' >"$work/batch"
cmp -s "$work/c/TALVEX/APP_RUN.BAT" "$work/batch" || fail "APP_RUN.BAT is not the edit batch: $(od -c "$work/c/TALVEX/APP_RUN.BAT")"
{
  echo "New line 1 ABCDEFGHIJ"
  for k in $(seq 2 59); do echo "line $k ABCDEFGHIJ"; done
  echo "line 60 ABCDEFGHIJend."
} | sed 's/$/\r/' >"$work/expected"
cmp -s "$work/c/DOCS/README.TXT" "$work/expected" ||
  fail "README.TXT is not the edited text: $(diff <(od -c "$work/c/DOCS/README.TXT") <(od -c "$work/expected") | head -20)"
[ -f "$work/c/DOCS/TX_WORD.\$\$\$" ] && fail "the save left its temporary file"
[ -f "$work/c/TALVEX/TX_NOW.IFO" ] && fail "TX_UTIL did not come back"
echo "passed: TX_UTIL hands README.TXT to TX_WORD, which saves the edit on Esc, and TX_UTIL comes back"
