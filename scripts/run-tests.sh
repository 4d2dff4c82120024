#!/usr/bin/env bash
# Builds Lexorin and runs every test through CTest: offscreen, but for the window
# frame suite, which starts its own Xvfb display with openbox.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)" ${CTEST_ARGS:-}
