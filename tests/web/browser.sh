#!/usr/bin/env bash
# The published pages of a real season as a browser shows them: headless Chromium renders the
# overview and a plan page at desktop and phone width; the standings it prints must be those of
# `kbtool tabelle`, a team name with <script> shows as text, and no page loads from another host.
# Usage: browser.sh KBTOOL DATA_DIR OUTPUT_DIR (the screenshots and rendered texts stay there).
set -euo pipefail
tool=$1
data=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

browser=$(command -v chromium || true)
[ -n "$browser" ] || fail "Chromium fehlt (Debian-Paket chromium; bash scripts/kb.sh test installiert es)."

home=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT
export KADERBLATT_HOME=$home LC_ALL=C.UTF-8
rm -rf "$out"
mkdir -p "$out"

# The real season, with one team renamed to markup that must stay text.
sed -e 's/\tFC Nordheim\t/\t<script>alert(1)<\/script>\t/' "$data/saison.MSP" >"$home/saison.MSP"
grep -q '<script>' "$home/saison.MSP" || fail "the renamed team is missing from the season file"
plan=$("$tool" spielplan-import "$home/saison.MSP") || fail "import"
"$tool" tabelle-berechnen "$plan" || fail "tabelle-berechnen"
# The own club is SV Lindenau (number 500), as the club settings page would store it.
python3 - "$home/Daten4/Kaderblatt.mad" <<'EOF' || fail "club settings"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE Lizenz SET VereinNr = '500', Verein = 'SV Lindenau'")
db.commit()
EOF

site=$home/site
"$tool" veroeffentlichen "$site" >"$out/veroeffentlichen.txt" || fail "veroeffentlichen: $(cat "$out/veroeffentlichen.txt")"
[ -f "$site/index.html" ] || fail "no index.html"
[ -f "$site/plan-$plan.html" ] || fail "no plan-$plan.html: $(ls "$site")"
[ -f "$site/plan-$plan.json" ] || fail "no plan-$plan.json"

# A phone shows the pages at its own width only when they say so.
for page in "$site"/*.html; do
  grep -q '<meta name="viewport" content="width=device-width' "$page" || fail "$(basename "$page") has no viewport for phones"
done

# Nothing loads from another host: no script, style, image or frame address with a scheme.
if grep -EnHio '<(script|link|img|iframe|source|embed|object)[^>]*(src|href|data)="(https?:)?//[^"]*"' \
  "$site"/*.html >"$home/foreign"; then
  fail "a page loads from another host: $(cat "$home/foreign")"
fi
if grep -EnHio 'url\((["'\'']?)(https?:)?//|@import' "$site"/*.css >"$home/foreign" 2>/dev/null; then
  fail "the style sheet loads from elsewhere: $(cat "$home/foreign")"
fi
# Links with a scheme are only those the data holds (none in this season).
if grep -EnHio '(src|href)="https?://[^"]*"' "$site"/*.html >"$home/foreign"; then
  fail "a page links to another host: $(cat "$home/foreign")"
fi

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" >"$home/server.log" 2>&1 &
server=$!
python3 - "$port" <<'EOF' || fail "the web server did not start: $(cat "$home/server.log")"
import sys, time, urllib.request
for _ in range(100):
    try:
        urllib.request.urlopen("http://127.0.0.1:%s/index.html" % sys.argv[1], timeout=1)
        sys.exit(0)
    except OSError:
        time.sleep(0.1)
sys.exit(1)
EOF
base=http://127.0.0.1:$port

# One run of the browser with a profile of its own, no network beyond the local server.
render() {
  local width=$1 height=$2
  shift 2
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu --user-data-dir="$home/profile" \
    --no-first-run --disable-background-networking --disable-component-update --disable-sync \
    --disable-extensions --hide-scrollbars --window-size="$width,$height" "$@" 2>>"$home/browser.log"
}

for page in index "plan-$plan"; do
  render 1280 900 --screenshot="$out/$page-desktop.png" "$base/$page.html" >/dev/null ||
    fail "screenshot of $page: $(tail -5 "$home/browser.log")"
  render 390 844 --screenshot="$out/$page-telefon.png" "$base/$page.html" >/dev/null ||
    fail "phone screenshot of $page: $(tail -5 "$home/browser.log")"
  render 1280 900 --no-pdf-header-footer --print-to-pdf="$out/$page.pdf" "$base/$page.html" >/dev/null ||
    fail "printing $page: $(tail -5 "$home/browser.log")"
  pdftotext -layout "$out/$page.pdf" "$out/$page.txt"
  render 1280 900 --dump-dom "$base/$page.html" >"$out/$page.dom.html" || fail "DOM of $page"
  for shot in "$out/$page-desktop.png" "$out/$page-telefon.png"; do
    [ -s "$shot" ] || fail "empty screenshot $shot"
  done
done

# The standings as printed against the command's.
matchday=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["spieltag"])' "$site/plan-$plan.json")
"$tool" tabelle "$plan" "$matchday" --csv >"$out/tabelle.csv" || fail "tabelle $plan $matchday"
python3 "$here/standings_text.py" "$out/tabelle.csv" "$out/plan-$plan.txt" || fail "printed standings"
python3 "$here/standings_text.py" "$out/tabelle.csv" "$out/index.txt" --line "Kreisliga Nord" --team "SV Lindenau" ||
  fail "the overview's place and points"

# The markup in the name is text: the rendered text shows it, the page holds no script element.
grep -qF '<script>alert(1)</script>' "$out/plan-$plan.txt" || fail "the name with <script> is not shown as text"
grep -qF '&lt;script&gt;alert(1)&lt;/script&gt;' "$out/plan-$plan.dom.html" || fail "the name is not escaped"
for page in index "plan-$plan"; do
  if grep -qi '<script' "$out/$page.dom.html"; then fail "$page holds a script element"; fi
done
echo "Bilder und Texte in $out"
