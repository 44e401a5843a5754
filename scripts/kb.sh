#!/usr/bin/env bash
# Sets up a Debian machine, builds Kaderblatt and starts it (start) or runs all tests (test).
set -euo pipefail
cd "$(dirname "$0")/.."

# Everything the build and the programs need, by Debian package name.
packages=(g++ cmake ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev libxkbcommon-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev qt6-charts-dev
  qt6-translations-l10n libgcab-dev libkainjow-mustache-dev libssl-dev xdg-utils fonts-dejavu-core)
# What building the Debian package needs besides.
package_packages=(dpkg-dev file)
# What the tests need besides (they build and check the package too, and start their own database
# server, and look at the web pages in headless Chromium).
test_packages=(xvfb postgresql xauth xdotool cabextract gcab poppler-utils clang clang-format libclang-rt-14-dev
  python3-icalendar chromium "${package_packages[@]}" desktop-file-utils appstream man-db shared-mime-info)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installiere: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build build
}

case "${1:-}" in
  start)
    install_missing "${packages[@]}"
    build -DKB_BUILD_TESTS=OFF -DKB_BUILD_BENCH=OFF
    exec build/bin/kaderblatt8
    ;;
  test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    build -DKB_BUILD_TESTS=ON -DKB_BUILD_BENCH=ON
    ctest --test-dir build --output-on-failure --parallel 2
    ;;
  paket)
    install_missing "${packages[@]}" "${package_packages[@]}"
    build -DKB_BUILD_TESTS=OFF -DKB_BUILD_BENCH=OFF
    (cd build && cpack -G DEB)
    ls build/kaderblatt_*.deb
    ;;
  *)
    echo "Aufruf: bash scripts/kb.sh start|test|paket" >&2
    exit 2
    ;;
esac
