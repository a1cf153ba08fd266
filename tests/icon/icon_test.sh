#!/usr/bin/env bash
# TX_ICON as a user meets it: a headless machine boots through AUTOEXEC.BAT
# into TX_UTIL, Esc leaves for the shell's menu, whose "3" starts TX_ICON; two
# cells of TALVEX01.ICN are painted in two colours picked from the palette, S
# saves, Esc goes back to the menu; TX_ICON started again shows the saved
# icon, and "1" starts TX_UTIL again, whose leave button shows it too. The
# icon file is checked by its bytes. A second run picks font 13 and background
# colour 3 in TX_ICON's dialogs; TX_UTIL's next start draws in font 13.
#   icon_test.sh TXPC
set -euo pipefail
. "$(dirname "$0")/../scenario_lib.sh"
scenario_logs="txpc.log screen.txt"

"$txpc" --init-drive "$work/c" >/dev/null 2>&1 || fail "txpc --init-drive failed"
cp "$work/c/TALVEX/TALVEX01.ICN" "$work/before.icn"

# Palette squares from y 160, 17 pixels apart; board cells from (60,100), 10 apart.
cat >"$work/icon.script" <<SCRIPT
until-text " Disk Label: " 10s
key Esc
until-text "Talvex SHELL" 10s
type "3"
until-text "TALVEX01.ICN" 10s $work/c/TALVEX/TALVEX2.FNT
click 455 372
click 64 104
click 455 338
click 74 104
key S
wait 1s
key Esc
until-text "Talvex SHELL" 10s
type "3"
until-text "TALVEX01.ICN" 10s $work/c/TALVEX/TALVEX2.FNT
shot $work/icon.png
key Esc
until-text "Talvex SHELL" 10s
type "1"
until-text " Disk Label: " 10s
shot $work/util.png
poweroff
SCRIPT

run_txpc --script "$work/icon.script"
[ "$(stat -c %s "$work/c/TALVEX/TALVEX01.ICN")" -eq 525 ] || fail "TALVEX01.ICN is not 525 bytes"
cmp -s "$work/before.icn" "$work/c/TALVEX/TALVEX01.ICN" && fail "TALVEX01.ICN was not changed"
# The header: FDh, segment, offset, length 518.
[ "$(od -An -tu1 -j0 -N1 "$work/c/TALVEX/TALVEX01.ICN" | tr -d ' ')" = 253 ] || fail "no memory-image mark"
[ "$(od -An -tu2 -j5 -N2 "$work/c/TALVEX/TALVEX01.ICN" | tr -d ' ')" = 518 ] || fail "the image length is not 518"
# Row 1's first byte in each plane: pixel 1 colour 12, pixel 2 colour 10,
# pixels 3 to 8 grey (7) as before.
planes=$(for p in 0 1 2 3; do od -An -tu1 -j$((11 + 4 * p)) -N1 "$work/c/TALVEX/TALVEX01.ICN" | tr -d ' '; done | xargs)
[ "$planes" = "63 127 191 192" ] || fail "row 1 starts with the plane bytes $planes, not 63 127 191 192"
printf 'TALVEX01.ICN\r\n' | cmp -s - "$work/c/TALVEX/TALVEX.LST" || fail "TALVEX.LST does not hold TALVEX01.ICN"

# The font and background dialogs by their letters: TX_UTIL's next start
# draws its window in the chosen font 13.
cat >"$work/settings.script" <<SCRIPT
until-text " Disk Label: " 10s
key Esc
until-text "Talvex SHELL" 10s
type "3"
until-text "TALVEX01.ICN" 10s $work/c/TALVEX/TALVEX2.FNT
key F2
wait 1s
key M
wait 1s
key F4
wait 1s
key C
until-text "TALVEX01.ICN" 10s $work/c/TALVEX/TALVEX13.FNT
key Esc
until-text "Talvex SHELL" 10s
type "1"
until-text "File Spec.:" 10s $work/c/TALVEX/TALVEX13.FNT
poweroff
SCRIPT
run_txpc --script "$work/settings.script"
printf ' 13 \r\n' | cmp -s - "$work/c/TALVEX/TALVEX.FOT" || fail "TALVEX.FOT does not hold ' 13 '"
printf ' 3 \r\n' | cmp -s - "$work/c/TALVEX/TALVEX.COL" || fail "TALVEX.COL does not hold ' 3 '"
echo "passed: TX_ICON from the shell's menu painted, saved and left, TX_UTIL started again; the font chosen in TX_ICON is TX_UTIL's"
