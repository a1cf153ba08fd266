#!/usr/bin/env bash
# TX_DIAL through the real txpc with the simulated modem on COM2, started by a
# batch from C:\TALVEX with LASTDIAL.DAT laid out there, as TX_PHON hands a
# number over. The modem's log holds the dialogue: the reset, the dial string
# with the suffix, the reset again after the space bar, DTR down. A silent
# modem gets the reset twice before the dial; without a UART on COM2 nothing
# is sent and the interpreter's prompt comes back. Last, the road a user
# takes: TX_PHON from the shell's menu dials the sample record's home number
# with D and Enter, the space bar hangs up, and TX_PHON's list is back.
#   dial_test.sh TXPC
set -euo pipefail
. "$(dirname "$0")/../scenario_lib.sh"
scenario_logs="txpc.log modem.log"

"$txpc" --init-drive "$work/c" >/dev/null 2>&1 || fail "txpc --init-drive failed"
printf '555-1234\r\n' >"$work/c/TALVEX/LASTDIAL.DAT"
printf '@ECHO OFF\r\nCD \\TALVEX\r\nTX_DIAL\r\n' >"$work/c/DIAL.BAT"

# The commands the modem took, one a line.
commands() { [ ! -f "$work/modem.log" ] || sed -n 's/^ *[0-9.]* -- command //p' "$work/modem.log"; }

cat >"$work/dial.script" <<'SCRIPT'
wait 3s
key Space
until-text "C:\\TALVEX>" 15s
poweroff
SCRIPT
run_txpc --exec DIAL --script "$work/dial.script" --serial "COM2=modem,log=$work/modem.log"
[ "$(commands | tr '\n' '|')" = "ATH|ATDT555-1234;H1M1|ATH|" ] || fail "the dialogue is not reset, dial, reset"
grep -q -- '-- dial 555-1234 (tone)$' "$work/modem.log" || fail "the number was not dialled"
tail -n 2 "$work/modem.log" | grep -q -- '-- DTR off$' || fail "DTR did not go down at the end"

rm "$work/modem.log"
run_txpc --exec DIAL --script "$work/dial.script" --serial "COM2=modem,silent,log=$work/modem.log"
[ "$(commands | tr '\n' '|')" = "ATH|ATH|ATDT555-1234;H1M1|ATH|" ] || fail "a silent modem does not get two resets"

rm "$work/modem.log"
cat >"$work/dial.script" <<'SCRIPT'
until-text "C:\\TALVEX>" 10s
poweroff
SCRIPT
run_txpc --exec DIAL --script "$work/dial.script" --serial COM2=off --serial "COM1=modem,log=$work/modem.log"
[ -z "$(commands)" ] || fail "a command went out without a UART on COM2"

rm -f "$work/modem.log" "$work/c/TALVEX/LASTDIAL.DAT"
cat >"$work/dial.script" <<'SCRIPT'
until-text " Disk Label: " 10s
key Esc
until-text "Talvex SHELL" 10s
type "4"
until-text "(bottom of file)" 10s
key Up
key D
wait 1s
key Enter
wait 3s
key Space
wait 3s
key Esc
until-text "Talvex SHELL" 10s
poweroff
SCRIPT
run_txpc --script "$work/dial.script" --serial "COM2=modem,log=$work/modem.log"
[ "$(commands | tr '\n' '|')" = "ATH|ATDT(555) 010-2368;H1M1|ATH|" ] || fail "TX_PHON's dial did not reach the modem"
[ "$(cat "$work/c/TALVEX/LASTDIAL.DAT")" = $'(555) 010-2368\r' ] || fail "LASTDIAL.DAT does not hold the home number"
exit 0
