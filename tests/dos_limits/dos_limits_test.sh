#!/usr/bin/env bash
# The interpreter at its limits, as a user meets them in a headless txpc with
# an empty diskette drive A:: a pipe whose TEMP is on A: asks once and ends
# with one message; DIR A: redirected to a file asks on the screen, not in the
# file; a 210-character batch line reaches a nested COMMAND /C whole.
#   dos_limits_test.sh TXPC
set -euo pipefail
. "$(dirname "$0")/../scenario_lib.sh"
scenario_logs="init.log txpc.log screen.txt"

"$txpc" --init-drive "$work/c" >"$work/init.log" 2>&1 || fail "txpc --init-drive failed"
mkdir -p "$work/a"
count() { grep -oF "$1" "$work/screen.txt" | wc -l; }

cat >"$work/pipe.script" <<'SCRIPT'
until-text "C:\\>" 10s
type "VER | MORE"
key Enter
until-text "Abort, Retry, Fail?" 5s
type "a"
until-text "Intermediate file error during pipe" 5s
wait 1s
poweroff
SCRIPT
run_txpc --drive "A=$work/a,removable,nomedia" --exec 'SET TEMP=A:\' --script "$work/pipe.script"
[ "$(count 'Not ready writing drive A')" -eq 1 ] || fail "the pipe did not ask exactly once"
[ "$(count 'Intermediate file error during pipe')" -eq 1 ] || fail "the pipe's message is not there exactly once"

cat >"$work/dir.script" <<'SCRIPT'
until-text "C:\\>" 10s
type "DIR A: > C:\\OUT.TXT"
key Enter
until-text "Abort, Retry, Fail?" 5s
type "f"
wait 1s
poweroff
SCRIPT
run_txpc --drive "A=$work/a,removable,nomedia" --exec 'CD \' --script "$work/dir.script"
grep -qF 'Not ready reading drive A' "$work/screen.txt" || fail "the question is not on the screen"
if grep -qF 'Abort' "$work/c/OUT.TXT"; then fail "the question went into OUT.TXT"; fi

words=$(printf 'w%.0s' $(seq 1 200))
printf '@COMMAND /C ECHO %s> C:\\LONG.TXT\r\n' "$words" >"$work/c/LONG.BAT"
cat >"$work/long.script" <<'SCRIPT'
until-text "C:\\>" 10s
type "LONG"
key Enter
wait 2s
poweroff
SCRIPT
run_txpc --exec 'CD \' --script "$work/long.script"
[ "$(cat "$work/c/LONG.TXT")" = "$words"$'\r' ] || fail "the nested COMMAND /C did not get the whole line"
echo "passed: a pipe on an empty diskette asks once, DIR A: > file asks on the screen, a 210-character line reaches a nested COMMAND /C whole"
