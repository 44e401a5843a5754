#!/usr/bin/env bash
# The Debian package: build it, check what it holds, and run the installed copy as a user would.
#   package.sh build   CPACK BUILD_DIR PKG_DIR   make the package into PKG_DIR
#   package.sh contents PKG_DIR                  list and check its contents and metadata
#   package.sh installed PKG_DIR                 unpack into a scratch root and run it under Xvfb
set -euo pipefail
mode=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

deb_of() { # the one package file in a folder
  local debs=("$1"/kaderblatt_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $1"
  echo "${debs[0]}"
}

case "$mode" in
build)
  cpack=$2 build=$3 out=$4
  rm -rf "$out"
  "$cpack" -G DEB -B "$out" --config "$build/CPackConfig.cmake"
  deb=$(deb_of "$out")
  [[ "$(basename "$deb")" =~ ^kaderblatt_[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+_$(dpkg --print-architecture)\.deb$ ]] \
    || fail "package name: $(basename "$deb")"
  echo "package: $deb"
  ;;

contents)
  deb=$(deb_of "$2")
  files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
  expect=(/usr/bin/kaderblatt8 /usr/bin/kbtool /usr/bin/kbupdate
    /usr/share/kaderblatt/Berichte/KB_Spieler.fr3 /usr/share/kaderblatt/Berichte/KB_Adressen.fr3
    /usr/share/kaderblatt/Hilfe/index.html /usr/share/kaderblatt/Hilfe/hilfe.css
    /usr/share/kaderblatt/Kaderblatt_Handbuch.PDF
    /usr/share/applications/de.kaderblatt.Kaderblatt.desktop
    /usr/share/metainfo/de.kaderblatt.Kaderblatt.metainfo.xml
    /usr/share/mime/packages/kaderblatt.xml
    /usr/share/icons/hicolor/scalable/apps/kaderblatt.svg
    /usr/share/man/man1/kbtool.1.gz)
  for size in 16 24 32 48 64 128 256; do
    expect+=("/usr/share/icons/hicolor/${size}x${size}/apps/kaderblatt.png")
    for t in liste spielplan; do
      expect+=("/usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-kaderblatt-$t.png")
    done
  done
  for t in liste spielplan; do
    expect+=("/usr/share/icons/hicolor/scalable/mimetypes/application-x-kaderblatt-$t.svg")
  done
  # Every template and help page of the source tree is shipped.
  src=$(cd "$(dirname "$0")/../.." && pwd)
  for f in "$src"/templates/*; do expect+=("/usr/share/kaderblatt/Berichte/$(basename "$f")"); done
  for f in "$src"/help/*; do expect+=("/usr/share/kaderblatt/Hilfe/$(basename "$f")"); done
  for f in "${expect[@]}"; do
    grep -qxF "$f" <<<"$files" || fail "missing in package: $f"
  done
  # Nothing of the build or tests leaks into the package.
  stray=$(grep -vE '^/usr/(bin/(kaderblatt8|kbtool|kbupdate)|share/(kaderblatt|applications|metainfo|mime|icons|man)/)' <<<"$files" \
    | grep -v '/$' || true)
  [ -z "$stray" ] || fail "unexpected files: $stray"

  # Whole outputs into variables before grep: under pipefail, a grep -q or head that stops reading
  # early fails the pipeline when the writer gets SIGPIPE.
  program=$(mktemp)
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/kaderblatt8 >"$program"
  version=$(grep -ao -m 1 'KBFILEVERSION=[0-9][0-9.]*' "$program")
  rm -f "$program"
  [ "$(dpkg-deb -f "$deb" Version)" = "${version#KBFILEVERSION=}" ] || fail "package version is not the program's"
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libqt6widgets6 libqt6sql6-sqlite libqt6sql6-psql libgcab-1.0-0 libssl3 xdg-utils; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
  done
  [ "$(dpkg-deb -f "$deb" Section)" = misc ] || fail "section"
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "maintainer"
  description=$(dpkg-deb -f "$deb" Description)
  grep -q Spielerbestand <<<"$description" || fail "description"

  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg -x "$deb" "$root"
  desktop-file-validate "$root/usr/share/applications/de.kaderblatt.Kaderblatt.desktop"
  appstreamcli validate --no-net "$root/usr/share/metainfo/de.kaderblatt.Kaderblatt.metainfo.xml"
  grep -q "<release version=\"${version#KBFILEVERSION=}\"" "$root/usr/share/metainfo/de.kaderblatt.Kaderblatt.metainfo.xml" \
    || fail "metainfo release is not the program's version"
  # The MIME types build into a database that maps both file kinds to their icons.
  update-mime-database "$root/usr/share/mime"
  grep -qi 'application/x-kaderblatt-liste:\*\.skbc' "$root/usr/share/mime/globs2" || fail "mime *.SKBc"
  grep -qi 'application/x-kaderblatt-spielplan:\*\.msp' "$root/usr/share/mime/globs2" || fail "mime *.MSP"
  grep -q 'application-x-kaderblatt-liste' "$root/usr/share/mime/generic-icons" "$root/usr/share/mime/icons" 2>/dev/null \
    || grep -q 'application-x-kaderblatt-liste' "$root/usr/share/mime/application/x-kaderblatt-liste.xml" || fail "mime icon"
  # The man page renders without warnings and lists every command of the help text.
  page=$(LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$root/usr/share/man/man1/kbtool.1.gz" 2>"$root/man.err")
  [ ! -s "$root/man.err" ] || fail "man page warnings: $(cat "$root/man.err")"
  while read -r cmd; do
    grep -q -- "$cmd" <<<"$page" || fail "man page lacks $cmd"
  done < <(QT_QPA_PLATFORM=offscreen "$root/usr/bin/kbtool" --help | sed -n 's/^  \([a-z-]*\).*/\1/p')
  echo "package contents: ok ($(wc -l <<<"$files") entries)"
  ;;

installed)
  deb=$(deb_of "$2")
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
  fi
  root=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$root"' EXIT
  dpkg -x "$deb" "$root/sys"
  export HOME=$root/home LC_ALL=C.UTF-8 KADERBLATT_HEUTE=2017-05-10
  unset KADERBLATT_HOME XDG_DATA_HOME XDG_CONFIG_HOME
  mkdir -p "$HOME" "$root/path"
  # Opening help and manual goes through xdg-open: record what would be opened.
  cat >"$root/path/xdg-open" <<EOS
#!/bin/sh
echo "\$1" >>"$root/opened"
EOS
  chmod +x "$root/path/xdg-open"
  export PATH=$root/path:$PATH
  bin=$root/sys/usr/bin
  data=$HOME/.local/share/Kaderblatt/Kaderblatt8

  # shellcheck source=../e2e/x11.sh
  . "$(dirname "$0")/../e2e/x11.sh"

  "$bin/kaderblatt8" &
  main_pid=$!
  main_win=$(wait_window '^Kaderblatt, Version') || fail "main window did not appear"
  [ -f "$data/Daten4/Kaderblatt.mad" ] || fail "no database in the per-user data folder"
  [ -f "$data/Sicherung/2017-05-10-Kaderblatt.mad" ] || fail "no start-up copy in the per-user data folder"
  [ -z "$(find "$root/sys" -name 'Daten4' -o -name '*.mad')" ] || fail "data written into the installed files"

  # Tool bar buttons: help and manual at the right end, Update in the left group.
  eval "$(xdotool getwindowgeometry --shell "$main_win")"
  click() { xdotool mousemove --window "$main_win" "$1" "$2" click 1; sleep 0.5; }
  click $((WIDTH - 72)) 26
  click $((WIDTH - 112)) 26
  for _ in $(seq 30); do [ "$(wc -l <"$root/opened" 2>/dev/null || echo 0)" -ge 2 ] && break; sleep 0.1; done
  grep -Eq "^(file://)?$root/sys/usr/share/kaderblatt/Hilfe/[0-9]+\.html$" "$root/opened" || fail "help page: $(cat "$root/opened" 2>/dev/null)"
  grep -Eq "^(file://)?$root/sys/usr/share/kaderblatt/Kaderblatt_Handbuch\.PDF$" "$root/opened" || fail "manual: $(cat "$root/opened")"

  # Update: the package-management message, after which the program goes on and no updater runs.
  # (The window opens wide enough for the captions: Update is the first button of "Hilfsprogramme".)
  click 544 26
  answer '^Internet-Updates installieren$'
  sleep 0.5
  kill -0 "$main_pid" 2>/dev/null || fail "the program ended after Update"
  pgrep -f "$bin/kbupdate" >/dev/null && fail "the updater was started"

  # The updater itself says the same and ends without a window of its own.
  "$bin/kbupdate" &
  update_pid=$!
  answer '^KADERBLATT - Internet-Updates installieren$'
  wait_gone "$update_pid" || fail "kbupdate did not end"
  wait "$update_pid" || fail "kbupdate ended with an error"

  # kbtool of the installed copy prints with the shipped templates into the same data folder.
  "$bin/kbtool" drucken spielerliste --pdf "$root/liste.pdf" 2>"$root/kbtool.err" || fail "kbtool drucken: $(cat "$root/kbtool.err")"
  text=$(pdftotext "$root/liste.pdf" -)
  grep -q . <<<"$text" || fail "empty player list"
  [ -f "$data/Berichte/KB_Spieler.fr3" ] || fail "template not copied into the data folder"

  kill "$main_pid"
  wait "$main_pid" 2>/dev/null || true
  echo "installed copy: ok"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
