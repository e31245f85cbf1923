#!/usr/bin/env bash
# Installs every Debian package the build, the program, the tests and the
# benchmarks need. Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-svg-dev qt6-webengine-dev qt6-webchannel-dev qt6-translations-l10n
  libgl-dev
  libjsoncpp-dev libsqlite3-dev sqlite3
  libquazip1-qt6-dev unixodbc-dev libqt6sql6-odbc libsqliteodbc
  fonts-wqy-zenhei fonts-arphic-uming fonts-liberation2
  libzxing2
  libgtest-dev libgmock-dev libbenchmark-dev libzxing-dev libzint-dev
  xvfb xauth x11-apps
  cups cups-client cups-filters cups-ipp-utils libcups2-dev libcupsimage2-dev poppler-utils
  printer-driver-ptouch printer-driver-dymo lprint iproute2
  libpappl-dev
  desktop-file-utils appstream
  dbus-daemon libglib2.0-bin python3 python3-dbus
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -y
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
