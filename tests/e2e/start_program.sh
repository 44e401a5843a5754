#!/usr/bin/env bash
# The programs as a user meets them: first start on an empty program folder under Xvfb, a second
# start that is refused, the command-line companion, and closing with the exit button.
set -euo pipefail
prog=$1
tool=$2

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

home=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$home"' EXIT
export KADERBLATT_HOME=$home KADERBLATT_HEUTE=2017-05-10 LC_ALL=C.UTF-8
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=x11.sh
. "$(dirname "$0")/x11.sh"

"$prog" &
main_pid=$!
main_win=$(wait_window '^Kaderblatt, Version') || fail "main window did not appear"
title=$(xdotool getwindowname "$main_win")
[[ "$title" =~ ^Kaderblatt,\ Version\ [0-9]+\.[0-9]+\.[0-9]+\.[0-9]+\ vom\ [0-9]{2}\.[0-9]{2}\.[0-9]{4}$ ]] \
  || fail "title: $title"

for d in Daten4 Daten4/Temp Import-Export Import-Export/Archiv Temp Sicherung; do
  [ -d "$home/$d" ] || fail "folder $d missing"
done
[ -f "$home/Daten4/Kaderblatt.mad" ] || fail "main database missing"
[ -f "$home/Daten4/Temp/T.mad" ] || fail "temporary database missing"
[ -f "$home/Sicherung/2017-05-10-Kaderblatt.mad" ] || fail "start-up copy missing"

# A second start on the same folder says so and ends; the first keeps running.
"$prog" &
second_pid=$!
answer '^KADERBLATT$'
wait_gone "$second_pid" || fail "second start did not end"
wait "$second_pid" && fail "second start ended with success" || true
kill -0 "$main_pid" || fail "first program ended"

# The companion reads while the program runs.
# (Outputs into variables first: under pipefail a grep -q that stops early can fail the pipeline.)
holidays=$("$tool" feiertage 2017)
grep -qx $'16.04.2017\tOstersonntag' <<<"$holidays" || fail "kbtool feiertage"
"$tool" feiertage 1800 2>/dev/null && fail "kbtool accepted 1800"
usage=$("$tool" --help)
grep -q feiertage <<<"$usage" || fail "kbtool --help"

# The exit button closes the program normally.
eval "$(xdotool getwindowgeometry --shell "$main_win")"
button_x=$((WIDTH - 22))
xdotool mousemove --window "$main_win" "$button_x" 24 click 1
wait_gone "$main_pid" || fail "exit button did not close the program"
wait "$main_pid" || fail "program ended with an error"
echo "end-to-end: 1 passed, 0 failed"
