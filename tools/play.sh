#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the folder that holds its sound files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKEROVAN_TESTS=OFF -DKEROVAN_BENCH=OFF
cmake --build build -j"$(nproc)"
cd build/data
exec ../app/kerovan
