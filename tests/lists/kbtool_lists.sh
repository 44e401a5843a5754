#!/usr/bin/env bash
# The list commands of kbtool on the fixture list: read, unscramble, scramble, refuse non-lists.
set -euo pipefail
tool=$1
data=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export KADERBLATT_HOME=$home LC_ALL=C.UTF-8
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$tool" meldung-lesen "$data/kind1_one_player.SKBc")
[ "$(printf '%s\n' "$out" | sed -n 2p)" = "$(printf 'Verein\tSV Grün-Weiß Musterstadt')" ] || fail "header: $out"
[ "$(printf '%s\n' "$out" | sed -n 18p)" = "" ] || fail "separator line"
player=$(printf '%s\n' "$out" | sed -n 19p)
[ "$(printf '%s' "$player" | tr -cd '\t' | wc -c)" = 23 ] || fail "player fields: $player"
[ "$(printf '%s\n' "$player" | cut -f3)" = "Özdemir" ] || fail "surname: $player"

"$tool" entschluesseln "$data/kind1_one_player.SKBc" "$home/plain.txt"
cmp -s "$home/plain.txt" "$data/kind1_one_player.txt" || fail "unscrambled bytes"
"$tool" verschluesseln "$home/plain.txt" "$home/list.SKBc"
cmp -s "$home/list.SKBc" "$data/kind1_one_player.SKBc" || fail "scrambled bytes"

if "$tool" meldung-lesen "$data/kind1_one_player.txt" 2>"$home/err"; then fail "plain text read as a list"; fi
grep -q "kein Kaderblatt" "$home/err" || fail "message: $(cat "$home/err")"
if "$tool" entschluesseln "$home/fehlt.SKBc" "$home/x" 2>/dev/null; then fail "missing file scrambled"; fi
[ ! -e "$home/x" ] || fail "target written for a missing source"
echo ok
