#!/usr/bin/env bash
# Installs what building, running and testing Brevanta needs on Debian 12 / Ubuntu.
# Does nothing when everything is already there. --windows adds what the Windows cross-build
# and its checks under Wine need (scripts/build-windows.sh).
set -euo pipefail

PKGS=(cmake ninja-build g++ ccache pkg-config
      qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl1-mesa-dev
      libcurl4-openssl-dev nlohmann-json3-dev libbenchmark-dev
      chromium chromium-driver xvfb xauth fonts-noto-cjk g++-mingw-w64-x86-64
      qt6-translations-l10n qtkeychain-qt6-dev zstd curl
      php8.2-cli php8.2-mysql php8.2-xml php8.2-mbstring php8.2-gd php8.2-curl php8.2-intl
      php8.2-zip mariadb-server)
if [ "${1:-}" = "--windows" ]; then
  PKGS+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 zstd locales
         wine wine64 libwine fonts-wine x11-utils netpbm qt6-translations-l10n python3)
fi

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
