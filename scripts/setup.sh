#!/usr/bin/env bash
# Installs what is missing (Debian packages, npm packages) and builds incrementally.
# Safe to run again. Sourced by start.sh, test.sh and bench.sh: leaves ROOT and
# BUILD_DIR set and QUARLON_BUILD_DIR exported.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${QUARLON_BUILD_DIR:-$ROOT/build}"
export QUARLON_BUILD_DIR="$BUILD_DIR"

APT_PACKAGES=(
  build-essential cmake pkg-config gperf clang-format
  libwebkit2gtk-4.1-dev libgtk-3-dev libcurl4-openssl-dev libsecret-1-dev libbrotli-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils webkit2gtk-driver chromium python3-gi gir1.2-gtk-3.0 libxtst6
  dbus dbus-x11 gnome-keyring
  libcups2-dev cups cups-bsd ghostscript
  zbar-tools ghostscript
  libsodium-dev minisign openssl
)

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
# Node.js may come from elsewhere than Debian; only install it when there is none.
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)
if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cd "$ROOT"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi

# The test build lets the update tests point the updater at their own https release host,
# and the desktop tests drive the window through WebKit's automation mode.
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARLON_UPDATE_TEST_OVERRIDES=ON \
  -DQUARLON_WEB_AUTOMATION=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
