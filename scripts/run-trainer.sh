#!/usr/bin/env bash
# Builds Lexorin's programs, word modules and help files (not the tests or
# benchmarks) and starts the trainer; arguments go to the trainer (e.g. /UAlice).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh trainer lxdereg lxrnatw1 lxrnatw2 lexorin_helpfiles
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the trainer under Xvfb."
  exec xvfb-run -a build/bin/lexorin "$@"
fi
exec build/bin/lexorin "$@"
