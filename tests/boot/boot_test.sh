#!/usr/bin/env bash
# A fresh C: drive as a user makes it (txpc --init-drive), then a headless
# machine on it: the interpreter runs AUTOEXEC.BAT (CD \TALVEX, TX_UTIL); Esc
# leaves TX_UTIL for the shell's menu, whose "1" starts it again; Esc twice
# more ends at the prompt, where VER and DIR are typed. The screen is checked
# in the text dump.
#   boot_test.sh TXPC
set -euo pipefail
. "$(dirname "$0")/../scenario_lib.sh"
scenario_logs="init.log again.log txpc.log screen.txt"

"$txpc" --init-drive "$work/c" >"$work/init.log" 2>&1 || fail "txpc --init-drive failed"
grep -qxF 'created C:\COMMAND.COM' "$work/init.log" || fail "the interpreter was not laid out"
grep -qxF 'created C:\AUTOEXEC.BAT' "$work/init.log" || fail "AUTOEXEC.BAT was not laid out"
"$txpc" --init-drive "$work/c" >"$work/again.log" 2>&1 || fail "a second --init-drive failed"
grep -q ': 0 created' "$work/again.log" || fail "a second --init-drive created files"
grep -qxF 'skipped C:\AUTOEXEC.BAT' "$work/again.log" || fail "a second --init-drive did not skip AUTOEXEC.BAT"

cat >"$work/boot.script" <<'SCRIPT'
until-text " Disk Label: " 10s
key Esc
until-text "Talvex SHELL" 10s
type "1"
until-text " Disk Label: " 10s
key Esc
until-text "Talvex SHELL" 10s
key Esc
until-text "C:\\TALVEX>" 10s
type "VER"
key Enter
until-text "TXPC DOS Version" 5s
type "DIR TX_*.EXE"
key Enter
until-text "file(s)" 5s
poweroff
SCRIPT

run_txpc --script "$work/boot.script"
for text in 'C:\TALVEX>VER' 'TXPC DOS Version 5.00' 'C:\TALVEX>DIR TX_*.EXE' 'TX_UTIL  EXE' 'TX_DIAL  EXE'; do
  grep -qF "$text" "$work/screen.txt" || fail "'$text' is not on the screen"
done
# The default machine lays out its C: drive on first use; a drive that cannot
# be laid out is a clear error.
XDG_DATA_HOME="$work/data" "$txpc" --headless --clock 1994-06-01T08:30:00 --max-time 5 --exec VER \
  --text-dump "$work/screen.txt" >"$work/txpc.log" 2>&1 || fail "the default machine ended with exit code $?"
[ -f "$work/data/txpc/C/TALVEX/TX_UTIL.EXE" ] || fail "the default C: drive was not laid out"
grep -qF 'TXPC DOS Version 5.00' "$work/screen.txt" || fail "--exec VER did not run on the default machine"
touch "$work/file"
status=0
"$txpc" --init-drive "$work/file/c" >"$work/init.log" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "--init-drive over a file: exit code $status, not 2"
grep -q "txpc: cannot lay out a C: drive in $work/file/c" "$work/init.log" || fail "--init-drive over a file: no clear error"
echo "passed: a laid-out drive boots through AUTOEXEC.BAT into TX_UTIL, the shell and back, then the prompt, which runs VER and DIR"
