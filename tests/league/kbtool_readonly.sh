#!/usr/bin/env bash
# The reading commands on a program folder that may not be written: same answers as on a writable
# one, and a reading command changes nothing in the folder even where it could.
set -euo pipefail
tool=$1
data=$2
lists=$3
home=$(mktemp -d)
out=$(mktemp -d)
trap 'chmod -R u+w "$home"; rm -rf "$home" "$out"' EXIT
export KADERBLATT_HOME=$home LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }

plan=$("$tool" spielplan-import "$data/liga.MSP") || fail "import"
"$tool" ergebnis "$plan" 12 "1:1" || fail "ergebnis"
reads=("plaene" "tabelle $plan 1 --csv" "spielplan $plan --csv" "meldung-lesen $lists/kind1_one_player.SKBc")
for i in "${!reads[@]}"; do
  # shellcheck disable=SC2086
  "$tool" ${reads[$i]} >"$out/expected$i" || fail "${reads[$i]} on the writable folder"
done

# The first printout copies its template into the folder (so that updates can replace it).
"$tool" drucken spielerliste --pdf "$out/liste.pdf" || fail "drucken"
# A reading command leaves every file of the folder as it was.
state() { find "$home" -printf '%P %s %T@\n' | sort; }
before=$(state)
sleep 1.1
for i in "${!reads[@]}"; do
  # shellcheck disable=SC2086
  "$tool" ${reads[$i]} >/dev/null || fail "${reads[$i]}"
done
"$tool" drucken spielerliste --pdf "$out/liste.pdf" || fail "drucken"
[ "$(state)" = "$before" ] || fail "a reading command changed the folder: $(diff <(echo "$before") <(state))"

# The same folder, read-only: as another user where the tests run as root (who may write anyway).
chmod -R a+rX "$home" "$out"
chmod -R a-w "$home"
chmod a+rwx "$out"
run=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: setpriv missing"; exit 0; }
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/nonexistent)
  # The program must be reachable for that user.
  "${run[@]}" test -x "$tool" || { echo "SKIP: $tool not reachable for user nobody"; exit 0; }
fi
for i in "${!reads[@]}"; do
  # shellcheck disable=SC2086
  "${run[@]}" "$tool" ${reads[$i]} >"$out/got$i" 2>"$out/err$i" || fail "${reads[$i]} read-only: $(cat "$out/err$i")"
  cmp -s "$out/expected$i" "$out/got$i" || fail "${reads[$i]} read-only gives other output"
  [ ! -s "$out/err$i" ] || fail "${reads[$i]} read-only wrote: $(cat "$out/err$i")"
done
"${run[@]}" "$tool" drucken spielerliste --pdf "$out/liste-ro.pdf" 2>"$out/err" || fail "drucken read-only: $(cat "$out/err")"
[ -s "$out/liste-ro.pdf" ] || fail "no PDF"
# A writing command is refused with a German message, not the database's text.
if "${run[@]}" "$tool" ergebnis "$plan" 12 "2:2" 2>"$out/err"; then fail "wrote into a read-only folder"; fi
grep -q "readonly\|read-only\|locked" "$out/err" && fail "raw text: $(cat "$out/err")"
[ "$(state)" = "$before" ] || fail "the read-only folder changed"
echo "reading commands on a read-only folder: all passed"
