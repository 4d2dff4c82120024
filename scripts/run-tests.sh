#!/usr/bin/env bash
# Builds Lexorin and runs every test through CTest: offscreen, but for the suites
# under tests/wm, which start their own Xvfb display with openbox.
set -euo pipefail
cd "$(dirname "$0")/.."
# The benchmarks are built too, so that a change that breaks them fails here.
LEXORIN_CMAKE_ARGS="-DLEXORIN_BENCH=ON ${LEXORIN_CMAKE_ARGS:-}" bash scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)" ${CTEST_ARGS:-}
