#!/usr/bin/env bash
# Installs the Debian packages that build, run and test the suite, when any is missing; packages
# named as arguments are added (scripts/fuzz.sh asks for clang this way).
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite libsodium-dev
          libsqlite3-dev xvfb xauth poppler-utils clang-format
          libxlsxwriter-dev python3-openpyxl unrtf dbus-daemon xdotool
          libreoffice-calc-nogui python3-uno openssl "$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
