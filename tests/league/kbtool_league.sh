#!/usr/bin/env bash
# The league commands of the command-line companion on a fresh program folder.
set -euo pipefail
tool=$1
data=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export KADERBLATT_HOME=$home LC_ALL=C.UTF-8
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$("$tool" spielplan-import "$data/liga.MSP")" = 1 ] || fail "first import"
[ -f "$data/liga.MSP" ] || fail "the file must stay where it is"
if "$tool" spielplan-import "$data/liga.MSP" 2>"$home/err"; then fail "second import without --ersetzen"; fi
grep -q "bereits gespeichert (IDNr 1)" "$home/err" || fail "refusal text: $(cat "$home/err")"
[ "$("$tool" spielplan-import "$data/liga.MSP" --ersetzen)" = 2 ] || fail "replacing import"
if "$tool" spielplan-import "$data/kaputt.MSP" 2>"$home/err"; then fail "malformed file imported"; fi
grep -q "Zeile 6, Feld 6 (ToreV1)" "$home/err" || fail "malformed text: $(cat "$home/err")"
[ "$("$tool" spielplan-import "$data/pokal.MSP")" = 3 ] || fail "cup import"

expected=$'IDNr;Bezeichnung;Spielzeit;Kennung\n2;Kreisliga Süd;2017/2018;KLS\n3;Kreispokal;2017/2018;KP'
[ "$("$tool" plaene)" = "$expected" ] || fail "plaene: $("$tool" plaene)"

"$tool" tabelle-berechnen 2 || fail "tabelle-berechnen"
expected=$'Platz;Verein;Spiele;G;U;V;Tore;Gegen;Diff;Punkte;Minus\n1;FC Nord;1;1;0;0;2;1;1;3;0\n2;SG West;0;0;0;0;0;0;0;0;0\n3;"SV ""Ost""";1;0;0;1;0;4;-4;0;3\n4;TuS Süd;0;0;0;0;0;0;0;0;0'
[ "$("$tool" tabelle 2 1 --csv)" = "$expected" ] || fail "tabelle: $("$tool" tabelle 2 1 --csv)"
"$tool" tabelle 2 1 | grep -q "FC Nord" || fail "tabelle as text"
if "$tool" tabelle 9 1 2>/dev/null; then fail "unknown plan"; fi

# Names and codes from the file are printed as they are, even when they look like placeholders.
sed -e 's/\tFC Nord\t/\tFC %1 Nord\t/' -e 's/\tKLS\t/\t%1\t/' "$data/liga.MSP" >"$home/prozent.MSP"
plan=$("$tool" spielplan-import "$home/prozent.MSP") || fail "import with %1"
"$tool" tabelle-berechnen "$plan" || fail "tabelle-berechnen with %1"
"$tool" tabelle "$plan" 1 | grep -q "^  1. FC %1 Nord  " || fail "club name with %1: $("$tool" tabelle "$plan" 1)"
if "$tool" spielplan-import "$home/prozent.MSP" 2>"$home/err"; then fail "second import with %1"; fi
grep -q "Kennung %1 ist in der Spielzeit 2017/2018 bereits gespeichert (IDNr $plan)" "$home/err" ||
  fail "code with %1: $(cat "$home/err")"
if "$tool" tabelle-berechnen x 2>/dev/null; then fail "plan number"; fi
# A two-point plan: a win delivered or typed in with three points counts two.
sed -e 's/\tS\tA\t1\t90\t/\tS\tA\t0\t90\t/' -e 's/\tKLS\t/\tKL2\t/' "$data/liga.MSP" >"$home/zweipunkte.MSP"
plan=$("$tool" spielplan-import "$home/zweipunkte.MSP") || fail "two-point import"
"$tool" ergebnis "$plan" 12 "3:0" || fail "ergebnis in a two-point plan"
expected=$'Platz;Verein;Spiele;G;U;V;Tore;Gegen;Diff;Punkte;Minus\n1;FC Nord;1;1;0;0;2;1;1;2;0\n2;SG West;0;0;0;0;0;0;0;0;0\n3;"SV ""Ost""";1;0;0;1;0;4;-4;0;2\n4;TuS Süd;1;1;0;0;3;0;3;2;0'
[ "$("$tool" tabelle "$plan" 1 --csv)" = "$expected" ] || fail "two-point tabelle: $("$tool" tabelle "$plan" 1 --csv)"

# Games of a plan and one result entered through the results page's save routine.
expected=$'SpielNr;Spieltag;Datum;Zeit;Heim;Gast;Ergebnis\n11;1;13.08.2017;15:00;FC Nord;"SV ""Ost""";2:1\n12;1;;15:00;TuS Süd;SG West;'
[ "$("$tool" spielplan 2 --csv)" = "$expected" ] || fail "spielplan: $("$tool" spielplan 2 --csv)"
"$tool" spielplan 2 | grep -q "1. Spieltag" || fail "spielplan as text"
"$tool" ergebnis 2 12 "1:1" || fail "ergebnis"
"$tool" spielplan 2 --csv | grep -q '^12;1;;15:00;TuS Süd;SG West;1:1$' || fail "stored result: $("$tool" spielplan 2 --csv)"
"$tool" tabelle 2 1 --csv | grep -q '^[0-9];TuS Süd;1;0;1;0;1;1;0;1;[0-9]*$' || fail "standings after ergebnis: $("$tool" tabelle 2 1 --csv)"
"$tool" ergebnis 2 12 v || fail "ergebnis v"
"$tool" spielplan 2 --csv | grep -q ';verl\.$' || fail "postponed"
"$tool" ergebnis 2 12 A || fail "ergebnis a"
"$tool" spielplan 2 --csv | grep -q ';ausg\.$' || fail "cancelled"
for bad in "2:x" "2" "-1:0" "1000:0"; do
  if "$tool" ergebnis 2 12 "$bad" 2>"$home/err"; then fail "accepted $bad"; fi
  grep -q "ist kein Ergebnis" "$home/err" || fail "message for $bad: $(cat "$home/err")"
done
if "$tool" ergebnis 2 99 1:0 2>"$home/err"; then fail "unknown game"; fi
grep -q "kein Spiel mit der Nummer 99" "$home/err" || fail "unknown game text"
"$tool" --help | grep -q "ergebnis PLAN SPIELNR ERGEBNIS" || fail "help of ergebnis"
"$tool" --help | grep -q "spielplan PLAN \[--csv\]" || fail "help of spielplan"
echo "kbtool league commands ok"
