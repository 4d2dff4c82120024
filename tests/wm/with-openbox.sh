#!/usr/bin/env bash
# Runs a command on an X display of its own: Xvfb on a free display number,
# with openbox managing the windows, for tests that need a window manager's
# frames. Both servers end with the command; its exit code is returned.
#   with-openbox.sh [--screen WIDTHxHEIGHT] [--no-wm] command [args...]
# The screen is 1024x768 unless given; with --no-wm nothing manages the
# windows.
set -euo pipefail

screen=1024x768
wm=openbox
while true; do
  case "${1:-}" in
    --screen) screen=$2; shift 2 ;;
    --no-wm) wm=""; shift ;;
    *) break ;;
  esac
done

for tool in Xvfb ${wm} xprop xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "with-openbox: $tool is not installed (scripts/deps.sh installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
finish() {
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# Opened for reading and writing, so that neither side blocks on the open
# and a server that never starts ends in the read's timeout.
mkfifo "$work/display" "$work/wm"
exec {display_fd}<>"$work/display"
exec {wm_fd}<>"$work/wm"

# Xvfb finds a free display itself and writes its number once it accepts
# clients.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! read -r -t 60 -u "$display_fd" display || [ -z "$display" ]; then
  echo "with-openbox: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"

# openbox runs its startup command once it manages the screen. The command
# is parsed as a shell line: the fifo's path, which may hold blanks or
# quotes, reaches it through the environment, not in the line.
if [ -n "$wm" ]; then
  LEXORIN_WM_READY="$work/wm" openbox --sm-disable --startup "sh -c 'echo managing >\"\$LEXORIN_WM_READY\"'" \
    >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  if ! read -r -t 60 -u "$wm_fd" _; then
    echo "with-openbox: openbox did not start on $DISPLAY" >&2
    cat "$work/openbox.log" >&2
    exit 1
  fi
fi

status=0
"$@" || status=$?
exit "$status"
