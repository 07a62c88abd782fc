#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test (the window tests start their own Xvfb), then each fuzzer for 10 s on its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
cmake -S . -B build-test -DKEROVAN_SANITIZE=ON -DKEROVAN_WERROR=ON -DKEROVAN_TESTS=ON -DKEROVAN_BENCH=ON
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest --output-on-failure -j"$(nproc)")
bash tools/fuzz.sh 10
