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
# verschluesseln refuses what meldung-lesen would refuse, with the same message.
{ cat "$data/kind1_one_player.txt"; head -c 5000000 /dev/zero | tr '\0' 'x'; } >"$home/gross.txt"
printf 'Kein Kaderblatt\tsondern etwas anderes\r\n' >"$home/anders.txt"
"$tool" entschluesseln "$home/anders.txt" "$home/anders.SKBc" # scrambled, as a list file would be
for bad in gross.txt:gross.txt anders.txt:anders.SKBc; do
  plain=$home/${bad%%:*} list=$home/${bad#*:}
  if "$tool" verschluesseln "$plain" "$home/neu.SKBc" 2>"$home/scramble.err"; then fail "$plain scrambled"; fi
  [ ! -e "$home/neu.SKBc" ] || fail "$plain: target written"
  if "$tool" meldung-lesen "$list" 2>"$home/read.err"; then fail "$list read"; fi
  [ -s "$home/read.err" ] || fail "no message for $list"
  # The same sentence, apart from the file it names.
  [ "$(sed "s|$plain|DATEI|" "$home/scramble.err")" = "$(sed "s|$list|DATEI|" "$home/read.err")" ] ||
    fail "messages differ: '$(cat "$home/scramble.err")' / '$(cat "$home/read.err")'"
done

# Control characters in the names of a list are dropped when it is read.
LC_ALL=C sed 's/\xd6zdemir/\xd6z\x1b[2J\x07demir/' "$data/kind1_one_player.txt" >"$home/steuer.txt"
grep -q "$(printf '\033')" "$home/steuer.txt" || fail "fixture without escape"
"$tool" entschluesseln "$home/steuer.txt" "$home/steuer.SKBc"
[ "$("$tool" meldung-lesen "$home/steuer.SKBc" | sed -n 19p | cut -f3)" = "Öz[2Jdemir" ] ||
  fail "control characters kept: $("$tool" meldung-lesen "$home/steuer.SKBc" | sed -n 19p | cut -f3 | od -c | head -2)"
echo ok
