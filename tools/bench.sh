#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks optimised, and runs them: the rules alone
# (a new deal, one playing frame), one full frame drawn onto the stage beside a copy of it, and a
# still frame.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKEROVAN_TESTS=OFF
cmake --build build-bench -j"$(nproc)" --target kerovan-bench-rules kerovan-bench-frame
build-bench/bench/core/kerovan-bench-rules
build-bench/bench/view/kerovan-bench-frame
