#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the folder that holds its sound files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKEROVAN_TESTS=OFF -DKEROVAN_BENCH=OFF
cmake --build build -j"$(nproc)"
if [ ! -x build/app/kerovan ]; then
  echo "kerovan: the game window is not built yet; the rules and tools are in build/." >&2
  exit 1
fi
cd build/data
exec ../app/kerovan
