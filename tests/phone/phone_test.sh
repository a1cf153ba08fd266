#!/usr/bin/env bash
# TX_PHON as a user meets it, in a headless txpc on a fresh C: drive: the
# interpreter starts TX_UTIL, Esc leaves it for the shell's menu, whose "4"
# starts TX_PHON on the sample record; the script adds a record, changes it,
# copies it to the clipboard, erases the sample and leaves with Esc for the
# shell's menu. The files are checked by their bytes.
#   phone_test.sh TXPC
set -euo pipefail
. "$(dirname "$0")/../scenario_lib.sh"

"$txpc" --init-drive "$work/c" >/dev/null 2>&1 || fail "txpc --init-drive failed"
cat >"$work/phone.script" <<'SCRIPT'
until-text " Disk Label: " 10s
key Esc
until-text "Talvex SHELL" 10s
type "4"
until-text "(bottom of file)" 10s
key I
wait 1s
type "Ada"
key Enter
type "Lovelace"
key Esc
wait 1s
key Up
key C
wait 1s
key Alt-C
type "Augusta"
key Esc
wait 1s
key Enter
wait 2s
key Up
key E
wait 1s
key Enter
wait 1s
key Esc
until-text "Talvex SHELL" 10s
poweroff
SCRIPT
run_txpc --script "$work/phone.script"
grep -qF "Talvex SHELL" "$work/screen.txt" || fail "TX_PHON did not go back to the shell's menu"

home="$work/c/TALVEX"
[ "$(cat "$home/TELROS.IFO")" = $'PERSONAL.TXP\r' ] || fail "TELROS.IFO does not name PERSONAL.TXP"
[ "$(stat -c %s "$home/PERSONAL.TXP")" -eq 312 ] || fail "PERSONAL.TXP does not hold one record"
[ ! -e "$home/TMP.TMP" ] || fail "the erase left TMP.TMP"
cmp -s "$home/PERSONAL.TXP" "$home/CLPBOARD.DAT" || fail "the clipboard does not hold the record left"
record=$(od -An -c -j 9 -N 39 "$home/PERSONAL.TXP" | tr -s ' ')
[ "$(head -c 9 "$home/PERSONAL.TXP" | od -An -tx1 | tr -d ' \n')" = "000000000000000000" ] || fail "the key is not NUL"
[ "$(dd if="$home/PERSONAL.TXP" bs=1 skip=9 count=19 2>/dev/null)" = "Augusta            " ] ||
  fail "the first name is not Augusta, blank-padded: $record"
[ "$(dd if="$home/PERSONAL.TXP" bs=1 skip=28 count=20 2>/dev/null)" = "Lovelace            " ] ||
  fail "the last name is not Lovelace, blank-padded: $record"
[ "$(dd if="$home/PERSONAL.TXP" bs=1 skip=48 count=30 2>/dev/null | tr -d '\0' | wc -c)" -eq 0 ] ||
  fail "the first address line, never visited, is not NUL"
echo "passed: TX_PHON from the shell's menu adds, changes, copies and erases records and goes back to the menu"
