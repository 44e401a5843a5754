#!/usr/bin/env bash
# Two writing commands and a reading one at once on one program folder, round after round: writers
# wait for each other, readers for the database, nothing shows the database's own English text, no
# result is lost and the stored standings are those computed afresh.
set -euo pipefail
tool=$1
data=$2
rounds=${3:-20}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export KADERBLATT_HOME=$home LC_ALL=C.UTF-8
fail() { echo "FAIL: $*" >&2; exit 1; }

plan=$("$tool" spielplan-import "$data/saison.MSP") || fail "import"
mapfile -t games < <("$tool" spielplan "$plan" --csv | tail -n +2 | cut -d';' -f1)
[ "${#games[@]}" -ge $((2 * rounds)) ] || fail "only ${#games[@]} games for $rounds rounds"
matchdays=$("$tool" spielplan "$plan" --csv | tail -n +2 | cut -d';' -f2 | sort -n | tail -1)

# Points and goals of a standings CSV add up: every win is somebody's loss, every goal conceded.
balanced() {
  awk -F';' 'NR > 1 { g += $4; v += $6; t += $7; c += $8 } END { exit !(g == v && t == c) }' "$1"
}

declare -A expected
for ((r = 0; r < rounds; r++)); do
  a=${games[$((2 * r))]} b=${games[$((2 * r + 1))]}
  expected[$a]="$((r % 5)):1" expected[$b]="0:$((r % 3))"
  "$tool" ergebnis "$plan" "$a" "${expected[$a]}" >"$home/a.out" 2>"$home/a.err" & pa=$!
  "$tool" ergebnis "$plan" "$b" "${expected[$b]}" >"$home/b.out" 2>"$home/b.err" & pb=$!
  if ((r % 2)); then
    "$tool" tabelle "$plan" "$matchdays" --csv >"$home/r.out" 2>"$home/r.err" & pr=$!
  else
    "$tool" spielplan "$plan" --csv >"$home/r.out" 2>"$home/r.err" & pr=$!
  fi
  for who in a:$pa b:$pb r:$pr; do
    name=${who%%:*}
    wait "${who#*:}" || fail "round $r, command $name: exit $? - $(cat "$home/$name.err")"
    [ ! -s "$home/$name.err" ] || fail "round $r, command $name wrote: $(cat "$home/$name.err")"
  done
  if ((r % 2)); then balanced "$home/r.out" || fail "round $r: standings read do not add up: $(cat "$home/r.out")"; fi
done

# No result lost.
"$tool" spielplan "$plan" --csv >"$home/plan.csv"
for game in "${!expected[@]}"; do
  grep -q "^$game;.*;${expected[$game]}\$" "$home/plan.csv" || fail "result of game $game lost: $(grep "^$game;" "$home/plan.csv")"
done
# The standings stored along the way are those computed afresh.
"$tool" tabelle "$plan" "$matchdays" --csv >"$home/before.csv"
balanced "$home/before.csv" || fail "stored standings do not add up"
"$tool" tabelle-berechnen "$plan"
"$tool" tabelle "$plan" "$matchdays" --csv >"$home/after.csv"
diff "$home/before.csv" "$home/after.csv" >&2 || fail "stored standings differ from recomputed ones"

# A database held longer than a command waits: a German message naming the holder, then the
# library's text.
if command -v sqlite3 >/dev/null; then
  db=$(find "$home/Daten4" -maxdepth 1 -iname 'kaderblatt.mad')
  (printf 'BEGIN EXCLUSIVE;\nUPDATE Lizenz SET Name = Name;\n'; sleep 9) | sqlite3 "$db" & holder=$!
  sleep 1
  if "$tool" plaene >/dev/null 2>"$home/err"; then fail "read a database held exclusively"; fi
  grep -q "ist belegt: sqlite3 (Prozess [0-9]*) arbeitet gerade damit. Nach 5 Sekunden Warten" "$home/err" ||
    fail "busy message: $(cat "$home/err")"
  grep -q "Datenbankfehler: .*database is locked" "$home/err" || fail "library text after the sentence: $(cat "$home/err")"
  kill "$holder" 2>/dev/null || true
  wait "$holder" 2>/dev/null || true
fi
echo "$rounds rounds of two writers and a reader: all passed"
