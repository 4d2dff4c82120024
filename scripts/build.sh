#!/usr/bin/env bash
# Configures and builds Lexorin into build/ (programs, modules and help in build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" ${LEXORIN_CMAKE_ARGS:-}
cmake --build build -j"$(nproc)"
