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
# Why each row stands above the next one; the rule of ties stored and the standings recomputed.
expected=$'Platz;Verein;Kriterium\n1;FC Nord;Punkte\n2;SG West;Tordifferenz\n3;"SV ""Ost""";außer Konkurrenz\n4;TuS Süd;'
[ "$("$tool" tabelle 2 1 --erklaeren)" = "$expected" ] || fail "erklaeren: $("$tool" tabelle 2 1 --erklaeren)"
before=$("$tool" tabelle 2 1 --csv)
"$tool" tabellenregel 2 direkter-vergleich || fail "tabellenregel"
[ "$("$tool" tabelle 2 1 --csv)" = "$before" ] || fail "standings under direct comparison: $("$tool" tabelle 2 1 --csv)"
[ "$("$tool" tabelle 2 1 --erklaeren)" = "$expected" ] || fail "erklaeren under direct comparison"
"$tool" tabellenregel 2 torquotient || fail "tabellenregel torquotient"
if "$tool" tabellenregel 2 Tordifferenz 2>"$home/err"; then fail "unknown rule accepted"; fi
grep -q '"Tordifferenz" ist keine Tabellenregel. Möglich sind: tordifferenz, torquotient, direkter-vergleich.' "$home/err" ||
  fail "unknown rule text: $(cat "$home/err")"
if "$tool" tabellenregel 9 tordifferenz 2>"$home/err"; then fail "rule of an unknown plan"; fi
grep -q "Ein Spielplan mit der IDNr 9 ist nicht gespeichert." "$home/err" || fail "unknown plan text: $(cat "$home/err")"
if "$tool" tabellenregel x tordifferenz 2>/dev/null; then fail "rule of plan x"; fi
if "$tool" tabelle 2 1 --csv --erklaeren 2>/dev/null; then fail "two outputs at once"; fi
help=$("$tool" --help)
grep -q "tabellenregel PLAN tordifferenz|torquotient|direkter-vergleich" <<<"$help" || fail "help of tabellenregel"
grep -q "tabelle PLAN SPIELTAG \[--csv | --erklaeren\]" <<<"$help" || fail "help of tabelle"
# Read whole: grep -q may stop reading before kbtool has written everything.
grep -q "ergebnis PLAN SPIELNR ERGEBNIS" <<<"$help" || fail "help of ergebnis"
grep -q "spielplan PLAN \[--csv\]" <<<"$help" || fail "help of spielplan"
echo "kbtool league commands ok"
