#!/usr/bin/env bash
# Every way a run can be refused or can fail, as a user meets it: the exit
# code (2 a bad command line or configuration, 1 a script that failed or did
# not end in time) and the one line on standard error, which must match the
# expected text (a grep pattern).
#   cli_test.sh TXPC
set -euo pipefail
. "$(dirname "$0")/../scenario_lib.sh"
scenario_logs="err.txt"

export XDG_DATA_HOME="$work/data"
"$txpc" --init-drive "$work/c" >/dev/null
mkdir -p "$work/d" "$work/comma,dir"
printf '[[drive]]\nletter = "D"\npath = "d"\nbytes-per-sector = 4096\nsectors-per-cluster = 16\n' >"$work/geometry.toml"
python3 -c "print('[' + 'a.' * 40000 + 'b]')" >"$work/deep-table.toml"
python3 -c "print('x = ' + '[' * 40000 + ']' * 40000)" >"$work/deep-array.toml"
printf 'wait 1s\nwait 1s\nkey Enter\n' >"$work/long.script"
printf 'wait 99999999999999999999999s\n' >"$work/huge-wait.script"
printf 'shot %s\n' "$work/d" >"$work/shot-dir.script"
printf 'until-text "x" 1s %s\n' "$work/d" >"$work/font-dir.script"
mkfifo "$work/printer.fifo"
printf '[[printer]]\nport = 1\nbackend = "file"\nfile = "printer.fifo"\n' >"$work/fifo.toml"

# expect CODE 'PATTERN' ARGS...: a headless run on C: with these arguments.
expect() {
  local code=$1 pattern=$2
  shift 2
  local status=0
  timeout 60 "$txpc" --headless --drive "C=$work/c" "$@" >/dev/null 2>"$work/err.txt" || status=$?
  [ "$status" = "$code" ] || fail "txpc $* ended with $status, not $code"
  [ "$(wc -l <"$work/err.txt")" = 1 ] || fail "txpc $* did not say one line"
  grep -q -- "$pattern" "$work/err.txt" || fail "txpc $* did not say: $pattern"
}

expect 2 '^txpc: drives C: and D: overlap: ' --drive "D=$work/c/TALVEX" --max-time 1
expect 2 '^txpc: drive D: bytes a cluster must be 1 to 32768$' --config "$work/geometry.toml" --max-time 1
expect 2 "^txpc: --max-time: expected seconds of machine time from 0.001 to 1000000, not 1e30; run 'txpc --help'" \
  --max-time 1e30
expect 2 '^txpc: --max-time: expected seconds of machine time from 0.001 to 1000000, not 1e-9;' --max-time 1e-9
expect 2 '^txpc: --max-time: expected .* not nan;' --max-time nan
expect 1 '^txpc: script line 3 not reached: the machine powered off at --max-time$' \
  --script "$work/long.script" --max-time 1.5
expect 2 'huge-wait.script:1: the duration 99999999999999999999999s is longer than 1000000s$' \
  --script "$work/huge-wait.script"
expect 2 "^txpc: cannot read the script $work/d: it is a directory$" --script "$work/d"
expect 2 "^txpc: cannot read the configuration file $work/d: it is a directory$" --config "$work/d"
expect 2 "^txpc: cannot read the script $work/none: no such file$" --script "$work/none"
expect 1 "^txpc: script line 1: cannot read the font $work/d: it is a directory$" \
  --script "$work/font-dir.script" --max-time 5
expect 1 "^txpc: script line 1: $work/d: is a directory$" --script "$work/shot-dir.script" --max-time 5
expect 2 'deep-table.toml:1: settings nested deeper than 16 levels$' --config "$work/deep-table.toml"
expect 2 'deep-array.toml:1: settings nested deeper than 16 levels$' --config "$work/deep-array.toml"
expect 2 '^txpc: --drive D=.*: unknown setting' --drive "D=$work/comma,dir,readonly"

# A host directory with a comma in its name: whole, or with the comma written \, before a flag.
"$txpc" --headless --drive "C=$work/c" --drive "D=$work/comma,dir" --max-time 0.1 2>"$work/err.txt" ||
  fail "a directory with a comma was refused"
"$txpc" --headless --drive "C=$work/c" --drive "D=${work}/comma\\,dir,readonly" --max-time 0.1 2>"$work/err.txt" ||
  fail "a directory with an escaped comma and a flag was refused"
# A printer FIFO nobody reads does not hold the machine at power-on or at a byte.
timeout 60 "$txpc" --headless --drive "C=$work/c" --config "$work/fifo.toml" --max-time 2 2>"$work/err.txt" ||
  fail "a printer FIFO held the run"

# Without a display the window is refused at once, in one line.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$txpc" --drive "C=$work/c" 2>"$work/err.txt" ||
  status=$?
[ "$status" = 2 ] || fail "without a display txpc ended with $status, not 2"
[ "$(cat "$work/err.txt")" = "txpc: cannot open a window (no display: DISPLAY and WAYLAND_DISPLAY are not set); run with --headless for a run without one" ] ||
  fail "without a display txpc did not say so in one line"
echo "cli: every refusal and failure in one line with its code"
