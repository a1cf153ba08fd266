# What the end-to-end scenarios share, sourced after `set -euo pipefail` with
# the txpc binary as the script's first argument:
#   . "$(dirname "$0")/../scenario_lib.sh"
# It sets txpc and work (a temporary directory, removed on exit). fail shows
# the files of work that scenario_logs names and ends the script.

txpc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scenario_logs="txpc.log screen.txt"

fail() {
  echo "FAILED: $1" >&2
  local file
  for file in $scenario_logs; do
    if [ -f "$work/$file" ]; then
      echo "--- $file" >&2
      cat "$work/$file" >&2
    fi
  done
  exit 1
}

# A headless txpc on C: = $work/c at the scenarios' clock, its output in
# txpc.log and the text dump in screen.txt; the options given follow.
run_txpc() {
  "$txpc" --headless --drive "C=$work/c" --clock 1994-06-01T08:30:00 --max-time 60 \
    --text-dump "$work/screen.txt" "$@" >"$work/txpc.log" 2>&1 || fail "txpc ended with exit code $?"
}

# C:\DOCS\README.TXT: 60 lines "line K ABCDEFGHIJ" with LF ends, as the host writes them.
write_readme() {
  mkdir -p "$work/c/DOCS"
  for k in $(seq 1 60); do echo "line $k ABCDEFGHIJ"; done >"$work/c/DOCS/README.TXT"
}

# A fresh C: laid out by txpc with C:\DOCS holding NOTES.TXT and README.TXT
# (a copy of a drive would list its files in the copy's order).
lay_out_docs() {
  rm -rf "$work/c"
  "$txpc" --init-drive "$work/c" >/dev/null 2>&1 || fail "txpc --init-drive failed"
  mkdir -p "$work/c/DOCS"
  printf 'a note\n' >"$work/c/DOCS/NOTES.TXT"
  write_readme
}

# Script lines from TX_UTIL's first listing (C:\TALVEX: "..", [-A-], [-B-],
# the files) to README.TXT tagged in C:\DOCS: ".." is under the cursor; C:\
# lists [-A-], [-B-], then DOCS; C:\DOCS lists "..", [-A-], [-B-], notes.txt,
# readme.txt. The picker drops keys typed while it redraws, so the keys wait
# for it.
tag_readme_script() {
  cat <<'SCRIPT'
until-text "[-B-]" 10s
key Enter
until-text "DOCS" 5s
wait 500ms
key Down
wait 300ms
key Down
wait 300ms
key Enter
until-text "readme.txt" 5s
wait 500ms
key Down
wait 300ms
key Down
wait 300ms
key Down
wait 300ms
key Down
wait 300ms
key Enter
wait 500ms
SCRIPT
}

# Script lines for TX_VIEW showing README.TXT's first page: PgDn, End, five
# columns to the right, then the machine is switched off.
page_readme_script() {
  cat <<'SCRIPT'
until-text "line 23 ABCDEFGHIJ" 2s
key PgDn
until-text "line 46 ABCDEFGHIJ" 2s
key End
until-text "line 60 ABCDEFGHIJ" 2s
key Right
key Right
key Right
key Right
key Right
wait 500ms
poweroff
SCRIPT
}

# The text dump of that run: TX_VIEW's title row and README.TXT's last page,
# lines 38 to 60, shifted by five columns.
check_readme_last_page() {
  grep -qF 'Viewing: README.TXT' "$work/screen.txt" || fail "TX_VIEW's title row is missing"
  grep -qx '38 ABCDEFGHIJ *' "$work/screen.txt" || fail "the last page does not start with line 38, five columns on"
  grep -qx '60 ABCDEFGHIJ *' "$work/screen.txt" || fail "the last page does not end with line 60, five columns on"
}
