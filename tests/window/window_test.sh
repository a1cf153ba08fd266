#!/usr/bin/env bash
# The real window as a user meets it: txpc (with the INPUTLOG test program)
# under Xvfb; xdotool types a key and clicks, has the program reset the mouse
# and clicks again without moving, saves a screenshot with F12; the window is
# closed as a window manager would close it. The program must have seen the
# key and the clicks where the pointer was drawn, the title must name the
# program again after F12's message, and txpc must power off cleanly (exit
# code 0, the text dump written).
#   window_test.sh TXPC CLOSE_WINDOW
# Exit code 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
txpc=$1
close_window=$2
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb=""
txpc_pid=""
cleanup() {
  [ -n "$txpc_pid" ] && kill "$txpc_pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  [ -f "$work/txpc.log" ] && cat "$work/txpc.log"
  exit 1
}

# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

# The default machine's C: drive, laid out by txpc, with INPUTLOG's marker in
# its root: the command interpreter finds it there.
"$txpc" --init-drive "$work/data/txpc/C" >"$work/init.log" 2>&1 || fail "txpc --init-drive failed"
printf 'TXPC-PROGRAM INPUTLOG\r\n' >"$work/data/txpc/C/INPUTLOG.EXE"

XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy "$txpc" --exec INPUTLOG --clock 2000-01-01T12:00:00 \
  --text-dump "$work/screen.txt" >"$work/txpc.log" 2>&1 &
txpc_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^txpc - INPUTLOG$' 2>/dev/null | head -1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled 'txpc - INPUTLOG'"
sleep 0.5

xdotool windowfocus --sync "$window"
xdotool key --window "$window" x
sleep 0.3
# Window pixel (200, 400) at the default scale 2 is screen pixel (100, 200):
# text cell column 12, row 12, which the driver reports as 96,96.
xdotool mousemove --window "$window" 200 400
sleep 0.3
xdotool click --window "$window" 1
sleep 0.5
# "r" makes INPUTLOG reset the mouse: the pointer is drawn in the middle
# (320,200 on the 640x400 text screen, cell 320,96), and the host pointer
# must be there too, so a click without a move lands where it is drawn.
xdotool key --window "$window" r
sleep 0.5
xdotool click 1
sleep 0.5
# F12 saves a screenshot and says so in the title, which names the program
# again two seconds later.
xdotool key --window "$window" F12
sleep 0.5
title=$(xdotool getwindowname "$window")
case $title in "txpc: saved $work/data/txpc/screenshots/txpc-"*.png) ;; *) fail "F12 gave the title '$title'" ;; esac
ls "$work/data/txpc/screenshots/"*.png >/dev/null 2>&1 || fail "F12 saved no screenshot"
sleep 2.5
title=$(xdotool getwindowname "$window")
[ "$title" = "txpc - INPUTLOG" ] || fail "two seconds after F12 the title is '$title'"

"$close_window" "$window"
status=0
for _ in $(seq 100); do
  kill -0 "$txpc_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$txpc_pid" 2>/dev/null && fail "txpc did not end after the window was closed"
wait "$txpc_pid" || status=$?
txpc_pid=""
[ "$status" -eq 0 ] || fail "txpc ended with exit code $status"
[ -f "$work/screen.txt" ] || fail "no text dump at power-off"
grep -q "key 2D78 x" "$work/screen.txt" || fail "the key did not reach the program: $(cat "$work/screen.txt")"
grep -q "left down at 96,96" "$work/screen.txt" || fail "the click did not reach the program: $(cat "$work/screen.txt")"
grep -q "left up at 96,96" "$work/screen.txt" || fail "the release did not reach the program"
grep -q "left down at 320,96" "$work/screen.txt" ||
  fail "after the mouse reset the click did not land at the drawn pointer: $(cat "$work/screen.txt")"
echo "passed: key and click reached INPUTLOG, the host pointer followed the reset, F12's title went back; the window closed cleanly"
