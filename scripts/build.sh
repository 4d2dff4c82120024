#!/usr/bin/env bash
# Configures and builds Lexorin into build/ (programs, modules and help in build/bin).
#   build.sh [target...]: those targets only; everything when none is given.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" ${LEXORIN_CMAKE_ARGS:-}
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build build -j"$(nproc)" "${targets[@]}"
