#!/usr/bin/env bash
# Two officials entering results of one plan at once: two streams of `kbtool ergebnis` on different
# games, started together, on the program folder's file or on the server that KADERBLATT_DATENBANK
# names. Every result is stored, and the standings stored along the way are those computed afresh.
set -euo pipefail
tool=$1
data=$2
per_stream=${3:-40}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export KADERBLATT_HOME=$home LC_ALL=C.UTF-8
fail() { echo "FAIL: $*" >&2; exit 1; }

plan=$("$tool" spielplan-import "$data/saison.MSP") || fail "import"
mapfile -t games < <("$tool" spielplan "$plan" --csv | tail -n +2 | cut -d';' -f1)
[ "${#games[@]}" -ge $((2 * per_stream)) ] || fail "only ${#games[@]} games for two streams of $per_stream"
matchdays=$("$tool" spielplan "$plan" --csv | tail -n +2 | cut -d';' -f2 | sort -n | tail -1)

# The result a stream gives to its n-th game.
result() { echo "$(($2 % 5)):$((($2 + $1) % 3))"; }

# Stream s enters the games s, s+2, s+4, ...; a failed command stops it with its message.
stream() {
  local s=$1 n
  for ((n = 0; n < per_stream; n++)); do
    if ! "$tool" ergebnis "$plan" "${games[$((2 * n + s))]}" "$(result "$s" "$n")" >/dev/null 2>>"$home/err$s"; then
      echo "game ${games[$((2 * n + s))]} refused" >>"$home/err$s"
      return 1
    fi
  done
}
stream 0 & p0=$!
stream 1 & p1=$!
wait "$p0" || fail "stream 0: $(cat "$home/err0")"
wait "$p1" || fail "stream 1: $(cat "$home/err1")"
for s in 0 1; do
  [ ! -s "$home/err$s" ] || fail "stream $s wrote: $(cat "$home/err$s")"
done

# Every result stored.
"$tool" spielplan "$plan" --csv >"$home/plan.csv"
for s in 0 1; do
  for ((n = 0; n < per_stream; n++)); do
    game=${games[$((2 * n + s))]}
    grep -q "^$game;.*;$(result "$s" "$n")\$" "$home/plan.csv" ||
      fail "result of game $game lost: $(grep "^$game;" "$home/plan.csv")"
  done
done
# The stored standings of every matchday are those of a fresh computation.
show() {
  local day
  for day in $(seq 1 "$matchdays"); do "$tool" tabelle "$plan" "$day" --csv; done
}
show >"$home/before.csv"
"$tool" tabelle-berechnen "$plan" >/dev/null
show >"$home/after.csv"
diff "$home/before.csv" "$home/after.csv" >&2 || fail "stored standings differ from recomputed ones"
grep -q "Platz;Verein" "$home/before.csv" || fail "no standings shown"
echo "two streams of $per_stream results: all stored, standings as computed afresh"
