#!/usr/bin/env bash
# Installs what building and testing Lexorin needs on Debian 12, if missing.
set -euo pipefail

packages=(build-essential cmake pkgconf qt6-base-dev libxcb1-dev libsqlite3-dev libicu-dev sqlite3 libbenchmark-dev
          fonts-dejavu-core fonts-liberation2 xvfb xauth openbox x11-utils xdotool
          desktop-file-utils appstream man-db groff-base)
missing=()
for p in "${packages[@]}"; do
  # A package whose triggers are still to run (another package job may be
  # running them) is installed all the same.
  dpkg-query -W -f='${db:Status-Status}\n' "$p" 2>/dev/null |
    grep -qxE 'installed|triggers-pending|triggers-awaited' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Another package job (a second set-up, unattended upgrades) may hold the
  # package locks: wait for it, up to ten minutes, rather than fail.
  wait=(-o DPkg::Lock::Timeout=600)
  # apt-get update does not wait for the package lists' lock (the timeout
  # covers dpkg's only): it is tried again while another job holds that.
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  for try in $(seq 120); do
    if $sudo env LC_ALL=C apt-get "${wait[@]}" update 2>"$log"; then
      break
    fi
    if ! grep -q "Could not get lock" "$log" || [ "$try" -eq 120 ]; then
      cat "$log" >&2
      exit 1
    fi
    [ "$try" -gt 1 ] || echo "Waiting for another package job to release the package lists..."
    sleep 5
  done
  cat "$log" >&2
  # sudo would clear DEBIAN_FRONTEND from its environment: env sets it inside.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y --no-install-recommends "${missing[@]}"
fi
