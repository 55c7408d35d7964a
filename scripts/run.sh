#!/usr/bin/env bash
# Installs the dependencies, builds everything in Release and starts the window program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
exec build/bin/3GPP_TORVEX
