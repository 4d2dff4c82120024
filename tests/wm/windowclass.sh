#!/usr/bin/env bash
# windowclass.sh program [args...]: on an X display with a window manager
# (with-openbox.sh), starts the program, prints the WM_CLASS of its first
# managed window and ends it.
set -euo pipefail
"$@" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
for _ in $(seq 600); do
  for id in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' || true); do
    if [ "$(xprop -id "$id" _NET_WM_PID)" = "_NET_WM_PID(CARDINAL) = $pid" ]; then
      xprop -id "$id" WM_CLASS
      exit 0
    fi
  done
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "windowclass: $1 ended without a window" >&2
    exit 1
  fi
  sleep 0.1
done
echo "windowclass: no window of $1 within a minute" >&2
exit 1
