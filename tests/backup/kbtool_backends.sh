#!/usr/bin/env bash
# The same work through the command-line companion on the program folder's file and on the server
# that KADERBLATT_DATENBANK names: a real season imported, results entered, standings computed and
# printed, a backup written and restored into an empty folder of each kind. Every output is equal.
set -euo pipefail
tool=$1
data=$2
server=${KADERBLATT_DATENBANK:?needs the test server}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 KADERBLATT_HEUTE=2018-06-30
fail() { echo "FAIL: $*" >&2; exit 1; }

# What a folder's data show: plans, games, and every matchday's standings as CSV and as text.
show() {
  local out=$1
  "$tool" plaene >"$out"
  "$tool" spielplan 1 --csv >>"$out"
  "$tool" spielplan 1 >>"$out"
  for day in $(seq 1 18); do
    "$tool" tabelle 1 "$day" --csv >>"$out"
    "$tool" tabelle 1 "$day" >>"$out"
  done
}

# One backend's run in its own program folder; the server's database starts empty.
run() {
  local name=$1
  export KADERBLATT_HOME=$work/$name
  mkdir -p "$KADERBLATT_HOME"
  [ "$("$tool" spielplan-import "$data/saison.MSP")" = 1 ] || fail "$name: import"
  # Every game without a result gets one; two are postponed and cancelled, one result is changed.
  "$tool" spielplan 1 --csv | tail -n +2 | while IFS=';' read -r game day date time home guest result; do
    [ -z "$result" ] || continue
    "$tool" ergebnis 1 "$game" "$((game % 4)):$((game % 3))" || fail "$name: ergebnis $game"
  done
  "$tool" ergebnis 1 1 3:2 || fail "$name: changed result"
  "$tool" ergebnis 1 90 v || fail "$name: postponed"
  "$tool" ergebnis 1 89 a || fail "$name: cancelled"
  "$tool" tabelle-berechnen 1 || fail "$name: tabelle-berechnen"
  show "$work/$name.txt"
  mkdir -p "$work/$name-archiv"
  "$tool" sichern "$work/$name-archiv" --gleiches-laufwerk >/dev/null || fail "$name: sichern"
}

unset KADERBLATT_DATENBANK
run datei
export KADERBLATT_DATENBANK=$server
run server
cmp "$work/datei.txt" "$work/server.txt" || { diff "$work/datei.txt" "$work/server.txt" | head -20; fail "file and server differ"; }
grep -q "Platz;Verein" "$work/datei.txt" || fail "no standings shown"

# Each archive restored into an empty folder of the other kind and of its own: the same data.
restore() {
  local name=$1 archive
  archive=$(ls "$work/$2-archiv"/*.max)
  export KADERBLATT_HOME=$work/$name
  mkdir -p "$KADERBLATT_HOME"
  "$tool" wiederherstellen "$archive" >/dev/null || fail "$name: wiederherstellen"
  show "$work/$name.txt"
  cmp "$work/datei.txt" "$work/$name.txt" || { diff "$work/datei.txt" "$work/$name.txt" | head -20; fail "$name differs"; }
}
unset KADERBLATT_DATENBANK
restore server-in-datei server
restore datei-in-datei datei
export KADERBLATT_DATENBANK=$server
restore datei-in-server datei
echo "kbtool on file and server: equal output"
