#!/usr/bin/env bash
# Installs the build and run-time packages on Debian 12. Safe to run again:
# apt is only called when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6opengl6-dev
  qt6-translations-l10n qt6-qpa-plugins qt6-charts-dev libgl-dev
  fonts-wqy-microhei fonts-arphic-uming fonts-arphic-ukai
  libxlsxwriter-dev libminizip-dev libpugixml-dev libfreexl-dev libzint-dev libsodium-dev libsqlite3-dev
  # Several desks on one server: Qt's PostgreSQL driver, and the server
  # itself, which the tests start as a throw-away cluster of their own.
  postgresql libqt6sql6-psql
  poppler-utils xvfb xauth imagemagick unzip
  # Printing to a real queue: the tests start a print server of their own
  # with a PDF printer (no system service is needed or started).
  cups printer-driver-cups-pdf
  desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -y
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
