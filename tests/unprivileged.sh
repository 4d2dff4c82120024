#!/usr/bin/env bash
# unprivileged.sh <test program> <test functions>...
# Runs the functions of a test program that need file permissions to bind:
# directly for an ordinary user, and as the unprivileged user nobody when
# started as root (as CI runs), from a copy of the program (with the
# profile_child beside it) in a folder that nobody can reach, whatever
# folder the build is in.
set -uo pipefail
program=$1
shift
if [ "$(id -u)" != 0 ]; then
  exec "$program" "$@"
fi
# In /tmp, not in TMPDIR: the user nobody may not reach a TMPDIR inside the
# build folder.
work=$(mktemp -d /tmp/lexorin-unprivileged.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/"
if [ -e "$(dirname "$program")/profile_child" ]; then
  cp "$(dirname "$program")/profile_child" "$work/"
fi
mkdir -p "$work/home/runtime"
chmod 755 "$work"
chmod 700 "$work/home/runtime"
chown -R 65534:65534 "$work/home"
HOME="$work/home" TMPDIR="$work/home" XDG_RUNTIME_DIR="$work/home/runtime" \
  setpriv --reuid=65534 --regid=65534 --clear-groups "$work/$(basename "$program")" "$@"
