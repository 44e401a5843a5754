#!/bin/bash
# The publisher's commands: a key pair, then a signed information file that OpenSSL itself accepts.
set -euo pipefail
kbtool=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KADERBLATT_HOME=$work/home

fail() { echo "FEHLER: $*" >&2; exit 1; }

pub=$("$kbtool" update-schluessel "$work/privat.pem")
[ "$(stat -c %a "$work/privat.pem")" = 600 ] || fail "privater Schlüssel für andere lesbar"
"$kbtool" update-schluessel "$work/privat.pem" 2>/dev/null && fail "vorhandener Schlüssel überschrieben"
# Created private, whatever the process's mask would allow; a key that cannot be written leaves nothing.
(umask 000 && "$kbtool" update-schluessel "$work/offen.pem" > /dev/null)
[ "$(stat -c %a "$work/offen.pem")" = 600 ] || fail "privater Schlüssel trotz umask 000 für andere lesbar"
echo "kein Ordner" > "$work/datei"
"$kbtool" update-schluessel "$work/datei/privat.pem" 2> "$work/err" && fail "Schlüssel in einen fehlenden Ordner geschrieben"
grep -q "kann nicht angelegt werden" "$work/err" || fail "Meldung fehlt: $(cat "$work/err")"

cp "$data/TEST_KB8.CSV" "$work/"
"$kbtool" update-signieren "$work/TEST_KB8.CSV" "$data/published" "$work/privat.pem" > "$work/out.txt"
grep -qx "KB_Spielplan.fr3;45;$(sha256sum "$data/published/KB_Spielplan.fr3" | cut -d' ' -f1)" "$work/out.txt" \
  || fail "Größe oder Prüfsumme fehlt: $(cat "$work/out.txt")"
[ "$(cut -f5 "$work/TEST_KB8.CSV" | head -1)" = "$(sha256sum "$data/published/kaderblatt8" | cut -d' ' -f1)" ] \
  || fail "Feld 5 der Zeile 1 ist nicht die SHA-256 der Datei"

# The printed public key as PEM: the fixed Ed25519 prefix of the DER encoding, then the raw key.
{ printf '\x30\x2a\x30\x05\x06\x03\x2b\x65\x70\x03\x21\x00'; echo "$pub" | base64 -d; } > "$work/pub.der"
openssl pkey -pubin -inform DER -in "$work/pub.der" -out "$work/pub.pem"
base64 -d "$work/TEST_KB8.CSV.sig" > "$work/sig.bin"
openssl pkeyutl -verify -pubin -inkey "$work/pub.pem" -rawin -in "$work/TEST_KB8.CSV" -sigfile "$work/sig.bin" \
  > /dev/null || fail "OpenSSL bestätigt die Signatur nicht"

# A line naming a folder is not signed.
printf '../kaderblatt8\t0\t01.03.2017\t8.0.0.2\n' > "$work/bad.csv"
"$kbtool" update-signieren "$work/bad.csv" "$data/published" "$work/privat.pem" 2> "$work/err.txt" \
  && fail "Zeile mit Ordnerangabe signiert"
grep -q 'Der Dateiname "../kaderblatt8" ist nicht erlaubt' "$work/err.txt" || fail "$(cat "$work/err.txt")"
[ ! -e "$work/bad.csv.sig" ] || fail "Signatur trotz Fehler geschrieben"
echo "ok"
