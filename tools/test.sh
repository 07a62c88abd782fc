#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (the benchmarks and the measuring programs are left to tools/bench.sh
# and tools/measure/measure.sh), runs every test (the window tests start their own Xvfb), then
# each fuzzer for 10 s on its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
cmake -S . -B build-test -DKEROVAN_SANITIZE=ON -DKEROVAN_WERROR=ON -DKEROVAN_TESTS=ON -DKEROVAN_BENCH=OFF
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest --output-on-failure -j"$(nproc)")
bash tools/fuzz.sh 10
