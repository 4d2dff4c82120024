#!/usr/bin/env bash
# Builds Lexorin's programs, word modules and help files (not the tests or
# benchmarks) and starts the trainer; arguments go to the trainer (e.g. /UAlice).
set -euo pipefail
cd "$(dirname "$0")/.."
# The trainer is a desktop program: without a display there is nothing to
# show it on (but --help and --version need none).
info=no
for arg in "$@"; do
  case "$arg" in --help | --version) info=yes ;; esac
done
if [ "$info" = no ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run-trainer: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set);" \
    "run it in a desktop session, or build only with scripts/build.sh." >&2
  exit 1
fi
bash scripts/build.sh trainer lxdereg lxrnatw1 lxrnatw2 lexorin_helpfiles
exec build/bin/lexorin "$@"
