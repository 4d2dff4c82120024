#!/usr/bin/env bash
# Builds Lexorin and starts the trainer; arguments go to the trainer (e.g. /UAlice).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the trainer under Xvfb."
  exec xvfb-run -a build/bin/trainer "$@"
fi
exec build/bin/trainer "$@"
