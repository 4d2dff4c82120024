#!/usr/bin/env bash
# Installs what building and testing Lexorin needs on Debian 12, if missing.
set -euo pipefail

packages=(build-essential cmake pkgconf qt6-base-dev libxcb1-dev libsqlite3-dev libicu-dev sqlite3 libbenchmark-dev
          fonts-dejavu-core fonts-liberation2 xvfb xauth openbox x11-utils xdotool
          desktop-file-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  # sudo would clear DEBIAN_FRONTEND from its environment: env sets it inside.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
